#pragma once

#include "libs/commons/UPID.h"
#include "productdb/common/SNPID.h"
#include "productdb/engine/AccessGate.h"
#include "productdb/engine/LockedPointer.h"
#include "productdb/engine/operations/Operation.h"

#include <memory>
#include <string>
#include <thread>
#include <variant>

namespace QV::FY3 {

class ProductDB;
class ProductInfoDB;

/// What a `ProductScan` is to do.
struct tScanRequest
{
    PA::eEngineOperation kind = PA::eOperationCompleteScan;
    /// The POSIX path of a product-information file or of a folder of them; empty for the standard sources.
    std::string folder{};
    /// The null SNPID stands for all products.
    std::variant<PA::SNPID, qv::commons::UPID> target{};
    std::string registrySubKey{};
    bool scanResourcesAfterwards = false;
};

/// Loads product information, detects installed products or does both, on a thread of its own.
/// It keeps the product gate closed until its end is booked.
class ProductScan final : public Operation
{
public:
    ProductScan(EngineBase& engine, tScanRequest request, AccessGate::Hold gate,
                std::shared_ptr<ProductInfoDB> productInfoDB, PA::locked_pointer<ProductDB> const& productDB);
    ~ProductScan() override;

    void onRetired() override;

    [[nodiscard]] bool loadsInfos() const;
    [[nodiscard]] bool scansProducts() const;
    [[nodiscard]] bool scansResourcesAfterwards() const { return m_request.scanResourcesAfterwards; }

private:
    PA::eError startImpl() override;

    void run();
    [[nodiscard]] PA::eError perform();
    void performInfoScan();
    void loadInfosFromRequestedFolder();
    void loadInfosFromStandardSources();
    void performProductScan();

    tScanRequest const m_request;
    AccessGate::Hold m_gate;
    std::shared_ptr<ProductInfoDB> const m_productInfoDB;
    PA::locked_pointer<ProductDB> const& m_productDB;
    std::thread m_thread;
};

} // namespace QV::FY3
