#pragma once

#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"

#include <string>

namespace qv::cloud::sdk {

/// Asks for a product's release notes: those of a range of versions, or all when both versions are null.
struct ChangelogRequest
{
    commons::UPID upid;
    commons::VersionNumber fromVersion;
    commons::VersionNumber toVersion;
};

struct Changelog
{
    /// The product that the reply names, which the client does not compare with the one asked for.
    commons::UPID upid;
    std::string html;
};

} // namespace qv::cloud::sdk
