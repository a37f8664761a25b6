#pragma once

#include "standins/catalogue/Product.h"
#include "standins/packages/Package.h"

namespace standins::catalogue {

enum class PackagePurpose
{
    /// Installs where its choices say.
    FullInstallation,
    /// Installs where the product is registered.
    Update,
};

/// What the package of a completed product holds in that version, which need not be a published one.
///
/// An application lands in "<location>/<name>/<binName>.app", content with its "<name>.qvcnt" in
/// "<location>/<name> Library", and a plug-in in the standard plug-in folders, with its presets in "<location>/<name>".
[[nodiscard]] packages::Package packageOf(Product const& product, qv::commons::VersionNumber const& version,
                                          PackagePurpose purpose = PackagePurpose::FullInstallation);

} // namespace standins::catalogue
