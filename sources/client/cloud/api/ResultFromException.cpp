#include "client/cloud/api/ResultFromException.h"

#include <QDebug>

namespace qv::cloud::client {

namespace {

using Status = HalvexApi::Result::Status;

QMultiMap<QString, QString> fieldErrorsForUser(std::vector<sdk::ApiFieldError> const& errors)
{
    QMultiMap<QString, QString> messages;
    for (auto const& error : errors) {
        auto const field = QString::fromStdString(error.field);
        auto const message = QString::fromStdString(error.message);
        qDebug() << "  field" << field << ": [" << QString::fromStdString(error.code) << "]" << message;
        if (error.target != sdk::ApiError::Target::Developer) {
            messages.insert(field, message);
        }
    }
    return messages;
}

} // namespace

HalvexApi::Result createResultFromException(sdk::Exception const& exception)
{
    return {Status::Failure, QString::fromLatin1(exception.what()), {}};
}

HalvexApi::Result createResultFromException(sdk::ApiException const& exception)
{
    auto const message = QString::fromStdString(exception.message());
    qDebug() << "API error: [" << QString::fromStdString(exception.code()) << "] " << message;

    if (exception.target() == sdk::ApiError::Target::Developer) {
        return {Status::Failure, QStringLiteral("There was an error processing your request."), {}};
    }
    if (!exception.fieldErrors()) {
        return {Status::Failure, message, {}};
    }
    return {Status::Failure, message, fieldErrorsForUser(*exception.fieldErrors())};
}

} // namespace qv::cloud::client
