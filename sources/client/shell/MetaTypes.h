#pragma once

namespace qv::cloud::client {

/// Lets the arguments of all the application's signals travel between threads.
void registerMetaTypes();

} // namespace qv::cloud::client
