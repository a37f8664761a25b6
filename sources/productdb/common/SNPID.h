#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace QV::PA {

/// The short product code used beside the UPID; one product may answer to several. 0 means "no SNPID".
class SNPID
{
public:
    /// The largest number that three characters can hold ("ZZZ").
    static constexpr std::uint32_t s_maxValue = 50735;

    constexpr SNPID() = default;

    /// A number above `s_maxValue` gives "no SNPID".
    constexpr explicit SNPID(std::uint32_t value)
        : m_value(value <= s_maxValue ? value : 0)
    {
    }

    /// Reads the first three characters of `text`; "no SNPID" when they name none.
    [[nodiscard]] static SNPID createFromString(std::string const& text);

    [[nodiscard]] constexpr std::uint32_t value() const { return m_value; }
    [[nodiscard]] constexpr bool isNull() const { return m_value == 0; }
    [[nodiscard]] std::string toString() const;

    friend constexpr auto operator<=>(SNPID, SNPID) = default;

private:
    std::uint32_t m_value = 0;
};

/// The three-character form that product-information files use: hexadecimal up to 4095, base 36 above.
/// It does not always read back: 4116 is written "010", which is also the hexadecimal text of 16.
[[nodiscard]] std::string toSNPIDString(std::uint32_t value);

} // namespace QV::PA
