#pragma once

namespace qv::cloud::client {

/// Says whether this machine can run code that needs the AVX instruction set.
class IAvxCompatibilityChecker
{
public:
    virtual ~IAvxCompatibilityChecker() = default;

    [[nodiscard]] virtual bool isAvxCompatible() const = 0;
};

} // namespace qv::cloud::client
