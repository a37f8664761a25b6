/*
 * Wires the real download checks, models and refresh to a mocked cloud, a mocked product library
 * and fakes for the remaining parts. Requests for download information are only recorded when they
 * go out; a test answers them by calling answerRequests, or signIn, which also ends the scan and
 * signs in. Log messages are collected as they come, and the names map decides which products the
 * library knows.
 */
#pragma once

#include "client/common/LogModel.h"
#include "client/productstate/downloads/PALDownloadCheck.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/media/VolumeMonitor.h"
#include "client/productstate/owned/OwnedProductsModel.h"
#include "client/productstate/refresh/AvailableDownloadsConnector.h"
#include "client/productstate/refresh/GlobalRefresh.h"
#include "tests/client/productstate/media/Fakes.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/client/MockHalvexApiImpl.h"
#include "tests/support/qt/Events.h"
#include "tests/support/qt/Printers.h"

namespace qv::cloud::client {

/// The connector and the global refresh with the real checks, models and volume monitor, all on the test's thread.
class ProductStateFixture : public testing::Test
{
protected:
    using State = LogInModel::AuthenticationState;

    // Short enough for a test to wait out, yet not zero, so delayed steps still pass through the
    // event loop.
    static constexpr GlobalRefreshDelays delays{std::chrono::milliseconds{1}, std::chrono::milliseconds{1}};

    ProductStateFixture()
    {
        // Allows any number of requests and only notes their type. Nothing is answered here, so a
        // test can look at the state while requests are still open.
        EXPECT_CALL(cloud.calls, startProductDownloadInformationBulkRetrievalJson)
            .WillRepeatedly([this](sdk::ArtifactType type) { requests.push_back(type); });
        // Reads the map at the time of the call, so names added later in a test count at once. The
        // name is left untouched when the product is not found.
        ON_CALL(pal, getProductName).WillByDefault([this](commons::UPID const& upid, std::string& name) {
            if (!names.contains(upid)) {
                return QV::PA::ERROR_PRODUCT_NOT_FOUND;
            }
            name = names.at(upid);
            return QV::PA::ERROR_NO_ERROR;
        });
        QObject::connect(&log, &LogModel::logged, [this](LogMessage const& message) { messages.push_back(message); });
    }

    /// After a good scan, and with every request answered.
    void signIn()
    {
        scan.end();
        logIn.setAuthenticationState(State::authenticated);
        answerRequests();
    }

    void answerRequests()
    {
        // Empties the list before the first answer. An answer may set off new requests, which
        // would otherwise grow the vector during the loop; they are kept for the next call.
        for (auto const type : std::exchange(requests, {})) {
            Q_EMIT cloud.api.productDownloadInformationBulkRetrievalJsonResult(type, "{}");
        }
    }

    // The records below come before the mocks and the log whose callbacks write to them, so they
    // are destroyed after those.
    test::TemporaryRoot root;
    /// What the product library knows.
    std::map<commons::UPID, std::string> names;
    std::vector<sdk::ArtifactType> requests;
    std::vector<LogMessage> messages;

    test::MockedHalvexApi cloud;
    testing::NiceMock<MockEasyPAL> pal;
    FakeScan scan;
    ProductDownloadsModel downloads;
    OwnedProductsModel owned;
    PALDownloadCheck installedUpdates{pal, cloud.api, ProductDownload::Update, owned};
    PALDownloadCheck mediumUpdates{pal, cloud.api, ProductDownload::Update, owned};
    PALDownloadCheck fullProducts{pal, cloud.api, ProductDownload::FullProduct, owned};
    PALDownloadCheck players{pal, cloud.api, ProductDownload::Player, owned};
    FakeOwnedProductsCheck ownedCheck;
    FakeResourcesRetrieval resources;
    FakeRelevantProducts relevant;
    FakeProductInfoDownload productInfo;
    VolumeMonitor monitor;
    LogModel log;
    LogInModel logIn;
    // The refresh and the connector stand after everything they are given, so they are built last
    // and destroyed first.
    GlobalRefresh refresh{scan,       installedUpdates, mediumUpdates, fullProducts, players,
                          ownedCheck, resources,        relevant,      delays};
    AvailableDownloadsConnector connector{{cloud.api, pal, scan, downloads, installedUpdates, mediumUpdates,
                                           fullProducts, players, ownedCheck, owned, monitor, log, refresh, logIn,
                                           relevant, productInfo}};
};

} // namespace qv::cloud::client
