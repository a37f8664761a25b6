/*
 * Stands in for the product library, with each call mocked by GoogleMock. Most methods return an
 * `eError` and hand their result out through a reference argument, which `answer` fills. A test
 * sets such an action on the calls it cares about, and leaves the others to the defaults.
 */
#pragma once

#include "client/productlibrary/IEasyPAL.h"

#include <boost/filesystem/path.hpp>
#include <gmock/gmock.h>

#include <cstddef>

namespace qv::cloud::client {

/// For answers that the real library will not give on demand. A call without an action succeeds and fills nothing.
class MockEasyPAL : public IEasyPAL
{
public:
    // GoogleMock has no default for a returned reference, so without this a call with no action
    // would fail. The action keeps the empty set alive for as long as callers may refer to it.
    MockEasyPAL() { ON_CALL(*this, playersInBundle).WillByDefault(testing::ReturnRefOfCopy(std::set<UPID>{})); }

    // Without an action the vector stays as the caller passed it, so code under test sees its own
    // initial value.
    MOCK_METHOD(eError, expandProductBundle, (UPID const&, std::vector<UPID>&), (const, override));
    MOCK_METHOD(eError, getProductInfo, (UPID const&, ProductInfo&), (const, override));
    MOCK_METHOD(eError, getProductName, (UPID const&, std::string&), (const, override));
    // The overloads differ only in the type of the ID. An expectation has to name that type, as
    // with `testing::An<UPID const&>()`, because a bare `_` fits both.
    MOCK_METHOD(eError, getDisplayName, (SNPID const&, std::string&), (const, override));
    MOCK_METHOD(eError, getDisplayName, (UPID const&, std::string&), (const, override));
    MOCK_METHOD(eError, getUPID, (SNPID const&, UPID&), (const, override));
    MOCK_METHOD(eError, getSNPID, (UPID const&, SNPID&), (const, override));
    MOCK_METHOD(eError, isBundle, (UPID const&, bool&), (const, override));
    MOCK_METHOD(eError, isBundle, (SNPID const&, bool&), (const, override));
    // Both overloads take two arguments but return different types. `answer` suits this one, while
    // the one below needs a plain `Return(true)` or `Return(false)`.
    MOCK_METHOD(eError, isOemProduct, (UPID const&, bool&), (const, override));
    MOCK_METHOD(bool, isOemProduct, (std::string const&, std::string const&), (const, override));
    MOCK_METHOD(std::set<UPID> const&, playersInBundle, (UPID const&), (const, override));
    MOCK_METHOD(eError, getProductType, (UPID const&, QV::PA::eProductType&), (const, override));
    // These return the verdict itself, so without an action every product is unknown.
    MOCK_METHOD(bool, isKnownProduct, (UPID const&), (const, override));
    MOCK_METHOD(bool, isKnownProduct, (SNPID const&), (const, override));
    MOCK_METHOD(eError, getInternalName, (UPID const&, std::string&), (const, override));
    // The result is the third argument here, because the target comes before it: use `answer<2>`.
    MOCK_METHOD(eError, getBinaryName, (UPID const&, QV::PA::eTarget, std::string&), (const, override));
    MOCK_METHOD(eError, getInstalledVersion, (UPID const&, QV::PA::eTarget, commons::VersionNumber&),
                (const, override));
    MOCK_METHOD(eError, getCompany, (UPID const&, std::string&), (const, override));
    MOCK_METHOD(eError, getCompany, (SNPID const&, std::string&), (const, override));
    MOCK_METHOD(eError, getVendor, (UPID const&, std::string&), (const, override));
    MOCK_METHOD(eError, getWebsite, (UPID const&, std::string&), (const, override));
    MOCK_METHOD(eError, setContentDir, (UPID const&, boost::filesystem::path const&), (const, override));
    MOCK_METHOD(eError, setInstallDir, (UPID const&, QV::PA::eTarget, boost::filesystem::path const&),
                (const, override));
    MOCK_METHOD(eError, getRegistryKey, (UPID const&, std::string&), (const, override));
    MOCK_METHOD(eError, getContentDir, (UPID const&, std::string&), (const, override));
    MOCK_METHOD(eError, getInstallDir, (UPID const&, QV::PA::eTarget, std::string&), (const, override));
    // The only argument is the result, so this takes `answer<0>`.
    MOCK_METHOD(eError, getRelevantProducts, (std::vector<UPID>&), (const, override));
    MOCK_METHOD(eError, getMetalinkUrl, (commons::DownloadID const&, std::string&), (const, override));
    MOCK_METHOD(eError, setProxySettings, (std::string const&, unsigned int, bool), (const, override));
    MOCK_METHOD(eError, parseAndAddDownloadMetadata, (std::string const&), (const, override));
    // The number of arguments tells these two apart. The updates come out at index 1 here, and at
    // index 2 in the overload that takes the products.
    MOCK_METHOD(eError, getAvailableDownloads, (QV::PA::eDownloadType, std::vector<QV::PA::HUpdateInfo>&),
                (const, override));
    MOCK_METHOD(eError, getAvailableDownloads,
                (QV::PA::eDownloadType, std::vector<QV::PA::ProductWithVersion> const&,
                 std::vector<QV::PA::HUpdateInfo>&),
                (const, override));
    // The validity comes out at index 2, while the returned error says only whether the check
    // itself worked.
    MOCK_METHOD(eError, checkProductLocation, (UPID const&, std::string const&, QV::PA::eProductLocationValidity&),
                (const, override));
    MOCK_METHOD(eError, checkProductLocation, (SNPID const&, std::string const&, QV::PA::eProductLocationValidity&),
                (const, override));
    MOCK_METHOD(eError, addProduct, (SNPID const&, std::string const&), (const, override));
    MOCK_METHOD(eError, getProductSpecificValues, (UPID const&, ProductSpecificValues&), (const, override));
    MOCK_METHOD(eError, poweredBy, (UPID const&, std::string&), (const, override));
};

/// The library's way of answering: fills the argument at `index` and succeeds.
template <std::size_t index = 1, typename Value>
auto answer(Value value)
{
    // `DoAll` returns what its last action returns, so the `Return` has to stay at the end. For
    // example, `answer(std::string("Lumbra"))` on `getProductName` sets argument 1 to "Lumbra" and
    // reports no error.
    return testing::DoAll(testing::SetArgReferee<index>(value), testing::Return(QV::PA::ERROR_NO_ERROR));
}

} // namespace qv::cloud::client
