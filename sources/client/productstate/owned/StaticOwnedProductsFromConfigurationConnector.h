#pragma once

#include <QObject>

namespace qv::cloud::client {

class Configuration;
class StaticOwnedProductsCheck;

/// Fills the static check from the setting of additional owned products. It follows changes only, and so has to exist
/// before the settings are loaded.
class StaticOwnedProductsFromConfigurationConnector final : public QObject
{
public:
    StaticOwnedProductsFromConfigurationConnector(StaticOwnedProductsCheck& check, Configuration& configuration);

private:
    void extractUpids(QString const& text);

    StaticOwnedProductsCheck& m_check;
};

} // namespace qv::cloud::client
