/*
 * Builds the messages and texts for the end of a content library's installation. Messages are
 * marked as rich text, so the product's name is escaped before it goes in, while `refusalText`
 * itself works on plain text and escapes nothing.
 */
#include "client/deployment/content/ContentMessages.h"

#include "client/common/RichText.h"
#include "client/deployment/content/ContentDeploymentOrchestrator.h"

namespace qv::cloud::client::content {

LogMessage failureMessage(QString const& text)
{
    return {LogMessage::Severity::Error, failureTitle, text, Qt::RichText};
}

QString refusalText(QString const& productName, QV::PA::eError error)
{
    if (error == QV::PA::ERROR_INVALID_ARGUMENT) {
        return QObject::tr("%1 could not be installed, did you select the wrong library?").arg(productName);
    }
    // Both values go in with one `arg` call, so a "%2" within the product's name isn't taken for a
    // placeholder.
    return QObject::tr("%1 could not be installed (Error %2)").arg(productName, QString::number(error));
}

LogMessage refusalMessage(QString const& productName, QV::PA::eError error)
{
    return failureMessage(refusalText(escapedForRichText(productName), error));
}

LogMessage installedMessage(QString const& productName)
{
    return {LogMessage::Severity::Information, ContentDeploymentOrchestrator::tr("Install successful"),
            ContentDeploymentOrchestrator::tr("%1 was successfully installed").arg(escapedForRichText(productName)),
            Qt::RichText};
}

} // namespace qv::cloud::client::content
