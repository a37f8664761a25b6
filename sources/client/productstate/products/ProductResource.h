#pragma once

#include "libs/commons/UPID.h"

#include <QMetaType>
#include <QString>
#include <QVector>

namespace qv::cloud::client {

/// The pictures and texts that the cloud keeps for a product. What it does not have stays empty.
struct ProductResource
{
    commons::UPID upid{};
    QString listIcon{};
    QString listIconHiRes{};
    QString descriptionShort{};
    QString headerImage{};
    QString headerImageHiRes{};
    QString cardIcon{};
    QString cardIconHiRes{};
    /// With its leading "#".
    QString headerBackgroundColor{};

    friend bool operator==(ProductResource const&, ProductResource const&) = default;
};

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::ProductResource)
