#include "platform/Root.h"
#include "platform/files/Files.h"
#include "standins/packages/ArchiveReader.h"
#include "standins/packages/OutputFile.h"
#include "standins/packages/ScratchFolder.h"
#include "standins/tools/program/Tools.h"

#include <fmt/format.h>

#include <algorithm>
#include <iostream>

namespace fs = boost::filesystem;

// An image is attached by unpacking it into a folder of the root's "Volumes". A record file with that folder's name
// holds the image's path.
namespace standins::tools {

namespace {

/// Callers look this many lines past an image's path for its mount point, and must not reach the next image.
constexpr std::size_t linesSearched = 25;

struct Attachment
{
    fs::path mountPoint;
    std::string image;
};

fs::path volumesFolder()
{
    return standardFolder(qv::platform::StandardFolder::Volumes);
}

fs::path recordsFolder()
{
    return qv::platform::systemPath("/var/db/hdiutil");
}

std::vector<Attachment> attachments()
{
    std::vector<Attachment> found;
    boost::system::error_code noRecordsYet;
    for (auto const& record : fs::directory_iterator(recordsFolder(), noRecordsYet)) {
        auto const mountPoint = volumesFolder() / record.path().filename();
        if (auto const image = qv::platform::readFile(record.path()); image && fs::exists(mountPoint)) {
            found.push_back({mountPoint, *image});
        }
    }
    return found;
}

void printInfo()
{
    for (auto const& [mountPoint, image] : attachments()) {
        std::cout << fmt::format("image-path      : {}\n/dev/disk2\t\t{}\n", image, mountPoint.string())
                  << std::string(linesSearched, '\n');
    }
}

void attach(fs::path const& image, fs::path const& mountPoint)
{
    if (mountPoint.parent_path() != volumesFolder() || fs::exists(mountPoint)) {
        throw std::runtime_error("attach failed - the mount point is not a free name among the volumes");
    }
    // Whoever watches the volumes must see this one complete or not at all.
    packages::ScratchFolder const hidden(volumesFolder());
    unpackArchive(packages::ArchiveFormat::Iso9660, image, hidden.path() / "contents");
    packages::writeFile(recordsFolder() / mountPoint.filename(), fs::absolute(image).string());
    fs::rename(hidden.path() / "contents", mountPoint);
    std::cout << "/dev/disk2\t\t" << mountPoint.string() << '\n';
}

/// Takes a mount point with or without the root in front.
void detach(std::string const& named)
{
    auto const attached = attachments();
    auto const attachment = std::ranges::find_if(attached, [&](Attachment const& candidate) {
        auto const& mountPoint = candidate.mountPoint.string();
        return mountPoint == named || (named.starts_with("/Volumes/") && mountPoint.ends_with(named));
    });
    if (attachment == attached.end()) {
        throw std::runtime_error("detach failed - No such file or directory");
    }
    packages::ScratchFolder const hidden(volumesFolder());
    fs::rename(attachment->mountPoint, hidden.path() / "contents");
    fs::remove(recordsFolder() / attachment->mountPoint.filename());
    std::cout << "\"disk2\" unmounted.\n\"disk2\" ejected.\n";
}

} // namespace

void runHdiutil(Arguments const& arguments)
{
    auto const count = arguments.size();
    if (count == 1 && arguments[0] == "info") {
        printInfo();
    } else if (count == 2 && arguments[0] == "attach") {
        attach(arguments[1], volumesFolder() / fs::path(arguments[1]).stem());
    } else if (count == 4 && arguments[0] == "attach" && arguments[2] == "-mountpoint") {
        attach(arguments[1], arguments[3]);
    } else if ((count == 2 || (count == 3 && arguments[2] == "-force")) && arguments[0] == "detach") {
        detach(arguments[1]);
    } else {
        throw UsageError("info | attach IMAGE [-mountpoint FOLDER] | detach FOLDER [-force]");
    }
}

} // namespace standins::tools
