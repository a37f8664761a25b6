#pragma once

namespace QV::XML {

/// Keeps the XML parser running until the matching `deInit`. Documents also work outside such a pair, at the cost of
/// starting the parser for each. Safe to call from any thread.
void init();
void deInit();

} // namespace QV::XML
