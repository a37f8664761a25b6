#include "tests/sdk/CloudTest.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <iterator>

namespace qv::cloud::sdk {

namespace {

class ProductInfoDownload : public CloudTest
{
protected:
    auto download(std::string const& eTag = {})
    {
        return client.downloadProductInfo({DownloadRequest::withCompression, target, eTag});
    }

    test::TemporaryRoot root;
    std::string target = test::writeFile(root / "hints.xml", "the old copy").string();
};

TEST_F(ProductInfoDownload, WritesTheFileCompressedInTransitOnRequest)
{
    auto const document = cloud.catalogue().productInformationXml();

    auto const packed = download().get();
    EXPECT_EQ(test::readFile(target), document);
    EXPECT_THAT(packed, testing::FieldsAre(target, testing::Ne(""), "application/xml", testing::Lt(document.size()),
                                           document.size(), DownloadResponse::Status::Written));
    for (auto const* header : {"authorization", "content-type", "accept", "if-none-match"}) {
        EXPECT_FALSE(lastRequest().headers.contains(header)) << header;
    }
    EXPECT_THAT(lastRequest().headers,
                testing::Contains(testing::Pair("accept-encoding", "gzip;q=0.500, deflate;q=0.500, br;q=0.500")));

    auto const plain = client.downloadProductInfo({DownloadRequest::noCompression, target, {}}).get();
    EXPECT_EQ(plain.contentLength, document.size());
    EXPECT_EQ(test::readFile(target), document);
}

TEST_F(ProductInfoDownload, LeavesACurrentCopyAlone)
{
    auto const eTag = download().get().eTag;
    test::writeFile(target, "untouched");

    EXPECT_THAT(download(eTag).get(), testing::FieldsAre(target, "", "", 0U, 0U, DownloadResponse::Status::Unchanged));
    EXPECT_EQ(test::readFile(target), "untouched");

    cloud.catalogue().add({.name = "Newcomer"});
    EXPECT_NE(download(eTag).get().eTag, eTag);
    EXPECT_THAT(test::readFile(target), testing::HasSubstr("Newcomer"));
}

TEST_F(ProductInfoDownload, AFailedTransferLeavesTheOldCopy)
{
    for (int const status : {302, 401, 404, 503}) {
        cloud.faults().add({.times = 1, .status = status, .headers = {{"Location", "/elsewhere"}}});
        EXPECT_EQ(failureOf(download()), statusFailure(status));
    }
    for (auto const& fault :
         {standins::cloud::Fault{.cutAfterBytes = 100}, standins::cloud::Fault{.wrongBytes = true}}) {
        cloud.faults().add(fault);
        EXPECT_THAT(failureOf(download()), testing::StartsWith("download_error"));
        cloud.faults().clear();
    }
    EXPECT_EQ(test::readFile(target), "the old copy");
}

TEST_F(ProductInfoDownload, ReportsAFileThatCannotBeWritten)
{
    target = (root / "missing/hints.xml").string();
    EXPECT_EQ(failureOf(download()), apiFailure("download_error", "Could not open file: " + target));

    // The whole file arrives beside it, and then cannot take the place of a folder.
    target = (root / "folder").string();
    test::writeFile(root / "folder/kept", "kept");
    EXPECT_EQ(failureOf(download()), apiFailure("download_error", "Could not write to file: " + target));
    EXPECT_EQ(test::readFile(root / "folder/kept"), "kept");
    EXPECT_EQ(std::distance(boost::filesystem::directory_iterator{root.path()}, {}), 2) << "hints.xml and folder";
}

} // namespace

} // namespace qv::cloud::sdk
