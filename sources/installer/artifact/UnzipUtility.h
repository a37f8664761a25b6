#pragma once

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <memory>

namespace QV::GP {

/// Reads one zip archive. A path that does not exist is a `std::invalid_argument`, every other failure a
/// `std::runtime_error`. For one thread at a time.
class UnzipUtility
{
public:
    explicit UnzipUtility(boost::filesystem::path const& path);

    /// Writes every entry below `destination` and nothing outside it. Links become plain files and modes are dropped.
    /// What was written before a failure stays.
    void extractArchive(boost::filesystem::path const& destination);

    [[nodiscard]] std::size_t countArchivedFiles();

    /// Unlike the destructor, reports a failure.
    void closeArchive();

private:
    void goToFirstEntry();
    [[nodiscard]] bool goToNextEntry();
    void extractEntry(boost::filesystem::path const& destination);
    void writeEntry(boost::filesystem::path const& target, std::uint64_t size);

    std::unique_ptr<void, int (*)(void*)> m_handle;
};

} // namespace QV::GP
