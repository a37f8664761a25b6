#include "client/common/OutsideAddress.h"

#include <QUrlQuery>

#include <algorithm>
#include <array>
#include <string_view>

namespace qv::cloud::client {

namespace {

bool isOnTheNetwork(QUrl const& url)
{
    return (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) && !url.host().isEmpty();
}

/// The fields of a mail that a link may fill in. Mail programs take others too, among them files to attach, which they
/// would read and send along with the mail.
constexpr std::array mailFields = std::to_array<std::string_view>({"to", "cc", "bcc", "subject", "body"});

/// "name@domain", neither part empty.
bool isOneMailAddress(QStringView address)
{
    auto const at = address.lastIndexOf(QLatin1Char('@'));
    return at > 0 && at + 1 < address.size();
}

bool isMailField(QString const& name)
{
    return std::ranges::any_of(mailFields, [&](auto field) {
        return name.compare(QLatin1String(field.data(), static_cast<int>(field.size())), Qt::CaseInsensitive) == 0;
    });
}

bool isMailAddress(QUrl const& url)
{
    if (url.scheme() != QLatin1String("mailto") || !url.host().isEmpty()) {
        return false;
    }
    auto const addresses = url.path(QUrl::FullyDecoded).split(QLatin1Char(','));
    auto const fields = QUrlQuery{url}.queryItems(QUrl::FullyDecoded);
    return std::ranges::all_of(addresses, [](auto const& address) { return isOneMailAddress(address.trimmed()); })
           && std::ranges::all_of(fields, [](auto const& field) { return isMailField(field.first); });
}

} // namespace

std::optional<QUrl> pictureAddress(QString const& text)
{
    QUrl url{text.trimmed(), QUrl::StrictMode};
    if (!url.isValid() || !isOnTheNetwork(url)) {
        return std::nullopt;
    }
    return url;
}

std::optional<QUrl> openableLink(QString const& text)
{
    // Links are written by hand, with a blank or an unescaped letter now and then; Qt escapes those as it reads. Blanks
    // around one are no part of it, as a browser takes it too.
    QUrl url{text.trimmed(), QUrl::TolerantMode};
    if (!url.isValid() || !(isOnTheNetwork(url) || isMailAddress(url))) {
        return std::nullopt;
    }
    return url;
}

} // namespace qv::cloud::client
