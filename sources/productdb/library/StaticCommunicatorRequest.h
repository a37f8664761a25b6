#pragma once

#include "productdb/database/products/Product.h"
#include "productdb/engine/Engine.h"
#include "productdb/library/StaticCommunicator.h"

#include <exception>

// How the communicator hands a request to the engine. Only the communicator's own sources include this.
namespace QV::PA {

/// The library's callers would rather wait for a scan than hear that the engine is busy.
inline constexpr bool kWait = true;

/// Runs the request on the engine. Nothing that the engine throws gets past it: it is logged, and the caller hears of
/// an unknown error.
template <typename Request>
eError callEngine(Request const& request)
{
    try {
        return request(FY3::Engine::get());
    } catch (std::exception const& exception) {
        FY3::SupportsLogging().log(exception.what(), FY3::eLogError);
        return ERROR_UNKNOWN;
    }
}

template <typename Request>
eError StaticCommunicator::forward(Request const& request) const
{
    return m_connected ? callEngine(request) : ERROR_NOT_CONNECTED;
}

/// Forwards a request for one product, and makes a handle of it.
template <typename Request>
eError StaticCommunicator::lookUp(HProduct& product, Request const& request)
{
    return forward([&](FY3::Engine& engine) {
        FY3::LockedProduct found;
        auto const error = request(engine, found);
        product = found ? HProduct(this, found->getUPID()) : HProduct();
        return error;
    });
}

template <typename Id, typename Handle, typename Request>
eError StaticCommunicator::collect(std::vector<Handle>& handles, eListMode mode, Request const& request)
{
    return m_connected ? collectFromEngine<Id>(handles, mode, request) : ERROR_NOT_CONNECTED;
}

/// Asks for a list of identifiers, and makes handles of them.
template <typename Id, typename Handle, typename Request>
eError StaticCommunicator::collectFromEngine(std::vector<Handle>& handles, eListMode mode, Request const& request)
{
    return callEngine([&](FY3::Engine& engine) {
        if (mode == eReplace) {
            handles.clear();
        }
        std::vector<Id> ids;
        if (auto const error = request(engine, ids)) {
            return error;
        }
        for (auto const& id : ids) {
            handles.emplace_back(this, id);
        }
        return ERROR_NO_ERROR;
    });
}

} // namespace QV::PA
