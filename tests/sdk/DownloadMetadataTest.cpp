#include "halvex/api/download/proto/update.pb.h"
#include "libs/commons/CatalogueConstants.h"
#include "tests/sdk/CloudTest.h"

#include <chrono>

namespace qv::cloud::sdk {

namespace {

using namespace std::chrono;
using commons::VersionNumber;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Metadata = ProductDownloadMetadata;
using RequestType = ProductDownloadMetadataRequest::Type;

std::string const requiredFields =
    R"(update_id: "ffeeddccbbaa99887766554433221100" upid: "00112233445566778899AABBCCDDEEFF"
    title: "Lumbra" version: "6.3.2.7" platform: all_platform release_date: "2020-03-01 10:00:00" type: player_type)";

class DownloadMetadata : public CloudTest
{
protected:
    /// Asks for updates and gets one artifact: a complete one with `fields` added or replaced.
    auto receiveArtifact(std::string const& fields)
    {
        using api::download::Artifact;
        using Reply = api::download::update::ServerToClient;
        Reply reply;
        EXPECT_TRUE(reply.ParsePartialFromString(wire<Reply>(okHead)));
        auto& artifact = *reply.mutable_response_body()->add_artifacts();
        EXPECT_TRUE(artifact.ParsePartialFromString(wire<Artifact>(requiredFields) + wire<Artifact>(fields)));
        answerWith(reply.SerializePartialAsString());
        return client.retrieveProductDownloadMetadata({RequestType::Update, someUpid}, session);
    }

    commons::UPID const lumbra = cloud.catalogue().productNamed("Lumbra").upid;
    commons::UPID const player = commons::s_alwaysOwnedPlayerUpid;
};

TEST_F(DownloadMetadata, EachTypeHasItsOwnArtifacts)
{
    auto const retrieve = [this](RequestType type, commons::UPID const& upid) {
        return client.retrieveProductDownloadMetadata({type, upid}, session).get();
    };

    EXPECT_EQ(retrieve(RequestType::FullProduct, lumbra).at(0).type, Metadata::Type::NewProduct);
    EXPECT_EQ(retrieve(RequestType::Update, lumbra).at(0).version, cloud.catalogue().artifacts(lumbra).back().version);
    EXPECT_EQ(retrieve(RequestType::Player, player).at(0).type, Metadata::Type::Player);
    EXPECT_THAT(retrieve(RequestType::Player, lumbra), testing::IsEmpty());
}

TEST_F(DownloadMetadata, ARequestWithoutATypeIsRefusedAtOnce)
{
    EXPECT_THROW(client.retrieveProductDownloadMetadata({}, session), std::invalid_argument);
    EXPECT_THROW(client.retrieveProductDownloadMetadataAsJson({RequestType{4}, lumbra}, session),
                 std::invalid_argument);
}

TEST_F(DownloadMetadata, ConvertsEveryField)
{
    auto const record =
        receiveArtifact(R"(priority: optional_priority info: "i" language: jp_language variant: player_variant
        os_min: "10.12" os_max: "10.15" status: test_status auth_required: true head_version: true
        requirements { upid: "00112233445566778899aabbccddeeff" min_version: "1.2" max_version: "3" modifier: negate_modifier activation: full_variant }
        requirements { upid: "00000000000000000000000000000000" activation: player_variant }
        requirements { upid: "00000000000000000000000000000000" activation: any_variant }
        dependencies { upid: "00112233445566778899aabbccddeeff" min_version: "4.5.6" }
        files { target_file: "a.dmg" target_dir: common_files_product filesize: 5000000000 type: downloader_type url: "/m/a" })")
            .get()
            .at(0);

    EXPECT_EQ(toString(record.downloadId), "ffeeddcc-bbaa-9988-7766-554433221100");
    EXPECT_EQ(std::tie(record.upid, record.title, record.info, record.osMin, record.osMax),
              std::tuple(someUpid, "Lumbra", "i", "10.12", "10.15"));
    EXPECT_EQ(toString(record.version, 4), "6.3.2.7");
    EXPECT_EQ(record.releaseDate, sys_days{2020y / March / 1} + 10h);
    EXPECT_EQ(std::tie(record.platform, record.type, record.priority, record.language, record.variant, record.status),
              std::tuple(Metadata::Platform::All, Metadata::Type::Player, Metadata::Priority::Optional,
                         Metadata::Language::Jp, Metadata::Variant::Player, Metadata::Status::Test));
    EXPECT_TRUE(record.authRequired && record.headVersion);

    using Modifier = Metadata::Requirement::Modifier;
    using Activation = Metadata::Requirement::Activation;
    using testing::FieldsAre;
    EXPECT_THAT(
        record.requirements,
        ElementsAre(FieldsAre(someUpid, VersionNumber{1, 2}, VersionNumber{3}, Modifier::Negate, Activation::Full),
                    FieldsAre(commons::UPID{}, VersionNumber{}, VersionNumber{}, Modifier::None, Activation::Player),
                    FieldsAre(commons::UPID{}, VersionNumber{}, VersionNumber{}, Modifier::None, Activation::None)));
    EXPECT_THAT(record.dependencies, ElementsAre(FieldsAre(someUpid, VersionNumber{4, 5, 6})));
    EXPECT_THAT(record.files, ElementsAre(FieldsAre("a.dmg", Metadata::File::TargetDir::CommonFilesProduct,
                                                    5'000'000'000U, Metadata::File::Type::Downloader, "/m/a")));
}

TEST_F(DownloadMetadata, ToleratesWhatItDoesNotKnow)
{
    auto const record =
        receiveArtifact("platform: linux_x86_64_platform release_date: '2020-01-02 03:04:05Z'").get().at(0);
    EXPECT_EQ(record.platform, Metadata::Platform::Undefined);
    EXPECT_EQ(record.releaseDate, sys_days{2020y / January / 2} + 3h + 4min + 5s);
    EXPECT_FALSE(record.authRequired);

    EXPECT_GT(receiveArtifact("release_date: '9999-12-31 00:00:00'").get().at(0).releaseDate, sys_days{2200y / 1 / 1});
}

TEST_F(DownloadMetadata, OneBadArtifactFailsTheCall)
{
    auto const badDate = failure(Exception::Type::GeneralClientError, "Could not parse date");
    auto const badId = failure(Exception::Type::GeneralClientError,
                               "input string cannot be interpreted as UUID (must contain exactly 32 hex digits)");

    for (auto const& [fields, expected] : std::vector<std::pair<std::string, std::string>>{
             {"release_date: '2020-01-02'", badDate},
             {"release_date: '2020-01-02 03:04'", badDate},
             {"release_date: '2020-01-02T03:04:05'", badDate},
             {"release_date: '2020-13-02 03:04:05'", badDate},
             {"update_id: '1'", badId},
             {"dependencies { upid: '' min_version: '1' }", badId},
             {"files { target_file: 'without the rest' }", unreadableFailure},
         }) {
        EXPECT_EQ(failureOf(receiveArtifact(fields)), expected) << fields;
    }
}

TEST_F(DownloadMetadata, ComesAsJsonForOneProductOrForAll)
{
    auto const one = client.retrieveProductDownloadMetadataAsJson({RequestType::Update, lumbra}, session).get();
    auto const full = client.retrieveProductDownloadMetadataInBulk(ArtifactType::FullProducts, session).get();
    auto const updates = client.retrieveProductDownloadMetadataInBulk(ArtifactType::Updates, session).get();

    EXPECT_EQ(one, standins::catalogue::toDownloadJson({cloud.catalogue().artifacts(lumbra).back()}));
    EXPECT_THAT(full, AllOf(HasSubstr("new_product_type"), HasSubstr("player_type"), Not(HasSubstr("update_type"))));
    EXPECT_THAT(updates, AllOf(HasSubstr("update_type"), Not(HasSubstr("new_product_type"))));
}

TEST_F(DownloadMetadata, TextsAreHandedOnByteForByte)
{
    for (auto const& body : {std::string{}, std::string{" not\0 \xff JSON\n", 13}}) {
        answerWith(body);
        EXPECT_EQ(client.retrieveProductDownloadMetadataInBulk(ArtifactType::Updates, session).get(), body);
        answerWith(body);
        EXPECT_EQ(client.getMetalinkFile("glued", session).get(), body);
        EXPECT_EQ(lastRequest().path, "/v1/downloadglued");
    }
}

TEST_F(DownloadMetadata, PortavoFindsItsOwnUpdateBeforeAnyoneSignsIn)
{
    cloud.catalogue().publish(commons::s_clientUpid, {.version = {9, 0, 0}});
    Session nobody;

    auto const update =
        client.retrieveProductDownloadMetadata({RequestType::Update, commons::s_clientUpid}, nobody).get().at(0);

    EXPECT_EQ(update.version, VersionNumber{9});
    EXPECT_THAT(client.getMetalinkFile(update.files.at(0).url, nobody).get(), HasSubstr(update.files[0].targetFile));
    EXPECT_EQ(requestCount(refreshPath), 0U);
}

} // namespace

} // namespace qv::cloud::sdk
