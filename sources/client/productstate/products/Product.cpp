/*
 * Creates the shared record behind a product and fills it from two independent sources, so a
 * product can hold the library's texts, the cloud's resources, both or neither. The two setters
 * write disjoint sets of fields, so they can run in either order.
 */
#include "client/productstate/products/Product.h"

namespace qv::cloud::client {

Product::Product()
    : m_data(new Data)
{
}

Product::Product(commons::UPID const& upid)
    : Product()
{
    m_data->upid = upid;
}

void Product::setInfo(ProductInfo const& info)
{
    // The non-const dereference detaches here, once; copies handed out earlier keep their old
    // texts.
    auto& data = *m_data;
    data.name = QString::fromStdString(info.displayName);
    data.company = QString::fromStdString(info.company);
    data.vendor = QString::fromStdString(info.vendor);
    data.website = QString::fromStdString(info.website);
    data.poweredBy = QString::fromStdString(info.poweredBy);
}

void Product::setResources(ProductResource const& resource)
{
    auto& data = *m_data;
    data.listIcon = resource.listIcon;
    data.listIconHiRes = resource.listIconHiRes;
    data.cardIcon = resource.cardIcon;
    data.cardIconHiRes = resource.cardIconHiRes;
    data.headerImage = resource.headerImage;
    data.headerImageHiRes = resource.headerImageHiRes;
    data.headerBackgroundColor = resource.headerBackgroundColor;
    data.descriptionShort = resource.descriptionShort;
}

bool operator==(Product const& left, Product const& right)
{
    // Const access compares without detaching. Copies that still share one record are settled by
    // the address check.
    Product::Fields const& leftFields = *left.m_data;
    Product::Fields const& rightFields = *right.m_data;
    return &leftFields == &rightFields || leftFields == rightFields;
}

} // namespace qv::cloud::client
