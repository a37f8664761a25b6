#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace QV::GP {

/// A 16-byte identifier, nil until it is generated.
class UUID final
{
public:
    /// Makes this a random identifier of version 4.
    void generateRandom();

    /// 36 lower-case characters in groups of 8-4-4-4-12.
    [[nodiscard]] std::string toString() const;

    bool operator==(UUID const&) const = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace QV::GP
