#pragma once

#include "libs/qvlibs/gp/files/FileName.h"

#include <boost/filesystem/path.hpp>

#include <string>

namespace QV::GP {

/// The file URL of a `FileName`, as a value. It is null for a name that is not valid.
class URI2 final
{
public:
    explicit URI2(FileName const& file);

    [[nodiscard]] bool isNull() const { return m_path.empty(); }

    /// What the URL refers to, in the form that the platform layer takes.
    [[nodiscard]] boost::filesystem::path const& getPath() const { return m_path; }

    /// "file://" and the percent-encoded path; empty for a null URL.
    [[nodiscard]] std::string toString() const;

private:
    boost::filesystem::path m_path;
};

} // namespace QV::GP
