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
            << "The link " << link << " is not opened: only web addresses and mail addresses are";
        return;
    }
    if (!QDesktopServices::openUrl(*url)) {
        qCWarning(lcSceneLinks).nospace() << "The system could not open the link " << url->toDisplayString();
    }
}

} // namespace qv::cloud::client

#include "moc_LinkOpener.cpp"
