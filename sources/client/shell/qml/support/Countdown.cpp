/*
 * Turns the timeout of a single-shot `QTimer` into `elapsed`; a `restart` while it runs begins the
 * interval anew.
 */
#include "client/shell/qml/support/Countdown.h"

namespace qv::cloud::client {

Countdown::Countdown(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Countdown::elapsed);
}

} // namespace qv::cloud::client
