#pragma once

#include "libs/qvlibs/gp/storage/Stream.h"

#include <cstddef>
#include <memory>

namespace QV::GP {

/// A read-only stream over bytes that outlive it.
class MemoryStream final : public Stream
{
public:
    MemoryStream(void const* bytes, std::size_t count);

private:
    std::unique_ptr<Storage> m_bytes;
};

} // namespace QV::GP
