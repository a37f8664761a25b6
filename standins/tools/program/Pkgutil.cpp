#include "standins/packages/ArchiveReader.h"
#include "standins/packages/ArchiveWriter.h"
#include "standins/packages/Package.h"
#include "standins/tools/program/Tools.h"

#include <boost/filesystem/operations.hpp>

namespace fs = boost::filesystem;

namespace standins::tools {

namespace {

using packages::ArchiveFormat;

void expand(fs::path const& package, fs::path const& folder)
{
    std::ignore = packages::readManifest(package);
    unpackArchive(ArchiveFormat::Xar, package, folder);
}

void flatten(fs::path const& folder, fs::path const& package)
{
    if (!fs::exists(folder / packages::manifestEntry) || !fs::exists(folder / packages::payloadEntry)) {
        throw std::runtime_error(folder.string() + " is not an expanded package");
    }
    archiveFolder(ArchiveFormat::Xar, folder, package);
}

} // namespace

void runPkgutil(Arguments const& arguments)
{
    if (arguments.size() == 3 && arguments[0] == "--expand") {
        expand(arguments[1], arguments[2]);
    } else if (arguments.size() == 3 && arguments[0] == "--flatten") {
        flatten(arguments[1], arguments[2]);
    } else {
        throw UsageError("--expand PACKAGE FOLDER | --flatten FOLDER PACKAGE");
    }
}

} // namespace standins::tools
