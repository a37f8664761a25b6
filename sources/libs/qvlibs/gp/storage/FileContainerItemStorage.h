#pragma once

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/storage/FileContainerStorage.h"

namespace QV::GP {

/// One item inside a container file, as a storage bounded to that item.
class FileContainerItemStorage final : public Storage
{
public:
    /// The sub-path names the item. For writing, a missing container is created and the item is appended empty, hiding
    /// an earlier one of that name; it grows with what is written.
    [[nodiscard]] bool open(FileName const& item, eAccessMode access, eLockingMode locking = eLockingNone);

    /// Closes the item and its container.
    void deInit();

    [[nodiscard]] bool isOpen() const override;
    [[nodiscard]] std::uint64_t getSize() const override;
    [[nodiscard]] std::optional<std::size_t> readAt(std::uint64_t offset, std::span<std::byte> buffer) const override;
    [[nodiscard]] bool writeAt(std::uint64_t offset, std::span<std::byte const> bytes) override;
    bool flush() override;

private:
    [[nodiscard]] bool append(FileName const& item);

    FileContainerStorage m_container;
};

} // namespace QV::GP
