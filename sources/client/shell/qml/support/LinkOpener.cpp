/*
 * Hands the system the URL that `openableLink` made of the link, not the text itself. A refused
 * link and one that the system fails to open both end in a warning, as the caller gets no result.
 */
#include "client/shell/qml/support/LinkOpener.h"

#include "client/common/OutsideAddress.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace qv::cloud::client {

namespace {

Q_LOGGING_CATEGORY(lcSceneLinks, "scene.links")

} // namespace

void LinkOpener::open(QString const& link) const
{
    auto const url = openableLink(link);
    if (!url) {
        qCWarning(lcSceneLinks).nospace()
            << "The link " << link
            << " is not opened: only web addresses are, and mail addresses that fill in nothing but recipients, a "
               "subject and a body";
        return;
    }
    if (!QDesktopServices::openUrl(*url)) {
        qCWarning(lcSceneLinks).nospace() << "The system could not open the link " << url->toDisplayString();
    }
}

} // namespace qv::cloud::client

#include "moc_LinkOpener.cpp"
