#include "client/productstate/products/AllProductResourcesRetrieval.h"

#include "client/cloud/api/HalvexApi.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qv::cloud::client {
namespace {

struct ResourceField
{
    std::string_view key;
    QString ProductResource::*field;
    char const* prefix = "";
};

constexpr std::array resourceFields{
    ResourceField{"portavo.list.icon.lores", &ProductResource::listIcon},
    ResourceField{"portavo.list.icon.hires", &ProductResource::listIconHiRes},
    ResourceField{"portavo.detail.description.short", &ProductResource::descriptionShort},
    ResourceField{"portavo.detail.header.lores", &ProductResource::headerImage},
    ResourceField{"portavo.detail.header.hires", &ProductResource::headerImageHiRes},
    ResourceField{"portavo.list.card.lores", &ProductResource::cardIcon},
    ResourceField{"portavo.list.card.hires", &ProductResource::cardIconHiRes},
    ResourceField{"portavo.detail.header.bg_color", &ProductResource::headerBackgroundColor, "#"},
};

ProductResource toProductResource(commons::UPID const& upid, std::vector<sdk::ProductResource> const& values)
{
    ProductResource resource{.upid = upid};
    for (auto const& value : values) {
        auto const known = std::ranges::find(resourceFields, value.key, &ResourceField::key);
        if (known != resourceFields.end()) {
            resource.*known->field = QString::fromStdString(known->prefix + value.value);
        }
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
