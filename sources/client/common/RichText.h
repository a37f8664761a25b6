#pragma once

#include <QString>

namespace qv::cloud::client {

/// `text` as rich text that shows it letter for letter. Messages are rich text for the sake of our own links, and a
/// text from outside (a product's or a medium's name, a version, what a server, the daemon or a tool said) goes into
/// them through this, so that markup in it is read, never obeyed: an image that a name names is not fetched, and a
/// link that it holds is not offered.
[[nodiscard]] QString escapedForRichText(QString const& text);

} // namespace qv::cloud::client
