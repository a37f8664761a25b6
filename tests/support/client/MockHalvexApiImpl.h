/*
 * Puts a mock behind a real `HalvexApi`, so that code under test uses the facade as usual. Calls
 * arrive at the mock, where a strict wrapper fails the test on any mocked call that was not
 * expected. Results travel the other way, as signals that the test emits on the facade.
 */
#pragma once

#include "client/cloud/api/HalvexApi.h"

#include <gmock/gmock.h>

#include <memory>

namespace qv::test {

class MockHalvexApiImpl : public cloud::client::HalvexApiImpl
{
public:
    using RequestType = cloud::sdk::ProductDownloadMetadataRequest::Type;

    // The calls named `start...` return nothing, so an expectation alone brings no answer to the
    // code under test.
    MOCK_METHOD(void, startAccountCreation, (cloud::client::AccountCreationData const&), (override));
    MOCK_METHOD(void, startLogIn, (QString const&, QString const&), (override));
    MOCK_METHOD(void, startAutoLogIn, (QString const&), (override));
    MOCK_METHOD(void, logOut, (), (override));
    MOCK_METHOD(void, startProductInfoDownload, (QString const&, QString const&), (override));
    MOCK_METHOD(void, startProductDownloadInformationRetrieval, (commons::UPID const&, RequestType), (override));
    MOCK_METHOD(void, startProductDownloadInformationRetrievalJson, (commons::UPID const&, RequestType), (override));
    MOCK_METHOD(void, startProductDownloadInformationBulkRetrievalJson, (cloud::sdk::ArtifactType), (override));
    MOCK_METHOD(void, startAllProductResourcesRetrieval, (), (override));
    MOCK_METHOD(void, startOwnedProductsRetrieval, (), (override));
    MOCK_METHOD(void, startChangelogRetrieval,
                (commons::UPID const&, commons::VersionNumber const&, commons::VersionNumber const&), (override));
    MOCK_METHOD(void, startFeatureTogglesRetrieval, (), (override));
    MOCK_METHOD(void, cancelAll, (), (override));
    // These two hand their result back directly, so a test gives it with a `Return` action and not
    // with a signal.
    MOCK_METHOD(cloud::client::MetalinkResult, getMetalink, (std::string const&, std::stop_token), (override));
    MOCK_METHOD(cloud::sdk::Session, getSession, (), (override));

    // Not mocked, so even the strict wrapper lets a request for several products pass unnoticed.
    void startProductDownloadInformationRetrieval(QVector<commons::UPID> const&, RequestType) override {}
    void setInterface(cloud::client::HalvexApi*) override {}
};

/// A facade that sends nothing: the test expects its `calls` and answers by emitting the signals of `api`.
struct MockedHalvexApi
{
    using Calls = testing::StrictMock<MockHalvexApiImpl>;

    // Has to be declared before `calls`, whose initializer reads it.
    cloud::client::HalvexApi api{std::make_unique<Calls>()};
    // The cast holds because `api` was just given a `Calls`, which it owns.
    Calls& calls = static_cast<Calls&>(api.implementation());
};

} // namespace qv::test
