#include "client/shell/qml/support/Format.h"

#include <QLocale>

namespace qv::cloud::client {

QString Format::dataSize(double bytes) const
{
    // Tenths of anything smaller would only flicker while a download runs.
    constexpr auto gigabyte = 1e9;
    auto const decimals = bytes < gigabyte ? 0 : 1;
    return QLocale().formattedDataSize(static_cast<qint64>(bytes), decimals, QLocale::DataSizeSIFormat);
}

QString Format::localPath(QUrl const& url) const
{
    return url.toLocalFile();
}

QUrl Format::fileUrl(QString const& path) const
{
    return QUrl::fromLocalFile(path);
}

} // namespace qv::cloud::client

#include "moc_Format.cpp"
