/*
 * Loads the translation for a chosen language, passes the language on to the configuration and
 * then tells the window and view models to fetch their texts again.
 */
#include "client/shell/window/Internationalization.h"

#include "client/common/Configuration.h"

#include <QCoreApplication>
#include <QDebug>

namespace qv::cloud::client {

Internationalization::Internationalization(Configuration& configuration)
    : m_configuration(configuration)
{
}

void Internationalization::changeLanguage(QString const& language)
{
    qDebug() << "changeLanguage" << language;
    // The API gets the first two characters only: "de_DE" becomes "de", while the file name below
    // keeps the whole text.
    m_configuration.setApiLanguage(language.left(2));

    // A translator uninstalls itself when it is destroyed.
    m_translator = std::make_unique<QTranslator>();
    if (m_translator->load("Orvane_" + language,
                           QCoreApplication::applicationDirPath() + "/../Resources/translations")) {
        QCoreApplication::installTranslator(m_translator.get());
    }
    // Sent even when no file was loaded, because the former translator is gone by then and its
    // texts have to leave the screen.
    Q_EMIT retranslateUI();
}

} // namespace qv::cloud::client

#include "moc_Internationalization.cpp"
