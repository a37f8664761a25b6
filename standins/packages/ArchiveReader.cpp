#include "standins/packages/ArchiveReader.h"

#include "standins/packages/OutputFile.h"

#include <archive.h>
#include <archive_entry.h>
#include <boost/filesystem/operations.hpp>

#include <stdexcept>

namespace fs = boost::filesystem;

namespace standins::packages {

namespace {

constexpr std::size_t blockBytes = 256 * 1024;

int support(archive* handle, ArchiveFormat format)
{
    switch (format) {
    case ArchiveFormat::Xar:
        return archive_read_support_format_xar(handle);
    case ArchiveFormat::GzipCpio:
        return std::min(archive_read_support_filter_gzip(handle), archive_read_support_format_cpio(handle));
    case ArchiveFormat::Iso9660:
        return archive_read_support_format_iso9660(handle);
    case ArchiveFormat::Zip:
        return archive_read_support_format_zip(handle);
    }
    return ARCHIVE_FATAL;
}

la_ssize_t readFromOuter(archive* handle, void* outer, void const** bytes)
{
    try {
        auto const block = static_cast<ArchiveReader*>(outer)->readBlock();
        *bytes = block.data();
        return std::ssize(block);
    } catch (std::exception const& error) {
        archive_set_error(handle, EIO, "%s", error.what());
        return ARCHIVE_FATAL;
    }
}

fs::path containedName(char const* stored)
{
    if (!stored) {
        throw std::runtime_error("an entry has no name");
    }
    fs::path name;
    for (auto const& step : fs::path(stored)) {
        if (step == ".." || step.has_root_path()) {
            throw std::runtime_error(std::string("the entry ") + stored + " leaves its folder");
        }
        if (step != ".") {
            name /= step;
        }
    }
    return name;
}

} // namespace

ArchiveReader::ArchiveReader(ArchiveFormat format)
    : m_archive(archive_read_new(), archive_read_free)
    , m_block(blockBytes)
{
    checkArchiveStatus(m_archive.get(), support(m_archive.get(), format));
}

ArchiveReader::ArchiveReader(ArchiveFormat format, fs::path const& file)
    : ArchiveReader(format)
{
    checkArchiveStatus(m_archive.get(), archive_read_open_filename(m_archive.get(), file.c_str(), blockBytes));
}

ArchiveReader::ArchiveReader(ArchiveFormat format, ArchiveReader& outer)
    : ArchiveReader(format)
{
    checkArchiveStatus(m_archive.get(), archive_read_open(m_archive.get(), &outer, nullptr, readFromOuter, nullptr));
}

std::optional<ArchiveReader::Entry> ArchiveReader::next()
{
    archive_entry* entry = nullptr;
    auto const status = archive_read_next_header(m_archive.get(), &entry);
    if (status == ARCHIVE_EOF) {
        return std::nullopt;
    }
    checkArchiveStatus(m_archive.get(), status);

    auto name = containedName(archive_entry_pathname(entry));
    auto const type = archive_entry_filetype(entry);
    if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(entry)) {
        throw std::runtime_error("the entry " + name.string() + " is neither a file nor a folder");
    }
    return Entry{std::move(name), type == AE_IFDIR, (archive_entry_perm(entry) & S_IXUSR) != 0};
}

std::string_view ArchiveReader::readBlock()
{
    auto const size = archive_read_data(m_archive.get(), m_block.data(), m_block.size());
    // A wrong checksum counts only as a warning to libarchive.
    checkArchiveStatus(m_archive.get(), size < 0 ? ARCHIVE_FATAL : ARCHIVE_OK);
    return {m_block.data(), static_cast<std::size_t>(size)};
}

std::string ArchiveReader::readAll()
{
    std::string bytes;
    for (auto block = readBlock(); !block.empty(); block = readBlock()) {
        bytes += block;
    }
    return bytes;
}

void ArchiveReader::extract(Entry const& entry, fs::path const& target,
                            std::function<void(std::size_t)> const& onWritten)
{
    if (entry.isFolder) {
        fs::create_directories(target);
        return;
    }
    OutputFile file(target, entry.executable);
    for (auto block = readBlock(); !block.empty(); block = readBlock()) {
        file.write(block);
        if (onWritten) {
            onWritten(block.size());
        }
    }
    file.finish();
}

void unpackArchive(ArchiveFormat format, fs::path const& file, fs::path const& folder)
{
    ArchiveReader reader(format, file);
    if (!fs::create_directory(folder)) {
        throw std::runtime_error(folder.string() + " already exists");
    }
    try {
        while (auto const entry = reader.next()) {
            reader.extract(*entry, folder / entry->name);
        }
    } catch (...) {
        fs::remove_all(folder);
        throw;
    }
}

} // namespace standins::packages
