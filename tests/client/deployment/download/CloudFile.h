#pragma once

#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"
#include "tests/support/cloud/StrictCloud.h"

#include <boost/filesystem/operations.hpp>

#include <string>

namespace qv::test {

/// A package that the stand-in cloud offers, and an empty folder to download it into.
struct CloudFile
{
    static constexpr std::uint64_t payloadBytes = 8 << 20;
    /// Slow enough for the transfer to outlast any test.
    static constexpr std::uint64_t slowBytesPerSecond = 128 << 10;

    CloudFile() { create_directories(folder); }
    ~CloudFile() { cloud.faults().clear(); }

    void slowDown() { cloud.faults().add({.path = "/files/", .bytesPerSecond = slowBytesPerSecond}); }

    [[nodiscard]] bool isCompleteAt(boost::filesystem::path const& path)
    {
        return readFile(path) == readFile(cloud.catalogue().packageFile(artifact.id).path);
    }

    /// Where in the file the latest transfer began.
    [[nodiscard]] std::uint64_t lastOffset()
    {
        auto const range = cloud.log().requests("/files/").back().header("range");
        return range.empty() ? 0 : std::stoull(range.substr(range.find('=') + 1));
    }

    /// aria2c notes its progress only every few seconds, and goes on from the last note.
    [[nodiscard]] bool waitForSavedProgress() const
    {
        auto const before = readFile(controlFile);
        return waitUntil([&] { return readFile(controlFile) != before; });
    }

    TemporaryRoot root;
    StrictCloud cloud;
    standins::catalogue::Product const product =
        cloud.catalogue().add({.name = "Über $(Kit)", .payloadBytes = payloadBytes});
    standins::catalogue::Artifact const artifact = cloud.catalogue().artifacts(product.upid).at(0);
    boost::filesystem::path const folder = root / "my downloads";
    boost::filesystem::path const file = folder / artifact.fileName;
    boost::filesystem::path const controlFile = file.string() + ".aria2";
};

} // namespace qv::test
