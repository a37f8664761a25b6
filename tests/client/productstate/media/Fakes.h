#pragma once

#include "client/cloud/selfupdate/SelfUpdateCheck.h"
#include "client/productstate/installed/InstalledProductsScan.h"
#include "client/productstate/owned/OwnedProductsCheck.h"
#include "client/productstate/productinfo/ProductInfoDownload.h"
#include "client/productstate/products/ProductResourcesRetrieval.h"
#include "client/productstate/relevant/RelevantProductsModel.h"

// Services that count what they are asked and end only when the test says so.
namespace qv::cloud::client {

struct FakeScan final : InstalledProductsScan
{
    QVector<InstalledProductsScanProduct> products() const override { return installed; }
    void refresh(commons::UPID const&) override { refresh(); }
    bool refreshing() const override { return busy; }
    Status status() const override { return outcome; }

    void refresh() override
    {
        ++refreshes;
        Q_EMIT refreshingChanged(busy = true);
    }

    void end(Status status = Status::Succeeded)
    {
        busy = false;
        Q_EMIT finished(outcome = status);
        Q_EMIT refreshingChanged(false);
    }

    QVector<InstalledProductsScanProduct> installed;
    Status outcome = Status::None;
    bool busy = false;
    int refreshes = 0;
};

struct FakeOwnedProductsCheck final : OwnedProductsCheck
{
    void setEnabled(bool value) override { enabled = value; }
    void refresh() override { refreshes += enabled ? 1 : 0; }
    void reset() override { ++resets; }
    bool refreshing() const override { return busy; }
    QSet<commons::UPID> ownedProducts() const override { return {}; }
    QVector<commons::UPID> ownedBundles() const override { return {}; }

    void setBusy(bool value) { Q_EMIT refreshingChanged(busy = value); }

    bool enabled = false;
    bool busy = false;
    int refreshes = 0;
    int resets = 0;
};

struct FakeResourcesRetrieval final : ProductResourcesRetrieval
{
    void start() override { ++starts; }
    bool refreshing() const override { return busy; }

    void setBusy(bool value) { Q_EMIT refreshingChanged(busy = value); }

    bool busy = false;
    int starts = 0;
};

struct FakeRelevantProducts final : RelevantProductsModel
{
    QVector<RelevantProduct> relevantProductsForNotInstalled() override { return {}; }
    QVector<RelevantProduct> relevantProductsForAvailableUpdates() override { return {}; }
    QVector<commons::UPID> relevantPartnerProducts(QVector<commons::UPID> const&) override { return {}; }
    void reset() override { ++resets; }

    int resets = 0;
};

struct FakeProductInfoDownload final : ProductInfoDownload
{
    void startTimer() override { ++starts; }

    int starts = 0;
};

struct FakeSelfUpdateCheck final : SelfUpdateCheck
{
    Status status() const override { return Status::UpToDate; }
    QString errorMessage() const override { return {}; }
    void start() override { Q_EMIT upToDate(); }
};

} // namespace qv::cloud::client
