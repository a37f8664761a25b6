/*
 * Opens a stream on a plain file or on an item in a container, depending on whether the name has a
 * sub-path, and owns the storage behind it.
 */
#include "libs/qvlibs/gp/storage/FileStream.h"

#include "libs/qvlibs/gp/storage/FileContainerItemStorage.h"
#include "libs/qvlibs/gp/storage/FileStorage.h"

namespace QV::GP {
namespace {

template <typename StorageType>
std::unique_ptr<Storage> openStorage(FileName const& file, eAccessMode access)
{
    auto storage = std::make_unique<StorageType>();
    return storage->open(file, access) ? std::move(storage) : nullptr;
}

} // namespace

bool FileStream::open(FileName const& file, eAccessMode access)
{
    close();
    m_file = file.hasSubPath() ? openStorage<FileContainerItemStorage>(file, access)
                               : openStorage<FileStorage>(file, access);
    // After a failed open this passes null, so the stream keeps no storage.
    setStorage(m_file.get());
    return m_file != nullptr;
}

void FileStream::close()
{
    // Detached before the storage is destroyed, so that the stream never holds a dangling pointer.
    setStorage(nullptr);
    m_file.reset();
}

} // namespace QV::GP
