#include "halvex/api/changelog/proto/changelog.pb.h"
#include "halvex/api/product/proto/product_list.pb.h"
#include "halvex/api/product/proto/resource_all_list.pb.h"
#include "halvex/api/toggles/proto/toggles.pb.h"
#include "tests/sdk/CloudTest.h"

namespace qv::cloud::sdk {

namespace {

using commons::toVersionNumber;
using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

class ProductEndpoints : public CloudTest
{
protected:
    template <class Reply>
    void answerWithBody(std::string const& body)
    {
        answerWith(wire<Reply>(okHead + "response_body {" + body + "}"));
    }
};

TEST_F(ProductEndpoints, ResourcesComeForEveryProduct)
{
    auto const lumbra = cloud.catalogue().productNamed("Lumbra").upid;
    auto const expected = cloud.catalogue().resources(lumbra, cloud.url() + "/artwork/").at(0);

    auto const resources = client.retrieveAllResources().get();

    EXPECT_EQ(resources.size(), cloud.catalogue().products().size());
    EXPECT_THAT(resources.at(lumbra).at(0), testing::FieldsAre(commons::toUuid(expected.id), expected.key, expected.md5,
                                                               expected.type, expected.value));
}

TEST_F(ProductEndpoints, ResourcesAreGatheredByProductAndFailAsAWhole)
{
    using Reply = api::product::resource_all_list::ServerToClient;
    auto const mapping = [](std::string const& upid, std::string const& key, std::string const& id = someUpidText) {
        return "mappings { upid: '" + upid + "' resources { resource_id: '" + id + "' key: '" + key
               + "' md5: '' type: '' value: '' } }";
    };

    answerWithBody<Reply>(mapping(someUpidText, "b") + "mappings { upid: '00000000000000000000000000000000' }"
                          + mapping("{00112233445566778899AABBCCDDEEFF}", "a"));
    auto const resources = client.retrieveAllResources().get();
    EXPECT_THAT(resources.at(someUpid),
                ElementsAre(Field(&ProductResource::key, "b"), Field(&ProductResource::key, "a")));
    EXPECT_THAT(resources.at({}), testing::IsEmpty());

    for (auto const& bad : {mapping("1", "a"), mapping(someUpidText, "a", "1")}) {
        answerWithBody<Reply>(mapping(someUpidText, "good") + bad);
        EXPECT_THAT(failureOf(client.retrieveAllResources()), HasSubstr("must contain exactly 32 hex digits"));
    }
}

TEST_F(ProductEndpoints, OwnedProductsKeepTheServersOrder)
{
    cloud.accounts().setLicences(standins::cloud::demoEmail, {someUpid, {}, someUpid});
    EXPECT_THAT(client.retrieveOwnedProducts(session).get(),
                ElementsAre(OwnedProduct{someUpid}, OwnedProduct{}, OwnedProduct{someUpid}));

    answerWithBody<api::product::ServerToClient>("products { upid: '1' }");
    EXPECT_EQ(failureOf(client.retrieveOwnedProducts(session)),
              failure(Exception::Type::GeneralClientError, "Invalid UPID received"));
}

TEST_F(ProductEndpoints, AChangelogIsAskedForWholeOrByRange)
{
    auto const lumbra = cloud.catalogue().productNamed("Lumbra").upid;
    struct Case
    {
        std::string from;
        std::string to;
        std::string pathEnd;
    };

    for (auto const& [from, to, pathEnd] : std::vector<Case>{
             {"", "", ""},
             {"", "0.0.0.5", ""},
             {"", "6.3.0", "/0.0.0/6.3.0"},
             {"6.3", "6.3.2.7", "/6.3.0/6.3.2"},
             {"1.2.3.9", "1.2.3", "/1.2.3/1.2.3"},
         }) {
        SCOPED_TRACE(from + " to " + to);
        auto const changelog = client.getChangelog({lumbra, toVersionNumber(from), toVersionNumber(to)}).get();
        EXPECT_EQ(lastRequest().path, "/v1/changelogs/" + toString(lumbra) + pathEnd);
        EXPECT_EQ(changelog.upid, lumbra);
    }
    EXPECT_EQ(client.getChangelog({lumbra, {6, 3, 0}, {6, 3, 2}}).get().html,
              cloud.catalogue().changelog(lumbra, {6, 3, 0}, {6, 3, 2}));
}

TEST_F(ProductEndpoints, AnInvertedChangelogRangeIsNotSent)
{
    auto const invalid = failure(Exception::Type::RequestDataInvalid, "invalid changelog version range");

    EXPECT_EQ(failureOf(client.getChangelog({someUpid, {1}, {}})), invalid);
    EXPECT_EQ(failureOf(client.getChangelog({someUpid, toVersionNumber("1.2.3.9"), toVersionNumber("1.2.3.4")})),
              invalid);
    EXPECT_EQ(requestCount("/"), 0U);
}

TEST_F(ProductEndpoints, AChangelogNeedsAProductButNoHead)
{
    answerWith(
        wire<api::changelog::ServerToClient>("response_body { changelog { upid: '" + toString(someUpid) + "' } }"));
    EXPECT_THAT(client.getChangelog({}).get(), testing::FieldsAre(someUpid, ""));

    answerWith("");
    EXPECT_EQ(failureOf(client.getChangelog({})), apiFailure("changelogs-invalid_upid", "invalid UPID received"));
}

TEST_F(ProductEndpoints, TogglesMustBeThoseOfTheProductAskedFor)
{
    using Reply = api::toggles::ServerToClient;
    auto const toggles = [this] { return client.getFeatureToggles(someUpid, session); };

    cloud.setFeatureToggles({{"a", "1"}, {"b", ""}});
    EXPECT_EQ(toggles().get(), (FeatureToggles{{"a", "1"}, {"b", ""}}));

    answerWithBody<Reply>("upid: '00112233445566778899AABBCCDDEEFF' feature_toggles { key: 'a' value: '1' }"
                          "feature_toggles { key: 'a' value: '2' }");
    EXPECT_EQ(toggles().get(), (FeatureToggles{{"a", "2"}}));

    answerWithBody<Reply>("upid: '1'");
    EXPECT_EQ(failureOf(toggles()), apiFailure("invalid_toggles-upid", "invalid upid received"));

    answerWithBody<Reply>("upid: '00000000000000000000000000000000'");
    EXPECT_EQ(failureOf(toggles()),
              apiFailure("toggles-upid-mismatch", "received upid does not match the requested upid"));
}

} // namespace

} // namespace qv::cloud::sdk
