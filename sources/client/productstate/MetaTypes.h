#pragma once

namespace qv::cloud::client {

/// Lets the records of the product state travel in queued signals.
void registerProductStateMetaTypes();

} // namespace qv::cloud::client
