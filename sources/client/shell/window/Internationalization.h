#pragma once

#include <QObject>
#include <QTranslator>

#include <memory>

namespace qv::cloud::client {

class Configuration;

/// Switches the language of the window and of the cloud's answers. Lives on the GUI thread.
class Internationalization final : public QObject
{
    Q_OBJECT

public:
    explicit Internationalization(Configuration& configuration);

public Q_SLOTS:
    /// A language without a translation file shows the English texts.
    void changeLanguage(QString const& language);

Q_SIGNALS:
    void retranslateUI();

private:
    Configuration& m_configuration;
    std::unique_ptr<QTranslator> m_translator;
};

} // namespace qv::cloud::client
