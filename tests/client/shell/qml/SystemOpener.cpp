/*
 * Registers one object with QDesktopServices as the handler of each listed scheme and keeps the
 * addresses it receives as text.
 */
#include "tests/client/shell/qml/SystemOpener.h"

#include <QDesktopServices>

#include <array>

namespace qv::cloud::client {

namespace {

/// A relative address has none; the scene's own resources are "qrc".
constexpr std::array schemes{"",    "https", "http", "mailto",         "file",      "smb",
                             "ftp", "data",  "qrc",  "velmora-helper", "javascript"};

} // namespace

SystemOpener::SystemOpener()
{
    for (auto const* scheme : schemes) {
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
}

SystemOpener::~SystemOpener()
{
    for (auto const* scheme : schemes) {
        // Qt would otherwise keep handlers that point to a destroyed object. Both loops must use
        // the same list.
        QDesktopServices::unsetUrlHandler(scheme);
    }
}

void SystemOpener::open(QUrl const& url)
{
    m_opened << url.toString();
}

} // namespace qv::cloud::client

#include "moc_SystemOpener.cpp"
