#pragma once

#include "client/deployment/content/ContentInstallation.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {

/// For judging a folder as asked and for seeing which library is installed, without a product library.
class MockContentInstallation : public ContentInstallation
{
public:
    using Path = boost::filesystem::path;
    using Validity = QV::PA::eProductLocationValidity;

    MOCK_METHOD(Validity, libraryPathIsValid, (commons::UPID const&, Path const&), (const, override));
    MOCK_METHOD(Validity, libraryPathIsValid, (QV::PA::SNPID const&, Path const&), (const, override));
    MOCK_METHOD(void, installLibrary,
                (commons::UPID const&, QV::PA::SNPID const&, QString const&, std::shared_ptr<EventContext>),
                (override));
};

} // namespace qv::cloud::client
