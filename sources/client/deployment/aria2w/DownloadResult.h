#pragma once

#include "client/deployment/aria2w/Error.h"

#include <string>
#include <utility>
#include <variant>

namespace qv::aria2w {

/// How one run of aria2c ended.
struct DownloadResult
{
    using Error = aria2w::Error;

    struct Success
    {
        std::string artifactPath;

        friend bool operator==(Success const&, Success const&) = default;
    };

    struct Stopped
    {
        // Tells that the download is over for good, and is also true when there was no file to
        // remove.
        bool artifactRemoved = false;

        friend bool operator==(Stopped const&, Stopped const&) = default;
    };

    [[nodiscard]] static DownloadResult make_success(std::string path) { return {Success{std::move(path)}}; }

    friend bool operator==(DownloadResult const&, DownloadResult const&) = default;

    // `Error` comes first, so a default-constructed result holds the error value 0, which has no
    // name, and not a success.
    std::variant<Error, Success, Stopped> outcome;
};

} // namespace qv::aria2w
