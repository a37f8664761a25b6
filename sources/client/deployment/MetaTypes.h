#pragma once

namespace qv::cloud::client {

/// Lets the states of the self-update and of a batch relocation travel in queued signals.
void registerDeploymentMetaTypes();

} // namespace qv::cloud::client
