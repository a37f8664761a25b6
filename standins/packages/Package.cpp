#include "standins/packages/Package.h"

#include "standins/packages/ArchiveReader.h"
#include "standins/packages/ArchiveWriter.h"
#include "standins/packages/OutputFile.h"
#include "standins/packages/ScratchFolder.h"

#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace standins::packages {

namespace {

constexpr std::uint64_t noiseBlockBytes = 256 * 1024;

void writePayload(std::vector<PayloadFile> const& files, fs::path const& path)
{
    ArchiveWriter payload(ArchiveFormat::GzipCpio, path);
    for (auto const& file : files) {
        auto const name = fmt::format("./{}/{}", traitsOf(file.component).name, file.path);
        if (file.linkTarget) {
            payload.addLink(name, *file.linkTarget);
        } else if (file.device) {
            payload.addDevice(name);
        } else {
            payload.beginFile(name, file.size(), file.executable, file.specialBits);
            file.produce([&](std::string_view bytes) { payload.write(bytes); });
        }
    }
    payload.finish();
}

} // namespace

void PayloadFile::produce(std::function<void(std::string_view)> const& consume) const
{
    if (!text.empty()) {
        consume(text);
    }
    std::mt19937_64 noise(std::hash<std::string>{}(path + text));
    std::vector<std::uint64_t> block(std::min(noiseBytes, noiseBlockBytes) / sizeof(std::uint64_t) + 1);
    for (std::uint64_t done = 0; done < noiseBytes; done += noiseBlockBytes) {
        std::ranges::generate(block, std::ref(noise));
        consume({reinterpret_cast<char const*>(block.data()), std::min(noiseBytes - done, noiseBlockBytes)});
    }
}

void writePackage(Package const& package, fs::path const& file)
{
    ScratchFolder const expanded(fs::absolute(file).parent_path());
    writeFile(expanded.path() / manifestEntry, toText(package.manifest));
    writePayload(package.files, expanded.path() / payloadEntry);
    if (package.postInstallScript) {
        writeFile(expanded.path() / postInstallEntry, *package.postInstallScript);
    }
    archiveFolder(ArchiveFormat::Xar, expanded.path(), file);
}

std::optional<std::string> readPackageEntry(fs::path const& file, std::string const& name)
{
    ArchiveReader reader(ArchiveFormat::Xar, file);
    while (auto const entry = reader.next()) {
        if (entry->name == name) {
            return reader.readAll();
        }
    }
    return std::nullopt;
}

Manifest readManifest(fs::path const& file)
{
    auto const text = readPackageEntry(file, manifestEntry);
    if (!text) {
        throw std::runtime_error("the package has no manifest");
    }
    return parseManifest(*text);
}

} // namespace standins::packages
