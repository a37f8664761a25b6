#pragma once

#include <QObject>
#include <QString>

namespace qv::cloud::client {

/// The window's language switch. QML appends `workaroundString` to every translated text, so that a change of the
/// property makes it translate them all again. Lives on the GUI thread.
class I18nViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString workaroundString READ workaroundString NOTIFY workaroundStringChanged)

public:
    /// Empty, except for a moment during `retranslateUI`.
    QString workaroundString() const { return m_workaroundString; }

Q_SIGNALS:
    void workaroundStringChanged(QString const& workaroundString);
    void languageChanged(QString const& newLanguage);

public Q_SLOTS:
    void changeLanguage(QString const& language);
    /// For when the new translator is installed.
    void retranslateUI();

private:
    void setWorkaroundString(QString const& text);

    QString m_workaroundString;
};

} // namespace qv::cloud::client
