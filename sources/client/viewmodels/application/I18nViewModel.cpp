/*
 * Passes on the choice of a language, trimmed so that " de " becomes "de", and forces the window
 * to translate its texts again.
 */
#include "client/viewmodels/application/I18nViewModel.h"

#include "client/common/Notify.h"

#include <QDebug>

namespace qv::cloud::client {

void I18nViewModel::changeLanguage(QString const& language)
{
    qDebug() << "changeLanguage" << language;
    Q_EMIT languageChanged(language.trimmed());
}

void I18nViewModel::retranslateUI()
{
    qDebug() << "retranslateUI";
    // The property is normally empty, so setting it to empty alone would change nothing. The
    // detour over a space gives a real change and ends empty again.
    setWorkaroundString(QStringLiteral(" "));
    setWorkaroundString({});
}

void I18nViewModel::setWorkaroundString(QString const& text)
{
    setAndNotify(this, m_workaroundString, text, &I18nViewModel::workaroundStringChanged);
}

} // namespace qv::cloud::client

#include "moc_I18nViewModel.cpp"
