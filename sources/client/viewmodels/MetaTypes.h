#pragma once

namespace qv::cloud::client {

/// Lets the view models' enumerations travel in queued signals and reach QML.
void registerViewModelsMetaTypes();

} // namespace qv::cloud::client
