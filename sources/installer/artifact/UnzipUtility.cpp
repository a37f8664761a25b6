#include "installer/artifact/UnzipUtility.h"

#include "platform/files/RegularFile.h"

#include <boost/filesystem/operations.hpp>
#include <minizip/unzip.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = boost::filesystem;

namespace QV::GP {

namespace {

constexpr std::size_t nameBufferBytes = 260;
constexpr unsigned blockBytes = 65535;
constexpr int firstYearOfTm = 1900;
constexpr auto unzipFailure = "Error unzipping file.";

void require(bool condition, char const* failure)
{
    if (!condition) {
        throw std::runtime_error(failure);
    }
}

/// No links are ever extracted, so a name that stays inside as a text stays inside on disk.
fs::path targetOf(char const* name, fs::path const& destination)
{
    auto const relative = std::filesystem::path(name).relative_path().lexically_normal();
    require(relative.empty() || *relative.begin() != "..", "An entry of the archive lies outside the destination.");
    return destination / relative.string();
}

std::time_t toLocalTime(tm_unz const& date)
{
    std::tm time{};
    time.tm_sec = static_cast<int>(date.tm_sec);
    time.tm_min = static_cast<int>(date.tm_min);
    time.tm_hour = static_cast<int>(date.tm_hour);
    time.tm_mday = static_cast<int>(date.tm_mday);
    time.tm_mon = static_cast<int>(date.tm_mon);
    time.tm_year = static_cast<int>(date.tm_year) - firstYearOfTm;
    time.tm_isdst = -1;
    return std::mktime(&time);
}

} // namespace

UnzipUtility::UnzipUtility(fs::path const& path)
    : m_handle(nullptr, unzClose)
{
    if (!fs::exists(path)) {
        throw std::invalid_argument("Archive \"" + path.string() + "\" could not be found.");
    }
    zlib_filefunc64_def fileFunctions{};
    fill_fopen64_filefunc(&fileFunctions);
    // minizip's own way would leave the descriptor to every child process.
    fileFunctions.zopen64_file = [](void*, void const* name, int) -> void* {
        return std::fopen(static_cast<char const*>(name), "rbe");
    };
    m_handle.reset(unzOpen2_64(path.c_str(), &fileFunctions));
    require(m_handle != nullptr, "Archive could not be opened.");
}

void UnzipUtility::extractArchive(fs::path const& destination)
{
    if (!fs::exists(destination)) {
        throw std::invalid_argument("Destination folder does not exist.");
    }
    goToFirstEntry();
    do {
        extractEntry(destination);
    } while (goToNextEntry());
}

std::size_t UnzipUtility::countArchivedFiles()
{
    goToFirstEntry();
    std::size_t count = 1;
    while (goToNextEntry()) {
        ++count;
    }
    return count;
}

void UnzipUtility::closeArchive()
{
    require(unzClose(m_handle.release()) == UNZ_OK, "Archive could not be closed.");
}

void UnzipUtility::goToFirstEntry()
{
    require(unzGoToFirstFile(m_handle.get()) == UNZ_OK, "No files found in archive.");
}

bool UnzipUtility::goToNextEntry()
{
    auto const status = unzGoToNextFile(m_handle.get());
    require(status == UNZ_OK || status == UNZ_END_OF_LIST_OF_FILE, unzipFailure);
    return status == UNZ_OK;
}

void UnzipUtility::extractEntry(fs::path const& destination)
{
    unz_file_info64 information{};
    std::array<char, nameBufferBytes> name{};
    require(unzGetCurrentFileInfo64(m_handle.get(), &information, name.data(), name.size(), nullptr, 0, nullptr, 0)
                == UNZ_OK,
            "Could not retrieve archive's file infos.");
    // minizip leaves a name that fills the buffer unterminated.
    require(information.size_filename < name.size(), "The name of an entry of the archive is too long.");

    auto const target = targetOf(name.data(), destination);
    require(unzOpenCurrentFile(m_handle.get()) == UNZ_OK, unzipFailure);
    fs::create_directories(target.parent_path());
    if (!fs::is_directory(target)) {
        writeEntry(target, information.uncompressed_size);
        boost::system::error_code onlyCosmetic;
        fs::last_write_time(target, toLocalTime(information.tmu_date), onlyCosmetic);
    }
    // Closing the entry is what compares its checksum.
    require(unzCloseCurrentFile(m_handle.get()) == UNZ_OK, unzipFailure);
}

void UnzipUtility::writeEntry(fs::path const& target, std::uint64_t size)
{
    auto file = qv::platform::createFile(target);
    require(static_cast<bool>(file), "Could not open destination file.");

    std::vector<char> block(std::min<std::uint64_t>(size, blockBytes));
    for (std::uint64_t written = 0; written < size;) {
        auto const count = unzReadCurrentFile(m_handle.get(), block.data(), static_cast<unsigned>(block.size()));
        require(count > 0 && file.writeAll({block.data(), static_cast<std::size_t>(count)}), unzipFailure);
        written += static_cast<std::uint64_t>(count);
    }
    require(file.close(), unzipFailure);
}

} // namespace QV::GP
