#pragma once

#include "productdb/database/info/ProductInfoBase.h"

namespace QV::FY3 {

class ProductInfo;

/// One edition of a product, held by value in the product's information.
class ProductFlavour final : public ProductInfoBase
{
public:
    /// The value of an edition that states none, and of an upgrade.
    static constexpr std::int32_t s_noValue = -1;

    explicit ProductFlavour(ProductInfo const* owner);

    [[nodiscard]] ProductInfo const* getOwner() const { return m_pOwner; }
    void setOwner(ProductInfo const* owner) { m_pOwner = owner; }

    /// The edition's own value, whatever the SNPID.
    [[nodiscard]] std::int32_t getFlavourValue(PA::SNPID const& snpid) const override;

    bool operator<<(pugi::xml_node const& node) override;
    void operator>>(QV::XML::OutArchive& archive) const override;

private:
    ProductInfo const* m_pOwner;
};

} // namespace QV::FY3
