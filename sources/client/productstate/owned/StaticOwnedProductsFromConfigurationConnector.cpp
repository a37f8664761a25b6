#include "client/productstate/owned/StaticOwnedProductsFromConfigurationConnector.h"

#include "client/common/Configuration.h"
#include "client/productstate/owned/StaticOwnedProductsCheck.h"

#include <QRegularExpression>

namespace qv::cloud::client {

StaticOwnedProductsFromConfigurationConnector::StaticOwnedProductsFromConfigurationConnector(
    StaticOwnedProductsCheck& check, Configuration& configuration)
    : m_check(check)
{
    connect(&configuration, &Configuration::additionalOwnedUpidsChanged, this,
            &StaticOwnedProductsFromConfigurationConnector::extractUpids);
}

void StaticOwnedProductsFromConfigurationConnector::extractUpids(QString const& text)
{
    static QRegularExpression const whiteSpace(QStringLiteral("\\s+"));
    static QRegularExpression const upidPattern(
        QStringLiteral("^[[:xdigit:]]{8}-[[:xdigit:]]{4}-[[:xdigit:]]{4}-[[:xdigit:]]{4}-[[:xdigit:]]{12}$"));

    QSet<commons::UPID> upids;
    auto const words = text.split(whiteSpace);
    for (auto const& word : words) {
        if (upidPattern.match(word).hasMatch()) {
            upids.insert(commons::toUPID(word.toStdString()));
        }
    }
    m_check.setOwnedProducts(upids);
}

} // namespace qv::cloud::client
