#pragma once

#include "libs/commons/Uuid.h"
#include "libs/commons/VersionNumber.h"

#include <QDir>
#include <QString>
#include <QUrl>

#include <boost/filesystem/path.hpp>

// Between the libraries' types and Qt's, and into texts for the user.
namespace qv::cloud::client {

template <typename Tag>
QString toQString(commons::BasicUuid<Tag> const& id)
{
    return QString::fromStdString(toString(id));
}

QString toQString(commons::VersionNumber const& version, unsigned components);
QString toQString(boost::filesystem::path const& path);

/// The local file that the URL names; empty for any other URL.
boost::filesystem::path toBoostFilesystemPath(QUrl const& url);
boost::filesystem::path toBoostFilesystemPath(QString const& path);
QDir toQDir(boost::filesystem::path const& path);
QUrl toQUrl(boost::filesystem::path const& path);

/// A whole number of the largest decimal unit that fits, after a no-break space: "12 MB".
QString humanReadableBytes(quint64 bytes);

/// The name without a three-part version at its end.
QString stripVersionNumber(QString const& name);

} // namespace qv::cloud::client
