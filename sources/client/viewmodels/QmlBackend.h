#pragma once

class QQmlPropertyMap;

namespace qv::cloud::client {

struct ViewModels;

/// Lets QML name the enumerators of the view models. Call it once, before any QML is loaded.
void registerQmlTypes();

/// Fills the map that QML knows as `backend`. The view models have to outlive the engine that uses it.
void fillBackend(QQmlPropertyMap& backend, ViewModels& viewModels);

} // namespace qv::cloud::client
