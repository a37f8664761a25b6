#pragma once

#include "client/productstate/installed/InstalledProduct.h"

// What the product library says about one installed product. A question that it cannot answer fails nothing: the
// answer counts as empty.
namespace qv::cloud::client {

class IEasyPAL;

/// Whether the product is left out of the installed products: a bundle, or another vendor's plug-in.
[[nodiscard]] bool isToBeFilteredOut(IEasyPAL const& pal, commons::UPID const& upid);

/// Looks on the disk for the product's folder.
[[nodiscard]] InstalledProductsScanProduct readInstalledProduct(IEasyPAL const& pal, commons::UPID const& upid);

/// The product's registered content folder, and whether it is still there.
[[nodiscard]] InstallLocation contentLocation(IEasyPAL const& pal, commons::UPID const& upid);

} // namespace qv::cloud::client
