/*
 * Checks how the metadata the cloud sends for a download becomes the client's ProductDownloadInfo.
 * One test converts a whole entry and looks at the file picked from it; the other runs the four
 * enum mappings over the same range of wire numbers and compares the results as integers.
 */
#include "client/cloud/ProductDownloadInfo.h"

#include "libs/commons/CatalogueConstants.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using Metadata = sdk::ProductDownloadMetadata;
using File = ProductDownloadInfo::File;

TEST(ProductDownloadInfo, DescribesTheFirstFileOfTheWantedType)
{
    Metadata metadata;
    metadata.downloadId = commons::toDownloadID("00112233-4455-6677-8899-aabbccddeeff");
    metadata.osMin = "10.12";
    metadata.files = {{"notes.zip", Metadata::File::TargetDir::DownloadDir, 1, Metadata::File::Type::Zip, "/notes"},
                      {"first.iso", Metadata::File::TargetDir::InstallDir, 2, Metadata::File::Type::Iso, "/first"},
                      {"second.iso", Metadata::File::TargetDir::DownloadDir, 3, Metadata::File::Type::Iso, "/second"}};

    auto const info = toProductDownloadInfo(commons::s_clientUpid, Metadata::File::Type::Iso, metadata);
    EXPECT_EQ(info.upid, commons::s_clientUpid);
    EXPECT_EQ(info.downloadId, metadata.downloadId);
    // "10.12" has two parts and the third becomes 0; osMax was never set and gives a null version.
    EXPECT_EQ(info.minOsVersion, (commons::VersionNumber{10, 12, 0}));
    EXPECT_TRUE(isNull(info.maxOsVersion));
    EXPECT_EQ(info.file, (File{"first.iso", File::TargetDir::InstallDir, 2, File::Type::Iso, "/first"}));

    // With no installer among the files, the conversion throws instead of returning an info
    // without a file.
    EXPECT_THROW(toProductDownloadInfo({}, Metadata::File::Type::Installer, metadata), std::logic_error);
}

TEST(ProductDownloadInfo, TranslatesTheNumbersOfTheWire)
{
    auto const translated = []<typename From, typename To>(To (*map)(From)) {
        std::vector<int> numbers;
        for (int wire = 0; wire <= 8; ++wire) {
            numbers.push_back(static_cast<int>(map(static_cast<From>(wire))));
        }
        return numbers;
    };
    EXPECT_THAT(translated(mapDownloadType), testing::ElementsAre(0, 2, 0, 1, 0, 0, 0, 3, 0));
    EXPECT_THAT(translated(mapPlatform), testing::ElementsAre(0, 1, 2, 3, 0, 0, 0, 0, 0));
    EXPECT_THAT(translated(mapFileType), testing::ElementsAre(0, 0, 1, 2, 3, 0, 0, 0, 0));
    // Here wire 0 has a meaning: 0 to 3 become 1 to 4, and numbers from 4 on give 0.
    EXPECT_THAT(translated(mapTargetDir), testing::ElementsAre(1, 2, 3, 4, 0, 0, 0, 0, 0));
}

} // namespace
} // namespace qv::cloud::client
