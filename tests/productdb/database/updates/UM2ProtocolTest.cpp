/*
 * Feeds update artifacts in JSON to readUM2Protocol and checks the UpdateInfo2 that comes back.
 * Each test states the members it cares about; the local read function puts them in front of a
 * minimal valid artifact, parses the whole and passes the root object on. An artifact that lacks
 * something essential yields no value, whereas lesser gaps are filled with defaults. Both are
 * reported in the engine log, so a test of messages must create its EngineLog before it reads.
 */
#include "productdb/database/updates/UM2Protocol.h"

#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/json/Parser.h"
#include "tests/support/enginelog/EngineLog.h"

#include <gmock/gmock.h>

namespace QV::FY3 {
namespace {

using namespace qv::commons;
using namespace std::string_literals;
using namespace testing;

// Holds enough to be accepted, so a rejection can be traced to the member that a test overrides.
// An empty list of files is accepted; null is not.
constexpr char kMinimalMembers[] = R"(
    "update_id":"00000000-0000-0000-0000-000000000001", "upid":"00000000-0000-0000-0000-0000000000aa",
    "title":"Lumbra", "version":"1.2.3", "release_date":"2019-05-17 10:30:00", "type":"update_type", "files":[])";

/// Reads a minimal artifact with `members` in front, where they win over the members of the same names.
std::optional<UpdateInfo2> read(std::string const& members, FileSetFilter const& filter = {})
{
    // Done on every call, which spares the tests a fixture.
    GP::SystemInfo::init();
    JSON::Parser parser;
    // Text that is not JSON is a mistake in the test itself. Returning no value would look like a
    // rejected artifact and let a test of rejections pass for the wrong reason.
    if (!parser.processString("{" + members + kMinimalMembers + "}")) {
        throw std::invalid_argument("malformed members: " + members);
    }
    return readUM2Protocol(*parser.getRootObject(), filter);
}

TEST(UM2Protocol, ReadsEveryField)
{
    // Upper case in the type is accepted, and directories are understood with and without the _dir
    // ending. The note for Win is passed over in favour of the one without a platform. The first
    // file's 5000000000 bytes do not fit into 32 bits, which the total of 5000000007 checks as
    // well.
    auto const info = read(R"("type":"PLAYER_TYPE", "info":[{"platform":"Win","Value":"a"},{"Value":"Fixes"}],
        "priority":"important_priority", "language":"de_language", "variant":"player_variant", "status":"beta_status",
        "files":[{"url":"https://a", "filesize":5000000000, "type":"iso_type", "target_dir":"common_files",
                  "target_file":"a.iso"},
                 {"url":"https://b", "filesize":7, "type":"new", "target_dir":"install_dir"}])")
                          .value();

    EXPECT_EQ(info.id, toDownloadID("00000000-0000-0000-0000-000000000001"));
    EXPECT_THAT(info.products, ElementsAre(toUPID("00000000-0000-0000-0000-0000000000aa")));
    EXPECT_EQ(info.title, "Lumbra");
    EXPECT_EQ(info.info, "Fixes");
    EXPECT_EQ(info.version, toVersionNumber("1.2.3"));
    EXPECT_EQ(info.releaseDate, boost::gregorian::date(2019, 5, 17));
    EXPECT_EQ(info.type, PA::eDownloadTypePlayer);
    EXPECT_EQ(info.priority, UpdatePriority::Important);
    EXPECT_EQ(info.language, DownloadLanguage::German);
    EXPECT_EQ(info.variant, UpdateInfo2::eVariantPlayer);
    EXPECT_EQ(info.status, UpdateInfo2::eStatusBeta);
    EXPECT_EQ(info.totalSize, 5'000'000'007u);
    // The unrecognised type "new" does not cost the second file its place: it is kept as unknown.
    // A missing target file becomes an empty string.
    EXPECT_THAT(info.fileSets, ElementsAre(FieldsAre("https://a", PA::eDownloadFileTypeIso,
                                                     PA::eDownloadTargetDirCommonFiles, 5'000'000'000u, "a.iso"),
                                           FieldsAre("https://b", PA::eDownloadFileTypeUnknown,
                                                     PA::eDownloadTargetDirInstall, 7u, "")));
    // The separator may be a slash, the month a name and the day a single digit.
    EXPECT_EQ(read(R"("release_date":"2019/May/7")").value().releaseDate, boost::gregorian::date(2019, 5, 7));
}

TEST(UM2Protocol, RejectsAnArtifactAndSaysWhy)
{
    // Two kinds of failure are told apart: 1.2 without quotes is a number and counts as no
    // version, while the string "abc" is an invalid one. In the last row each size is 2 to the
    // power of 63. Either fits into 64 unsigned bits, but their sum, 2 to the power of 64, is one
    // more than the largest value.
    std::pair<char const*, char const*> const cases[] = {
        {R"("update_id":"00000000000000000000000000000000")", "No update id"},
        {R"("update_id":"0000000000000000000000000000001")", "No update id"},
        {R"("upid":7)", "No product id"},
        {R"("title":null)", "No title"},
        {R"("version":1.2)", "No version"},
        {R"("version":"abc")", "Invalid version"},
        {R"("release_date":null)", "No release date"},
        {R"("release_date":"2019-02-30")", "Invalid release date"},
        {R"("release_date":"2019-02")", "Invalid release date"},
        {R"("release_date":"")", "Invalid release date"},
        {R"("type":null)", "No type"},
        {R"("files":null)", "No fileset info"},
        {R"("files":[{"url":"https://a"}, 5])", "No fileset info"},
        {R"("files":{"filesize":1})", "No fileset info"},
        {R"("files":[{"url":"a","filesize":9223372036854775808},{"url":"b","filesize":9223372036854775808}])",
         "No fileset info"},
    };
    // One log serves all the rows, so the loop looks at the last message. The reason for a
    // rejection has to be logged after any detail about it.
    qv::test::EngineLog const log;
    for (auto const& [members, reason] : cases) {
        SCOPED_TRACE(members);
        EXPECT_FALSE(read(members).has_value());
        EXPECT_EQ(log.messages().back(), "ERROR: " + std::string(reason) + " in update info");
    }
    // These details come from earlier rows and precede the general reason, hence the search
    // through the whole log.
    EXPECT_THAT(log.messages(), Contains("ERROR: Bad date format: 2019-02-30"));
    EXPECT_THAT(log.messages(),
                Contains("ERROR: Invalid file info: the file sizes add up to more than can be counted"));
}

// The first date is joined from two literals because a hex escape takes in every hex digit that
// follows: written in one piece, the zeros would become part of the escape. The fifth date is well
// formed up to its very last byte, so the time behind the date is checked for stray bytes too.
TEST(UM2Protocol, RefusesAReleaseDateThatIsNotAscii)
{
    // The first is the bytes ff 30 30 30 30 30.
    std::string const refused[] = {"\xff"s + "00000",        "!00000",
                                   "2019-1!00000-17",        "2019-05-+!00000",
                                   "2019-05-17 10:30:0\xff", "2019-M\xc3\xa4r-17"};
    for (auto const& date : refused) {
        SCOPED_TRACE(date);
        // A new log for each date, so that exactly two messages can be demanded: the detail with
        // the date quoted, then the general reason.
        qv::test::EngineLog const log;
        EXPECT_FALSE(read(R"("release_date":")" + date + "\",").has_value());
        EXPECT_THAT(log.messages(),
                    ElementsAre("ERROR: Bad date format: " + date, "ERROR: Invalid release date in update info"));
    }
    // Within ASCII the reading is lenient: dots, repeated commas, plus signs and a month in
    // capitals pass, and text after the day is ignored.
    for (auto const* date : {"2019.MAY.7 at noon!", "+2019,,05,+7 T10:30:00Z"}) {
        EXPECT_EQ(read(R"("release_date":")" + std::string(date) + "\",").value().releaseDate,
                  boost::gregorian::date(2019, 5, 7));
    }
}

TEST(UM2Protocol, FallsBackToDefaultsAndSaysSo)
{
    qv::test::EngineLog const log;
    // The files member is a single object here instead of a list, and it is read as a list of one.
    auto const info =
        read(R"("type":"res_images_type", "priority":"odd_priority", "files":{"url":"https://a"})").value();

    EXPECT_EQ(info.type, PA::eDownloadTypeUpdate);
    EXPECT_EQ(info.priority, UpdatePriority::Maintenance);
    // Members not named in the initializer have their default values, so this also checks that
    // size, type and directory stay at theirs.
    EXPECT_THAT(info.fileSets, ElementsAre(PA::DownloadFileSetInfo{.url = "https://a"}));
    // The complete log in order: type and priority first, then the file. The missing size is
    // logged as an error, yet the artifact is accepted.
    EXPECT_THAT(log.messages(), ElementsAre("WARNING: Unknown update type - defaulting to 'update'",
                                            "WARNING: Unknown update rating - defaulting to 'maintenance'",
                                            "ERROR: Invalid file info: no file size",
                                            "WARNING: Invalid file info: no download file type",
                                            "WARNING: Invalid file info: no target dir"));
}

TEST(UM2Protocol, AFilteredFileSetIsNeitherKeptNorCounted)
{
    // The filter answers true for a file set to keep. The second file has no type, hence differs
    // from the downloader type and stays. Had the first one been counted, the total would be 3,
    // not 2.
    auto const info = read(R"("files":[{"url":"a","filesize":1,"type":"downloader_type"},{"url":"b","filesize":2}])",
                           [](auto const& fileSet) { return fileSet.type != PA::eDownloadFileTypeDownloader; })
                          .value();

    EXPECT_THAT(info.fileSets, ElementsAre(Field(&PA::DownloadFileSetInfo::url, "b")));
    EXPECT_EQ(info.totalSize, 2u);
}

TEST(UM2Protocol, ReadsThePlatformAndItsVersionBounds)
{
    // The expected results place the reported system above 10.14 and within 10.15, so they depend
    // on what SystemInfo provides. Bounds also apply when no platform is named.
    std::pair<char const*, bool> const cases[] = {
        {R"("platform":"mac_platform", "os_min":"10.12", "os_max":"10.15")", true},
        {R"("platform":"mac_platform", "os_max":"10.14")", false},
        {R"("os_min":"11.0")", false},
        {R"("platform":"pc_platform")", false},
    };
    for (auto const& [members, applies] : cases) {
        EXPECT_EQ(read(members).value().target.doesApplyPlatform(), applies) << members;
    }
}

TEST(UM2Protocol, SkipsBadDeclarationsAndBoundsOnlyRequirementsFromAbove)
{
    // Both bounds are given, but a dependency uses just the minimum: 1 is too old and 4 is fine
    // despite the maximum of 3. A requirement respects the maximum, so 3 passes and 4 does not.
    std::string const bounded = R"({"upid":"000000000000000000000000000000bb","min_version":"2","max_version":"3"})";
    auto const info =
        read(R"("dependencies":[{"upid":"x"},)" + bounded + ",7," + bounded + R"(], "requirements":)" + bounded)
            .value();

    // Of the four entries the one with a bad id and the bare 7 are skipped, and the repeated one
    // is kept once. The requirement is a single object, not a list. Both sizes are asserted
    // because the elements are accessed next.
    ASSERT_EQ(info.dependencies.size(), 1u);
    ASSERT_EQ(info.requirements.size(), 1u);
    EXPECT_FALSE(info.dependencies[0].target.doesApply(PA::eTargetStandalone, {1}));
    EXPECT_TRUE(info.dependencies[0].target.doesApply(PA::eTargetStandalone, {4}));
    EXPECT_TRUE(info.requirements[0].target.doesApply(PA::eTargetStandalone, {3}));
    EXPECT_FALSE(info.requirements[0].target.doesApply(PA::eTargetStandalone, {4}));
}

} // namespace
} // namespace QV::FY3
