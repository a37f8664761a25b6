#pragma once

#include "platform/PropertyList.h"

#include <boost/filesystem/path.hpp>

#include <optional>

// Application and plug-in bundles. Safe to call from any thread.
namespace qv::platform {

/// The values in the bundle's "Contents/Info.plist", such as "CFBundleShortVersionString". Nothing when that file is
/// missing or damaged.
[[nodiscard]] std::optional<PropertyMap> bundleInformation(boost::filesystem::path const& bundle);

/// The file of the running program; empty when the system does not tell.
[[nodiscard]] boost::filesystem::path executablePath();

/// The nearest folder above the running program whose name ends in ".app".
[[nodiscard]] std::optional<boost::filesystem::path> applicationBundle();

/// Gives a program that lies outside any bundle one to act for. Nothing returns to the real one.
void overrideApplicationBundle(std::optional<boost::filesystem::path> bundle);

} // namespace qv::platform
