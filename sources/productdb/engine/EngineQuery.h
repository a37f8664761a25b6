#pragma once

#include "productdb/database/products/Product.h"
#include "productdb/engine/Engine.h"

#include <type_traits>

// The shape that the engine's product queries share. Only the engine's own sources include this.
namespace QV::FY3 {

/// Null unless the product is installed, which a host's factory library counts as.
[[nodiscard]] inline Product* ifInstalled(Product* product)
{
    return product && product->isReallyInstalled(true) ? product : nullptr;
}

/// Runs a query that gives an error code or, when it cannot fail, nothing.
template <typename Query, typename Subject>
PA::eError runQuery(Query const& query, Subject& subject)
{
    if constexpr (std::is_void_v<std::invoke_result_t<Query, Subject&>>) {
        query(subject);
        return PA::ERROR_NO_ERROR;
    } else {
        return query(subject);
    }
}

/// Runs `query` on the product, with the product database's mutex held. A null `name` leaves the logging to the caller.
template <typename Query>
PA::eError Engine::queryProduct(char const* name, UPID const& upid, bool wait, Query const& query) const
{
    if (name) {
        logCall(name, upid);
    }
    if (auto const error = enterProducts(wait)) {
        return error;
    }
    LockedProduct product;
    if (auto const error = getDetectedProduct(upid, product, true)) {
        return error;
    }
    return runQuery(query, *product);
}

/// A yes-or-no question whose answer goes to the log. The caller logs the call.
template <typename Test>
PA::eError Engine::testProduct(char const* name, UPID const& upid, bool& result, bool wait, Test const& test) const
{
    return queryProduct(nullptr, upid, wait, [&](Product const& product) {
        result = test(product);
        logFormatted(eLogDetail, "{}: {}", name, result);
    });
}

} // namespace QV::FY3
