#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"
#include "tests/support/cloud/StrictCloud.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <future>

#include <sys/wait.h>

namespace standins::cloud {

namespace {

namespace sdk = qv::cloud::sdk;
using testing::HasSubstr;

class StandInCloud : public testing::Test
{
protected:
    /// Lets the real download tool fetch the artifact by its metalink, and returns the tool's exit code.
    int downloadWithAria2()
    {
        auto const metalink = cloud.client().getMetalinkFile(artifact.url, session).get();
        qv::test::writeFile(root / "file.meta4", metalink);
        // The metalink was written to the fixture's root, so the tool must start there to find it.
        // Ignoring the user's configuration and trying only once make the exit code depend on this
        // one transfer.
        auto const* const command = R"(cd "$PORTAVO_ROOT" && aria2c --no-conf --quiet --max-tries=1 file.meta4)";
        // std::system returns a wait status, from which the exit code has to be extracted.
        return WEXITSTATUS(std::system(command));
    }

    /// Fetches the artifact on another thread and counts what has arrived.
    std::future<std::string> startFetching(std::atomic<std::size_t>& received)
    {
        // The thread writes to the caller's counter, which must outlive the future. Declaring the
        // counter first is enough, since a future from std::async waits for its thread when it is
        // destroyed.
        return std::async(std::launch::async, [this, &received] {
            std::string body;
            // A stalled transfer has to survive until the test clears the fault, so the client
            // must not give up before the tests' own deadline.
            http.set_read_timeout(qv::test::deadline);
            http.Get(filePath, [&](char const* data, std::size_t length) {
                received = body.append(data, length).size();
                return true;
            });
            // A cut transfer also returns what has arrived. The outcome of the request is not
            // reported, so callers judge by the length or the bytes.
            return body;
        });
    }

    qv::test::TemporaryRoot root;
    qv::test::StrictCloud cloud;
    // Members are initialised in this order: the session and the HTTP client need the cloud, the
    // artifact needs the product, and the path and the package need the artifact.
    sdk::Session session = cloud.demoSession();
    httplib::Client http{cloud.url()};

    catalogue::Product const product = cloud.catalogue().add({.name = "Über <Kit>", .payloadBytes = 600'000});
    catalogue::Artifact const artifact = cloud.catalogue().artifacts(product.upid).at(0);
    std::string const filePath = "/files/" + toString(artifact.id);
    std::string const package = qv::test::readFile(cloud.catalogue().packageFile(artifact.id).path);
};

TEST_F(StandInCloud, AMetalinkLeadsAria2ToThePackage)
{
    ASSERT_EQ(downloadWithAria2(), 0);
    // Comparing inside EXPECT_TRUE keeps hundreds of kilobytes of binary data out of a failure
    // message.
    EXPECT_TRUE(qv::test::readFile(root / artifact.fileName) == package);
}

TEST_F(StandInCloud, AMetalinksDigestExposesWrongBytes)
{
    // The code by which aria2 reports a checksum mismatch. Expecting just this one tells wrong
    // bytes from a transfer that failed for another reason.
    constexpr int checksumFailed = 32;
    cloud.faults().add({.path = "/files/", .wrongBytes = true});

    EXPECT_EQ(downloadWithAria2(), checksumFailed);
}

TEST_F(StandInCloud, ServesARangeThatLiesInsideTheFile)
{
    auto const size = std::to_string(package.size());
    auto const get = [this](std::string const& range) {
        return http.Get(filePath, {{"Range", "bytes=" + range}}).value();
    };

    // Both ends of a range count, so 10-19 means ten bytes starting at offset 10.
    EXPECT_EQ(get("10-19").body, package.substr(10, 10));
    EXPECT_EQ(get("10-19").get_header_value("Content-Range"), "bytes 10-19/" + size);
    EXPECT_EQ(get("1000-").status, 206);
    EXPECT_TRUE(get("1000-").body == package.substr(1000));
    // The last byte lies at size - 1, so this range starts just past the end and cannot be
    // satisfied.
    EXPECT_EQ(get(size + "-").status, 416);

    cloud.faults().add({.status = 503});
    // A fault goes before the range, so the request that gave 206 above now gives 503.
    EXPECT_EQ(get("1000-").status, 503);
}

TEST_F(StandInCloud, CutsATransferAsOftenAsItWasTold)
{
    // One use is allowed, so the first transfer ends after 300'001 bytes and the second arrives
    // whole.
    cloud.faults().add({.path = "/files/", .times = 1, .cutAfterBytes = 300'001});
    std::atomic<std::size_t> received = 0;

    EXPECT_EQ(startFetching(received).get().size(), 300'001U);
    EXPECT_TRUE(startFetching(received).get() == package);
}

TEST_F(StandInCloud, ASlowTransferRunsToItsEndWhenTheFaultsAreCleared)
{
    // The first fault stops entirely after 100 bytes. At the second one's 2000 bytes per second, a
    // payload of 600'000 bytes would take 300 seconds, so clearing must lift the limit for a
    // transfer already under way.
    for (auto const& fault : {Fault{.stallAfterBytes = 100}, Fault{.bytesPerSecond = 2000}}) {
        cloud.faults().add(fault);
        std::atomic<std::size_t> received = 0;
        auto body = startFetching(received);

        EXPECT_TRUE(qv::test::waitUntil([&] { return received >= 100; }));
        // Shows that the transfer is still incomplete when the faults are cleared. Otherwise the
        // comparison below would prove nothing about clearing them.
        EXPECT_LT(received, package.size());
        cloud.faults().clear();
        EXPECT_TRUE(body.get() == package);
    }
}

TEST_F(StandInCloud, ServesThePicturesThatItsResourcesName)
{
    auto const resources = cloud.client().retrieveAllResources().get();
    int pictures = 0;
    for (auto const& resource : resources.at(product.upid)) {
        // Not every resource is a picture. Those that are begin with the cloud's own address,
        // which is cut off because the HTTP client already knows it.
        if (resource.value.starts_with(cloud.url())) {
            EXPECT_THAT(http.Get(resource.value.substr(cloud.url().size()))->body, testing::StartsWith("\x89PNG"));
            ++pictures;
        }
    }
    // Without this, the test would pass even if no resource named a picture.
    EXPECT_GT(pictures, 0);
}

TEST_F(StandInCloud, OffersAnAccountOnlyWhatItOwns)
{
    auto const client = cloud.client();
    cloud.accounts().setLicences(demoEmail, {});

    EXPECT_THAT(client.retrieveProductDownloadMetadataInBulk(sdk::ArtifactType::FullProducts, session).get(),
                AllOf(HasSubstr("player_type"), Not(HasSubstr("new_product_type"))));
    // The address is known from the fixture, so hiding the product from the list is not enough:
    // the metalink itself must be refused too.
    EXPECT_THROW(client.getMetalinkFile(artifact.url, session).get(), sdk::ApiException);
}

TEST_F(StandInCloud, RecordsWhatNoSoundClientSends)
{
    httplib::Headers const sound{{"Authorization", "Bearer " + cloud.appToken()},
                                 {"Accept", "application/x-protobuf"},
                                 {"Accept-Language", "en"},
                                 {"Content-Type", "application/x-protobuf"}};
    // Expects exactly one violation for each request and clears it, so that the next request is
    // counted from zero.
    auto const expectViolation = [this](httplib::Result const& result, int status) {
        EXPECT_EQ(result->status, status);
        EXPECT_EQ(cloud.log().violations().size(), 1U);
        cloud.log().clearViolations();
    };
    // Shows that the complete headers are accepted, so each refusal below comes from the one thing
    // that was changed.
    ASSERT_EQ(http.Get("/v1/resources/", sound)->status, 200);

    expectViolation(http.Get("/v1/resources", sound), 404);
    expectViolation(http.Get("/v1/download/me/updates?platform=pc", sound), 404);
    expectViolation(http.Get("/static/phints", sound), 400);
    // In protobuf, a lone 0xff byte announces a further byte that never comes, so the body cannot
    // be parsed.
    expectViolation(http.Post("/v1/users", sound, "\xff", ""), 400);
    for (auto const& [name, value] : sound) {
        SCOPED_TRACE(name);
        auto headers = sound;
        headers.erase(name);
        expectViolation(http.Get("/v1/resources/", headers), name == "Accept" ? 406 : 400);
    }

    EXPECT_THROW(sdk::Client("wrong", cloud.clientConfiguration()).retrieveAllResources().get(), sdk::ApiException);
    EXPECT_THAT(cloud.log().violations(), testing::ElementsAre(HasSubstr("application token")));
    cloud.log().clearViolations();
}

TEST(StandInAccounts, AnAccessTokenExpiresByItself)
{
    qv::test::TemporaryRoot const root;
    Accounts accounts{root / "accounts.json", std::chrono::seconds{1}};
    auto const tokens = accounts.issueTokens(demoEmail);

    // Nothing expires the token by command here; its lifetime of one second has to run out. The
    // refresh token must outlast it, or no session could recover.
    EXPECT_TRUE(qv::test::waitUntil([&] { return !accounts.ownerOfAccessToken(tokens.access); }));
    EXPECT_EQ(accounts.ownerOfRefreshToken(tokens.refresh), demoEmail);
}

} // namespace

} // namespace standins::cloud
