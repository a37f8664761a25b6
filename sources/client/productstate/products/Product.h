/*
 * Holds one product's descriptive data behind a single copy-on-write pointer, so lists of products
 * can be passed around for the cost of a reference count. The getters read through the const
 * pointer and never detach, while the setters detach before they write. Equality compares
 * contents, which is how ProductsModel tells whether an edit changed anything.
 */
#pragma once

#include "client/productlibrary/ProductInfo.h"
#include "client/productstate/products/ProductResource.h"

#include <QSharedDataPointer>

namespace qv::cloud::client {

/// What the window tells about a product: the product library's texts and the cloud's resources. Implicitly shared.
class Product
{
public:
    Product();
    explicit Product(commons::UPID const& upid);

    [[nodiscard]] commons::UPID upid() const { return m_data->upid; }
    [[nodiscard]] QString name() const { return m_data->name; }
    [[nodiscard]] QString company() const { return m_data->company; }
    [[nodiscard]] QString vendor() const { return m_data->vendor; }
    [[nodiscard]] QString listIcon() const { return m_data->listIcon; }
    [[nodiscard]] QString listIconHiRes() const { return m_data->listIconHiRes; }
    [[nodiscard]] QString cardIcon() const { return m_data->cardIcon; }
    [[nodiscard]] QString cardIconHiRes() const { return m_data->cardIconHiRes; }
    [[nodiscard]] QString headerImage() const { return m_data->headerImage; }
    [[nodiscard]] QString headerImageHiRes() const { return m_data->headerImageHiRes; }
    [[nodiscard]] QString headerBackgroundColor() const { return m_data->headerBackgroundColor; }
    [[nodiscard]] QString descriptionShort() const { return m_data->descriptionShort; }
    [[nodiscard]] QString website() const { return m_data->website; }
    /// The name of the engine that plays the product; empty when there is none.
    [[nodiscard]] QString poweredBy() const { return m_data->poweredBy; }

    /// Both take over the texts and leave the UPID alone.
    void setInfo(ProductInfo const& info);
    // Ignores the resource's own UPID, so the caller must pick the matching product. Empty fields
    // overwrite too: a card icon set earlier is gone when the new resource has none.
    void setResources(ProductResource const& resource);

    friend bool operator==(Product const& left, Product const& right);

private:
    // Kept apart from QSharedData, which has no equality operator, so that the comparison can be
    // defaulted. A new member joins the comparison by itself, but the setters copy by name and
    // need a line for it.
    struct Fields
    {
        commons::UPID upid;
        QString name;
        QString company;
        QString vendor;
        QString listIcon;
        QString listIconHiRes;
        QString cardIcon;
        QString cardIconHiRes;
        QString headerImage;
        QString headerImageHiRes;
        QString headerBackgroundColor;
        QString descriptionShort;
        QString website;
        QString poweredBy;

        bool operator==(Fields const&) const = default;
    };

    struct Data : QSharedData, Fields
    {
    };

    QSharedDataPointer<Data> m_data;
};

using ProductsList = QVector<Product>;

} // namespace qv::cloud::client

// Lets Qt containers relocate a product bytewise, which relies on the class being just the one
// pointer.
Q_DECLARE_TYPEINFO(qv::cloud::client::Product, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(qv::cloud::client::Product)
