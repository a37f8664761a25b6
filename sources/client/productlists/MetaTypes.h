#pragma once

namespace qv::cloud::client {

/// Lets the rows of the product lists travel in queued signals.
void registerProductListsMetaTypes();

} // namespace qv::cloud::client
