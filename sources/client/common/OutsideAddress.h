#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace qv::cloud::client {

// Which addresses from outside (the cloud's artwork, release notes, a product's website) the window may use. The
// scene would open any address itself, and the system's opener would start whatever a file address, a desktop entry
// or another program's scheme names, so each use asks here and takes nothing else.

/// `text`, less the blanks around it, as the address of a picture on the network: `http` or `https`, with a host. Only
/// such a picture reaches the scene through the loader that bounds it; a local file, a resource of our own or inline
/// data would be read and decoded at whatever size it declares.
[[nodiscard]] std::optional<QUrl> pictureAddress(QString const& text);

/// `text`, less the blanks around it, as a link that may be handed to the system's opener: `https` or `http` with a
/// host, or `mailto` with an address and no fields but recipients, a subject and a body. Anything else (a file, a
/// share, another program's scheme, a script, a relative text that the opener would read as an option) is no link for
/// it.
[[nodiscard]] std::optional<QUrl> openableLink(QString const& text);

} // namespace qv::cloud::client
