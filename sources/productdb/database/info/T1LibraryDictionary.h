#pragma once

#include "productdb/common/SNPID.h"

#include <string>

namespace QV::FY3 {

/// The oldest sound libraries, which carry no information and are known by their file names. Safe to call from any
/// thread.
class T1LibraryDictionary final
{
public:
    T1LibraryDictionary() = delete;

    /// Takes the exact name with its extension; the null SNPID for any other.
    [[nodiscard]] static PA::SNPID getSNPID(std::string const& fileName);
};

} // namespace QV::FY3
