#pragma once

#include <QString>

// Where the product-information file lies. Safe to call from any thread.
namespace qv::cloud::client {

/// The machine-wide folder from which the product library reads it. Ends in "/"; empty when it cannot be resolved.
[[nodiscard]] QString defaultSharedProductInfoDirectory();

/// Where earlier versions kept it for each user. Ends in "/"; empty when it cannot be resolved.
[[nodiscard]] QString defaultUserProductInfoDirectory();

} // namespace qv::cloud::client
