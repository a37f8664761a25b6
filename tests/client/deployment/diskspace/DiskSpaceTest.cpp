/*
 * Tests whether downloads and installations fit on the volumes they go to, and what the user and
 * the tracking learn if they do not. The checker asks the calculator for the needs of work already
 * under way, adds the requested products, and assigns the sums to the volumes of the download,
 * application, content and temporary folders. Storage, product types, existing folders and the
 * FAT32 answer are faked, so free space can be set to the byte. An installation is charged with
 * one and a half times the file size, which explains the numbers in the tests.
 */
#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/deployment/diskspace/RealDiskSpaceChecker.h"
#include "client/deployment/diskspace/RealStorageInformation.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "tests/support/RootWithTemporaryFolder.h"
#include "tests/support/client/Downloads.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/qt/Printers.h"
#include "tests/support/qt/RichText.h"
#include "uret/application/tracking/EventContext.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using namespace testing;
using namespace QV::PA;
using commons::UPID;
using Sizes = DiskSpaceCalculator::RequiredSizes;

constexpr std::int64_t mebibyte = 1024 * 1024;

/// Has a volume at each root in `available`; everything else, such as the temporary folder, lies on "/".
struct FakeStorage final : StorageInformation
{
    // Throws if no path has been set, or if `available` was replaced and no longer has the current
    // root.
    std::uint64_t bytesAvailable() const override { return available.at(root); }
    void setPath(QString const& path) override
    {
        // Takes the path up to its first folder: "/apps/Velmora" gives "/apps", while a folder
        // without a volume of its own falls back to "/".
        auto const top = path.section('/', 0, 1);
        root = available.contains(top) ? top : "/";
    }
    bool isValid() const override { return true; }
    QString rootPath() const override { return root; }
    QString name() const override { return namePrefix + root; }

    QString namePrefix = "Disk ";
    std::map<QString, std::uint64_t> available{{"/", 0}, {"/apps", 0}, {"/content", 0}, {"/downloads", 0}};
    QString root;
};

class DiskSpace : public Test
{
protected:
    DiskSpace()
    {
        // Paths containing "missing" count as absent below, so the checker has to climb to
        // "/downloads" to find this folder's volume.
        configuration.setDownloadLocation(QUrl::fromLocalFile("/downloads/missing/too"));
        configuration.setAppLocation(QUrl::fromLocalFile("/apps/Velmora"));
        configuration.setContentLocation(QUrl::fromLocalFile("/content"));
        // Answers from `types`, which product() fills. An unknown type also returns an error, as
        // for a product that the library does not have.
        ON_CALL(pal, getProductType).WillByDefault([this](UPID const& upid, eProductType& type) {
            type = types[upid];
            return type == eProductTypeUnknown ? ERROR_PRODUCT_NOT_FOUND : ERROR_NO_ERROR;
        });
    }

    UPID product(eProductType type)
    {
        UPID const upid{commons::randomUuid().bytes};
        types[upid] = type;
        return upid;
    }

    // Takes the download by value, so the caller's copy keeps its size. Offering it to the model
    // comes first because the request only carries the identifier by which the checker finds it.
    DiskSpaceChecker::Request request(ProductDownload download, std::int64_t bytes)
    {
        download.setFileSize(bytes);
        test::offer(downloads, download);
        return {download.downloadId(),
                std::make_shared<EventContext>(EventContext{.installationId = generateInstallationID()})};
    }

    DiskSpaceChecker::Request request(eProductType type, std::int64_t bytes)
    {
        return request(test::cloudDownload(product(type), ProductDownload::FullProduct), bytes);
    }

    // Gives each volume 100'000 MiB, so that no volume is short unless a test changes it
    // afterwards.
    void makeRoom()
    {
        for (auto& [root, bytes] : storage.available) {
            bytes = 100'000 * mebibyte;
        }
    }

    /// With ordinary blanks for the no-break ones.
    static std::string plain(QString text) { return text.replace(QChar::Nbsp, ' ').toStdString(); }

    std::map<UPID, eProductType> types;
    bool isFAT32 = false;
    test::RootWithTemporaryFolder root;
    std::vector<RealDiskSpaceChecker::Event> events;
    FakeStorage storage;
    NiceMock<MockEasyPAL> pal;
    ProductDownloadsModel downloads;
    ProductInstallationsModel installations;
    Configuration configuration;
    DiskSpaceCalculator calculator{pal, downloads, installations};
    // Declared last, since its callbacks use the calculator, the FAT32 flag and the event list.
    // They read these members when called, so a test can change them between two checks.
    RealDiskSpaceChecker checker{storage,
                                 pal,
                                 downloads,
                                 configuration,
                                 [](QString const& path) { return !path.contains("missing"); },
                                 [this](bool preallocates) { return calculator.calculateRequiredSizes(preallocates); },
                                 [](QUrl const&) { return false; },
                                 [this](QUrl const&) { return isFAT32; },
                                 [this](auto event) { events.push_back(event); }};
};

TEST_F(DiskSpace, NamesEveryShortVolumeInTheOrderOfTheirRoots)
{
    // Almost nothing is free, and each volume has a different amount, so a mix-up of volumes would
    // change the missing bytes.
    storage.available = {{"/", 1}, {"/apps", 2}, {"/content", 3}, {"/downloads", 4}};

    auto const result = checker.canInstallProducts(
        {request(eProductTypeDriver, 100), request(eProductTypeContent, 201), request(eProductTypePlugin, 10)});

    EXPECT_FALSE(result.fits);
    // The downloads add up to 100 + 201 + 10 = 311. Driver and plugin take 150 + 15 = 165 in the
    // application folder, the content 301 (301.5 rounded down) in its own. The temporary folder on
    // "/" needs room for the largest installation only, 301 and not 466. Subtracting the free
    // bytes gives the amounts to free, for instance 301 - 1 = 300.
    EXPECT_THAT(
        plain(result.message),
        StartsWith("You do not have enough free drive space to install the product(s):"
                   "<br/>• 301 Bytes required on \"Disk /\": <b>please free an additional 300 Bytes</b>"
                   "<br/>• 165 Bytes required on \"Disk /apps\": <b>please free an additional 163 Bytes</b>"
                   "<br/>• 301 Bytes required on \"Disk /content\": <b>please free an additional 298 Bytes</b>"
                   "<br/>• 311 Bytes required on \"Disk /downloads\": <b>please free an additional 307 Bytes</b>"
                   "<br/><br/>A sizeable portion"));
    // There is one event for each request, and its reason leaves out the names of the volumes.
    EXPECT_THAT(events, AllOf(SizeIs(3), Each(FieldsAre(_, _, Optional(Not(HasSubstr("Disk /"))), false, _))));
}

TEST_F(DiskSpace, NamesAVolumeAsItStands)
{
    // Whoever formatted the drive chose its name.
    storage.namePrefix = R"(<img src="http://attacker.example/x.png"> & )";

    auto const result = checker.canInstallProducts({request(eProductTypeContent, 100)});

    EXPECT_FALSE(result.fits);
    // The name has to appear literally once the message is displayed, so its markup must be
    // escaped in the rich text.
    EXPECT_THAT(plain(test::asRead(result.message)),
                HasSubstr(R"(required on "<img src="http://attacker.example/x.png"> & /content": please free)"));
}

TEST_F(DiskSpace, FoldersOnOneVolumeShareItsSpaceToTheByte)
{
    auto const drums = request(eProductTypeContent, 2 * mebibyte);

    // With "/" as the only volume, 2 MiB of download, 3 MiB of installation and 3 MiB in the
    // temporary folder add up to exactly 8 MiB.
    storage.available = {{"/", 8 * mebibyte}};
    auto const enough = checker.canInstallProducts({drums});
    storage.available = {{"/", 8 * mebibyte - 1}};
    auto const oneShort = checker.canInstallProducts({drums});

    EXPECT_THAT(enough, FieldsAre(true, QString()));
    EXPECT_FALSE(oneShort.fits);
    ASSERT_THAT(events, SizeIs(2));
    // The event counts 2 for the download and 3 for the installation, in MiB. The share of the
    // temporary folder is not part of it.
    EXPECT_THAT(events[0], FieldsAre(2, 3, std::nullopt, true, drums.eventContext->installationId));
    EXPECT_EQ(plain(QString::fromStdString(events[1].failure_reason.value_or(""))),
              "You do not have enough free drive space to install the product(s):"
              "• 8 MB required: please free an additional 1 Bytes");
}

TEST_F(DiskSpace, WorkInProgressCountsEvenWithoutARequest)
{
    makeRoom();
    // One byte less than the download of 1000 bytes, so the answer depends on whether that
    // download is counted.
    storage.available["/downloads"] = 999;
    auto const running = request(eProductTypeApplication, 1000);
    EXPECT_TRUE(checker.canInstallProducts({}).fits);

    // A download that is merely offered costs nothing; once queued, it does. Without a request
    // there is no event, even if the check fails.
    downloads.setDownloadState(running.downloadId, ProductDownload::Queued);

    EXPECT_FALSE(checker.canInstallProducts({}).fits);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(DiskSpace, ChargesTheRetryOfAFailedDownloadOnceWhateverItsType)
{
    // On one volume: the download, its installation, and the installation again in the temporary folder.
    constexpr std::uint64_t needed = 1000 + 1500 + 1500;
    constexpr auto typeWithoutName = static_cast<eProductType>(64);
    for (auto const kind : {ProductDownload::FullProduct, ProductDownload::Update}) {
        for (auto const type :
             {eProductTypeApplication, eProductTypeContent, eProductTypeDriver, eProductTypeBundle, typeWithoutName}) {
            SCOPED_TRACE(Message() << "kind " << kind << ", type " << type);
            // Downloads of earlier rounds would still be in the model as failed and would be
            // charged as work in progress.
            downloads.resetModel();
            auto const retry = request(test::cloudDownload(product(type), kind), 1000);
            downloads.setDownloadState(retry.downloadId, ProductDownload::Failed);

            // 2500 bytes cover the download and one installation but not the temporary folder;
            // 3999 are one short.
            for (auto const available : {std::uint64_t{2500}, needed - 1}) {
                storage.available = {{"/", available}};
                EXPECT_FALSE(checker.canInstallProducts({retry}).fits) << available << " bytes free";
            }
            storage.available = {{"/", needed}};
            // A failed download is both requested and counted by the calculator as unfinished
            // work. That exactly 4000 bytes suffice shows that it is charged in one place only.
            EXPECT_TRUE(checker.canInstallProducts({retry}).fits);
        }
    }
}

TEST_F(DiskSpace, ChargesNoDownloadForAPausedProductAndOnlyTheUpdateForOneOnAMedium)
{
    makeRoom();
    auto const paused = request(eProductTypeContent, 10 * mebibyte);
    downloads.setDownloadState(paused.downloadId, ProductDownload::Paused);
    auto const onMedium = request(test::mediumDownload(product(eProductTypeContent)), 20 * mebibyte);
    // This product comes from a medium, but a newer update exists as a cloud download for the same
    // product and version.
    auto const outdated = test::mediumDownload(product(eProductTypeContent));
    // Called only to offer the update to the model; the returned request is not needed.
    request(test::cloudDownload(outdated.upid(), ProductDownload::Update, outdated.version()), 7 * mebibyte);

    EXPECT_TRUE(checker.canInstallProducts({paused, onMedium, request(outdated, 30 * mebibyte)}).fits);

    // Paused: no download, 10 * 1.5 = 15 to install. On a medium: 20 * 1.5 = 30. With the update:
    // 7 to download and 30 * 1.5 = 45 to install, with nothing added for installing the update.
    EXPECT_THAT(events, ElementsAre(FieldsAre(0, 15, _, _, _), FieldsAre(0, 30, _, _, _), FieldsAre(7, 45, _, _, _)));
}

TEST_F(DiskSpace, FAT32TakesNoFileOfFourGibibytes)
{
    makeRoom();
    // 4096 MiB are 4'294'967'296 bytes. A file on FAT32 can have at most one byte less.
    auto const largest = request(eProductTypeContent, 4096 * mebibyte - 1);
    auto const tooLarge = request(eProductTypeContent, 4096 * mebibyte);
    // Without FAT32 the same file passes, so the later refusal is due to the file system and not
    // to the space.
    EXPECT_TRUE(checker.canInstallProducts({tooLarge}).fits);
    isFAT32 = true;
    EXPECT_TRUE(checker.canInstallProducts({largest}).fits);
    events.clear();

    // One file that is too large refuses the whole selection. The three requests name two
    // downloads, and two events result.
    auto const result = checker.canInstallProducts({largest, tooLarge, largest});

    EXPECT_FALSE(result.fits);
    EXPECT_THAT(plain(result.message), StartsWith("Your download location uses the FAT32 file system."));
    EXPECT_THAT(events, AllOf(SizeIs(2), Each(FieldsAre(_, _, plain(result.message), false, _))));
}

TEST_F(DiskSpace, RefusesAnUnknownProductOrAFolderWithoutAnyAncestor)
{
    makeRoom();
    auto const known = request(eProductTypeContent, 1);
    auto const noProduct = "Could not retrieve product's information. ";

    EXPECT_THAT(checker.canInstallProducts({known, request(eProductTypeUnknown, 1)}), FieldsAre(false, noProduct));
    // Neither this folder nor its parent exists, which leaves only "/". The checker refuses
    // instead of measuring that volume.
    configuration.setContentLocation(QUrl::fromLocalFile("/missing/content"));
    EXPECT_THAT(checker.canInstallProducts({known}),
                FieldsAre(false, "Could not retrieve download and install volume information. "));

    // Only the first refusal is tracked, and only for the product that is known.
    EXPECT_THAT(events, ElementsAre(FieldsAre(_, _, noProduct, false, known.eventContext->installationId)));
}

TEST_F(DiskSpace, WhatADownloadStillNeedsFollowsFromItsState)
{
    using Status = ProductInstallation::Status;
    struct Case
    {
        ProductDownload::eState state;
        Status installation;
        eProductType type;
        bool preallocates;
        // In order: bytes for the download, for the application folder and for the content folder.
        Sizes expected;
    };
    // 1000 is the whole file, 400 what remains of it, and 1500 the installation. Queued and failed
    // downloads need the whole file, active ones the rest, a paused one that preallocates nothing
    // more. Once complete, only an installation that is active still needs space.
    constexpr std::array cases{
        Case{ProductDownload::Idle, Status::Failed, eProductTypeApplication, false, {0, 0, 0}},
        Case{ProductDownload::Queued, Status::None, eProductTypeApplication, true, {1000, 1500, 0}},
        Case{ProductDownload::Failed, Status::None, eProductTypeContent, false, {1000, 0, 1500}},
        Case{ProductDownload::Active, Status::None, eProductTypePlugin, false, {400, 1500, 0}},
        Case{ProductDownload::Problem, Status::None, eProductTypeDriver, false, {400, 0, 0}},
        Case{ProductDownload::Paused, Status::None, eProductTypeUtility, true, {0, 1500, 0}},
        Case{ProductDownload::Complete, Status::None, eProductTypeContent, false, {0, 0, 0}},
        Case{ProductDownload::Complete, Status::Active, eProductTypeContent, false, {0, 0, 1500}},
        Case{ProductDownload::Complete, Status::Failed, eProductTypeUnknown, false, {0, 0, 0}},
        Case{ProductDownload::Complete, Status::Success, eProductTypeContent, false, {0, 0, 0}},
    };
    // An update is expected to need the same as a full product.
    for (auto const kind : {ProductDownload::FullProduct, ProductDownload::Update}) {
        for (auto const& row : cases) {
            // The reference makes this subtraction yield the row's index, which names the failing
            // case.
            SCOPED_TRACE(Message() << "kind " << kind << ", row " << &row - cases.data());
            downloads.resetModel();
            auto download = test::cloudDownload(product(row.type), kind);
            download.setState(row.state);
            // Set for each row, so those that expect 1000 or 0 show that the remainder is ignored
            // there.
            download.setRemainingBytes(400);
            test::offer(downloads, download);
            installations.set(download.upid(), {.status = row.installation});

            EXPECT_EQ(calculator.calculateRequiredSizes(row.preallocates), row.expected);
        }
    }
}

TEST(RealStorageInformation, DescribesTheVolumeOfAFolder)
{
    test::RootWithTemporaryFolder const root;
    RealStorageInformation storage;

    storage.setPath(toQString(root.path()));

    EXPECT_TRUE(storage.isValid());
    // The temporary folder may be reached through links, so its canonical path is compared with
    // the root of the volume.
    EXPECT_TRUE(toQString(canonical(root.path())).startsWith(storage.rootPath()));
    // Free space changes while the test runs, so only its limits are checked.
    EXPECT_THAT(storage.bytesAvailable(), AllOf(Gt(0U), Le(space(root.path()).capacity)));
    EXPECT_NE(storage.name(), QString());
}

} // namespace
} // namespace qv::cloud::client
