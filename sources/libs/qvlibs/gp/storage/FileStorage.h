#pragma once

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/storage/Storage.h"
#include "platform/files/FileDescriptor.h"

namespace QV::GP {

/// The bytes of one regular file. Nothing is buffered.
class FileStorage final : public Storage
{
public:
    /// Closes what was open. A name with a sub-path is refused; writing goes to `file.asWritten()`.
    [[nodiscard]] bool open(FileName const& file, eAccessMode access, eLockingMode locking = eLockingNone);
    void close();

    [[nodiscard]] bool isOpen() const override;
    [[nodiscard]] std::uint64_t getSize() const override;
    [[nodiscard]] std::optional<std::size_t> readAt(std::uint64_t offset, std::span<std::byte> buffer) const override;
    [[nodiscard]] bool writeAt(std::uint64_t offset, std::span<std::byte const> bytes) override;
    bool flush() override;

private:
    qv::platform::FileDescriptor m_descriptor;
};

} // namespace QV::GP
