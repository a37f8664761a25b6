#include "client/productstate/products/AllProductResourcesRetrieval.h"

#include "client/cloud/api/HalvexApi.h"
#include "client/common/OutsideAddress.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <string_view>

namespace qv::cloud::client {
namespace {

Q_LOGGING_CATEGORY(lcResources, "products.resources")

/// What a resource's value is to the scene.
enum class Holds
{
    Text,
    /// The address of a picture.
    Picture,
};

struct ResourceField
{
    std::string_view key;
    QString ProductResource::*field;
    Holds holds = Holds::Text;
    char const* prefix = "";
};

constexpr std::array resourceFields{
    ResourceField{"portavo.list.icon.lores", &ProductResource::listIcon, Holds::Picture},
    ResourceField{"portavo.list.icon.hires", &ProductResource::listIconHiRes, Holds::Picture},
    ResourceField{"portavo.detail.description.short", &ProductResource::descriptionShort},
    ResourceField{"portavo.detail.header.lores", &ProductResource::headerImage, Holds::Picture},
    ResourceField{"portavo.detail.header.hires", &ProductResource::headerImageHiRes, Holds::Picture},
    ResourceField{"portavo.list.card.lores", &ProductResource::cardIcon, Holds::Picture},
    ResourceField{"portavo.list.card.hires", &ProductResource::cardIconHiRes, Holds::Picture},
    ResourceField{"portavo.detail.header.bg_color", &ProductResource::headerBackgroundColor, Holds::Text, "#"},
};

ProductResource toProductResource(commons::UPID const& upid, std::vector<sdk::ProductResource> const& values)
{
    ProductResource resource{.upid = upid};
    for (auto const& value : values) {
        auto const known = std::ranges::find(resourceFields, value.key, &ResourceField::key);
        if (known == resourceFields.end()) {
            continue;
        }
        if (known->holds == Holds::Picture && !pictureAddress(QString::fromStdString(value.value))) {
            qCWarning(lcResources).nospace()
                << "The picture " << value.key.c_str() << " of a product is not on the network; its address is ignored";
            continue;
        }
        resource.*known->field = QString::fromStdString(known->prefix + value.value);
    }
    return resource;
}

} // namespace

AllProductResourcesRetrieval::AllProductResourcesRetrieval(HalvexApi& api)
    : m_api(api)
{
    connect(&m_api, &HalvexApi::allProductResourcesRetrievalResult, this,
            &AllProductResourcesRetrieval::onAllProductResourcesRetrievalResult);
    connect(&m_api, &HalvexApi::allProductResourcesRetrievalFailure, this,
            &AllProductResourcesRetrieval::onAllProductResourcesRetrievalFailure);
}

void AllProductResourcesRetrieval::start()
{
    if (m_refreshing.exchange(true)) {
        return;
    }

    Q_EMIT refreshingChanged(true);
    m_api.implementation().startAllProductResourcesRetrieval();
}

bool AllProductResourcesRetrieval::refreshing() const
{
    return m_refreshing;
}

void AllProductResourcesRetrieval::onAllProductResourcesRetrievalResult(sdk::ProductResources const& resources)
{
    QVector<ProductResource> products;
    products.reserve(static_cast<int>(resources.size()));
    for (auto const& [upid, values] : resources) {
        products.append(toProductResource(upid, values));
    }
    finish(products);
}

void AllProductResourcesRetrieval::onAllProductResourcesRetrievalFailure()
{
    finish({});
}

void AllProductResourcesRetrieval::finish(QVector<ProductResource> const& resources)
{
    Q_EMIT finished(resources);
    m_refreshing = false;
    Q_EMIT refreshingChanged(false);
}

} // namespace qv::cloud::client

#include "moc_AllProductResourcesRetrieval.cpp"
#include "moc_ProductResourcesRetrieval.cpp"
