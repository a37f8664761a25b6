/*
 * Supplies clients that turn the product library's finished message into the value of a promise.
 * The template argument fixes which operation a client waits for; messages about other events or
 * operations leave the promise untouched.
 */
#include "client/productstate/scans/ScanHelperFactory.h"

namespace qv::cloud::client {

namespace {

template <QV::PA::eEngineOperation operation>
class ScanClient final : public IClientBaseWithPromise
{
public:
    void onPANotification(QV::PA::eNotification, QV::PA::NotificationData&) override {}

    void onPAOperationMsg(QV::PA::tMessageInfo const& info, QV::PA::eError error, QV::PA::OperationData const&) override
    {
        if (info.event != QV::PA::eEventFinished || info.operation != operation) {
            return;
        }

        // Whoever waits destroys this client as soon as there is a value, which may be before `set_value` returns.
        auto promise = std::move(m_promise);
        // A failed scan also arrives as a value, not as an exception. The member has given up its
        // state by now, so a client serves one scan and cannot be used again.
        promise.set_value(error);
    }

    std::promise<QV::PA::eError>& getPromise() override { return m_promise; }

private:
    std::promise<QV::PA::eError> m_promise;
};

using ProductInfoScan = ScanClient<QV::PA::eOperationProductInfoScan>;
using ProductScan = ScanClient<QV::PA::eOperationProductScan>;

} // namespace

std::unique_ptr<IClientBaseWithPromise> ScanHelperFactory::makeProductInfoScan() const
{
    return std::make_unique<ProductInfoScan>();
}

std::unique_ptr<IClientBaseWithPromise> ScanHelperFactory::makeProductScan() const
{
    return std::make_unique<ProductScan>();
}

} // namespace qv::cloud::client
