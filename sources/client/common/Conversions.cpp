#include "client/common/Conversions.h"

#include <QRegularExpression>

#include <array>

namespace qv::cloud::client {

QString toQString(commons::VersionNumber const& version, unsigned components)
{
    return QString::fromStdString(toString(version, components));
}

QString toQString(boost::filesystem::path const& path)
{
    return QString::fromStdString(path.string());
}

boost::filesystem::path toBoostFilesystemPath(QUrl const& url)
{
    return toBoostFilesystemPath(QDir::toNativeSeparators(url.toLocalFile()));
}

boost::filesystem::path toBoostFilesystemPath(QString const& path)
{
    return path.toStdString();
}

QDir toQDir(boost::filesystem::path const& path)
{
    return toQString(path);
}

QUrl toQUrl(boost::filesystem::path const& path)
{
    return QUrl::fromLocalFile(toQString(path));
}

QString humanReadableBytes(quint64 bytes)
{
    constexpr std::array units{"Bytes", "kB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
    constexpr double step = 1000;

    auto value = static_cast<double>(bytes);
    auto unit = units.begin();
    for (; value >= step; value /= step) {
        ++unit;
    }
    return QString::number(value, 'f', 0) + QChar(QChar::Nbsp) + QLatin1String(*unit);
}

QString stripVersionNumber(QString const& name)
{
    static QRegularExpression const version(QStringLiteral("[\\s]+([0-9]+.[0-9]+.[0-9]+$)"));
    return QString(name).remove(version);
}

} // namespace qv::cloud::client
