#pragma once

#include "productdb/common/ClientBase.h"

#include <future>
#include <memory>

namespace qv::cloud::client {

/// The product library's client for one scan, whose result it puts into its promise.
class IClientBaseWithPromise : public QV::PA::ClientBase
{
public:
    /// Its future has to be taken before the scan starts.
    virtual std::promise<QV::PA::eError>& getPromise() = 0;
};

class IScanHelperFactory
{
public:
    virtual ~IScanHelperFactory() = default;

    [[nodiscard]] virtual std::unique_ptr<IClientBaseWithPromise> makeProductInfoScan() const = 0;
    [[nodiscard]] virtual std::unique_ptr<IClientBaseWithPromise> makeProductScan() const = 0;
};

/// Makes clients that wait for the finished message of their kind of scan and ignore everything else.
class ScanHelperFactory final : public IScanHelperFactory
{
public:
    [[nodiscard]] std::unique_ptr<IClientBaseWithPromise> makeProductInfoScan() const override;
    [[nodiscard]] std::unique_ptr<IClientBaseWithPromise> makeProductScan() const override;
};

} // namespace qv::cloud::client
