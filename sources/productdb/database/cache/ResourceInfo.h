#pragma once

#include "libs/commons/VersionNumber.h"

#include <string>

namespace QV::XML {
class Document;
}

namespace QV::FY3 {

/// One managed resource: a folder of files that a product ships for the maker's other applications.
struct ResourceInfo
{
    ResourceInfo(std::string vendorName, std::string resourceName, std::string typeName,
                 std::string const& versionText = "0.0.0.0");

    /// True only for a newer version of the very same resource.
    [[nodiscard]] bool operator>(ResourceInfo const& other) const;

    /// Writes the content of the resource's ".meta" file.
    [[nodiscard]] bool operator>>(QV::XML::Document& document) const;

    /// Takes the version from a ".meta" document; false when that does not describe this resource.
    [[nodiscard]] bool operator<<(QV::XML::Document& document);

    /// With all four components.
    [[nodiscard]] std::string getVersionText() const;

    qv::commons::VersionNumber version;
    /// May be empty.
    std::string vendor;
    std::string name;
    std::string type;
};

} // namespace QV::FY3
