/*
 * Finds the picture of a product, loading it on first request and storing its id in the product
 * for the next one. Content without an icon or header of its own borrows that of its host, and the
 * borrowed id is not stored in the content.
 */
#include "productdb/database/products/ProductDB.h"

#include "productdb/database/info/ProductInfoDB.h"
#include "productdb/database/rules/AuthAppIDManager.h"

namespace QV::FY3 {

UIA::Picture const* ProductDB::getImage(Product& product, PA::eProductImage kind)
{
    auto const id = product.getImageID(kind);
    // An id of 0 means that nothing has been loaded yet, so a product without a picture of its own
    // goes through the loading again on each call.
    return id != 0 ? m_pictures.find(id) : loadImageForProduct(product, kind);
}

UIA::Picture const* ProductDB::loadImageForProduct(Product& product, PA::eProductImage kind)
{
    if (auto const id = loadImageForProduct(product.getImageReference(kind)); id != 0) {
        product.setImageID(kind, id);
        return m_pictures.find(id);
    }

    auto const& info = product.getInfo();
    bool const canBorrow = (kind == PA::eImageIcon || kind == PA::eImageHeader)
                           && info.getType() == PA::eProductTypeContent && info.getPoweredBy() != eAuthAppNone;
    return canBorrow ? loadImageOfHost(info, kind) : nullptr;
}

unsigned int ProductDB::loadImageForProduct(ProductInfoBase::tImageRef const& reference)
{
    if (reference.kind == ProductInfoBase::tImageRef::eKindEmbedded) {
        return m_pictures.loadImageImpl(reference.data);
    }
    if (reference.kind == ProductInfoBase::tImageRef::eKindFile) {
        return m_pictures.loadImageImpl(std::get<std::string>(reference.source));
    }
    // Any other kind of reference gives 0, which the caller takes as the sign to try the host.
    return 0;
}

UIA::Picture const* ProductDB::loadImageOfHost(ProductInfo const& content, PA::eProductImage kind)
{
    // The host's record is enough here; the host itself need not be installed.
    auto const* host = m_pProductInfoDB->getKnownAuthApp(content.getPoweredBy(), 0);
    if (!host) {
        logFormatted(eLogError, "Could not load icon (type {}) for {}", static_cast<unsigned int>(kind),
                     content.getInternalName());
        return nullptr;
    }

    // The cache knows a picture by its file's name or its data, so a record that an update replaced in place shows
    // its new picture, and the old one is not decoded again.
    return m_pictures.find(loadImageForProduct(kind == PA::eImageIcon ? host->getIcon() : host->getHeader()));
}

} // namespace QV::FY3
