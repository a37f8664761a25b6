#include "client/common/OutsideAddress.h"

namespace qv::cloud::client {

namespace {

bool isOnTheNetwork(QUrl const& url)
{
    return (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) && !url.host().isEmpty();
}

bool isMailAddress(QUrl const& url)
{
    return url.scheme() == QLatin1String("mailto") && url.host().isEmpty() && url.path().contains(QLatin1Char('@'));
}

} // namespace

std::optional<QUrl> pictureAddress(QString const& text)
{
    QUrl url{text, QUrl::StrictMode};
    if (!url.isValid() || !isOnTheNetwork(url)) {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> openableLink(QString const& text)
{
    // Links are written by hand, with a blank or an unescaped letter now and then; Qt escapes those as it reads.
    QUrl url{text, QUrl::TolerantMode};
    if (!url.isValid() || !(isOnTheNetwork(url) || isMailAddress(url))) {
        return std::nullopt;
    }
    return url;
}

} // namespace qv::cloud::client
