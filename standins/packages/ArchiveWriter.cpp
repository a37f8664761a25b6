#include "standins/packages/ArchiveWriter.h"

#include <archive.h>
#include <archive_entry.h>
#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <set>
#include <stdexcept>
#include <vector>

namespace fs = boost::filesystem;

namespace standins::packages {

namespace {

constexpr std::size_t blockBytes = 256 * 1024;
constexpr unsigned plainMode = 0644;
constexpr unsigned executableMode = 0755;
constexpr unsigned linkMode = 0777;
constexpr unsigned deviceMode = 0666;
constexpr std::time_t entryTime = 1583056800; // 1 March 2020

struct FormatSettings
{
    char const* name;
    char const* options;
};

FormatSettings settingsOf(ArchiveFormat format)
{
    switch (format) {
    case ArchiveFormat::Xar:
        return {"xar", "compression=none"};
    case ArchiveFormat::GzipCpio:
        return {"odc", "gzip:compression-level=0"};
    case ArchiveFormat::Iso9660:
        // Only strict Rock Ridge keeps the modes of files, and Joliet would limit the length of names.
        return {"iso9660", "rockridge=strict,!joliet"};
    case ArchiveFormat::Zip:
        return {"zip", "compression=store"};
    }
    throw std::invalid_argument("unknown archive format");
}

} // namespace

ArchiveWriter::ArchiveWriter(ArchiveFormat format, fs::path const& file)
    : m_archive(archive_write_new(), archive_write_free)
{
    auto* const handle = m_archive.get();
    auto const settings = settingsOf(format);
    checkArchiveStatus(handle, archive_write_set_format_by_name(handle, settings.name));
    if (format == ArchiveFormat::GzipCpio) {
        checkArchiveStatus(handle, archive_write_add_filter_gzip(handle));
    }
    checkArchiveStatus(handle, archive_write_set_options(handle, settings.options));
    checkArchiveStatus(handle, archive_write_set_bytes_per_block(handle, blockBytes));
    checkArchiveStatus(handle, archive_write_set_bytes_in_last_block(handle, 1));
    checkArchiveStatus(handle, archive_write_open_filename(handle, file.c_str()));
}

void ArchiveWriter::beginFile(std::string const& name, std::uint64_t size, bool executable, unsigned specialBits)
{
    beginEntry(name, AE_IFREG | (executable ? executableMode : plainMode) | specialBits, size);
}

void ArchiveWriter::addLink(std::string const& name, std::string const& target)
{
    beginEntry(name, AE_IFLNK | linkMode, 0,
               [&](archive_entry* entry) { archive_entry_set_symlink(entry, target.c_str()); });
}

void ArchiveWriter::addDevice(std::string const& name)
{
    beginEntry(name, AE_IFCHR | deviceMode, 0, [](archive_entry* entry) {
        archive_entry_set_rdevmajor(entry, 1);
        archive_entry_set_rdevminor(entry, 3);
    });
}

void ArchiveWriter::write(std::string_view bytes)
{
    auto const written = archive_write_data(m_archive.get(), bytes.data(), bytes.size());
    checkArchiveStatus(m_archive.get(), written == static_cast<la_ssize_t>(bytes.size()) ? ARCHIVE_OK : ARCHIVE_FATAL);
}

void ArchiveWriter::addContentsOf(fs::path const& folder)
{
    std::set<fs::path> const paths(fs::recursive_directory_iterator{folder}, fs::recursive_directory_iterator{});
    for (auto const& path : paths) {
        auto const name = path.lexically_relative(folder).string();
        if (fs::is_directory(path)) {
            beginEntry(name, AE_IFDIR | executableMode, 0);
        } else {
            addFile(name, path);
        }
    }
}

void ArchiveWriter::finish()
{
    checkArchiveStatus(m_archive.get(), archive_write_close(m_archive.get()));
}

void ArchiveWriter::beginEntry(std::string const& name, unsigned mode, std::uint64_t size,
                               std::function<void(archive_entry*)> const& complete)
{
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> const entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), name.c_str());
    archive_entry_set_mode(entry.get(), mode);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(size));
    archive_entry_set_nlink(entry.get(), 1);
    archive_entry_set_mtime(entry.get(), entryTime, 0);
    if (complete) {
        complete(entry.get());
    }
    checkArchiveStatus(m_archive.get(), archive_write_header(m_archive.get(), entry.get()));
}

void ArchiveWriter::addFile(std::string const& name, fs::path const& source)
{
    beginFile(name, fs::file_size(source), (fs::status(source).permissions() & fs::owner_exe) != 0);

    std::ifstream input(source.string(), std::ios::binary);
    std::vector<char> block(blockBytes);
    while (input.read(block.data(), std::ssize(block)).gcount() > 0) {
        write({block.data(), static_cast<std::size_t>(input.gcount())});
    }
    if (!input.eof()) {
        throw std::runtime_error("could not read " + source.string());
    }
}

void archiveFolder(ArchiveFormat format, fs::path const& folder, fs::path const& file)
{
    ArchiveWriter writer(format, file);
    writer.addContentsOf(folder);
    writer.finish();
}

} // namespace standins::packages
