#pragma once

#include <boost/filesystem/path.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qv::platform {

/// Owns one file descriptor and closes it. After a failed operation `errno` says why.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    /// Takes over `descriptor`; a negative one, as from a failed call, gives an invalid object.
    explicit FileDescriptor(int descriptor) noexcept;
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();

    /// open(2), always close-on-exec.
    [[nodiscard]] static FileDescriptor open(boost::filesystem::path const& path, int flags, unsigned mode = 0);

    [[nodiscard]] int get() const noexcept { return m_descriptor; }
    explicit operator bool() const noexcept { return m_descriptor >= 0; }

    /// Gives the descriptor up without closing it.
    [[nodiscard]] int release() noexcept;
    /// False when closing reported an error. Closing an invalid object succeeds.
    bool close() noexcept;

    /// Everything from the current position to the end.
    [[nodiscard]] std::optional<std::string> readAll() const;
    [[nodiscard]] bool writeAll(std::string_view bytes) const;

private:
    int m_descriptor = -1;
};

} // namespace qv::platform
