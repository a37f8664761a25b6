/*
 * Turns text from QML into typed identifiers, with one shared place for the failure.
 */
#include "client/viewmodels/Identifiers.h"

#include <QDebug>

#include <stdexcept>

namespace qv::cloud::client {

namespace {

// Catches `std::invalid_argument` only; any other exception passes through. The converted string
// dies with the return statement, so an `Id` must not keep the view.
template <typename Id>
std::optional<Id> parse(QString const& text, Id (*convert)(std::string_view))
{
    try {
        return convert(text.toStdString());
    } catch (std::invalid_argument const& error) {
        qWarning() << "Ignoring a request for" << text << "-" << error.what();
        return std::nullopt;
    }
}

} // namespace

std::optional<commons::UPID> parseUpid(QString const& text)
{
    return parse(text, commons::toUPID);
}

std::optional<commons::DownloadID> parseDownloadId(QString const& text)
{
    return parse(text, commons::toDownloadID);
}

} // namespace qv::cloud::client
