#pragma once

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/storage/Stream.h"

#include <memory>

namespace QV::GP {

/// A stream that owns its storage: a file or, for a name with a sub-path, an item inside a container file.
class FileStream final : public Stream
{
public:
    /// Closes what was open.
    [[nodiscard]] bool open(FileName const& file, eAccessMode access);
    void close();

private:
    std::unique_ptr<Storage> m_file;
};

} // namespace QV::GP
