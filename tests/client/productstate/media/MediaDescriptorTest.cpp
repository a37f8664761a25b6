#include "client/productstate/media/MediaDescriptor.h"

#include "halvex/api/medium/proto/medium.pb.h"
#include "standins/catalogue/Medium.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <boost/filesystem/operations.hpp>

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace qv::cloud::client {
namespace {

using namespace std::string_literals;
using namespace testing;

constexpr auto bundle = "11111111-2222-3333-4444-555555555555";
constexpr auto first = "ffffffff-0000-0000-0000-000000000001";
constexpr auto second = "00000000-0000-0000-0000-000000000002";

MediaDescriptor parse(std::string const& bytes)
{
    return toMediaDescriptor({bytes.begin(), bytes.end()});
}

/// For payloads below 256 bytes.
std::string withHeader(std::string const& payload, std::string const& extraHeader = {})
{
    return "\x89PMD\r\n\x1A\n\1\0"s + char(payload.size()) + "\0\0\0"s + char(16 + extraHeader.size()) + '\0'
           + extraHeader + payload;
}

std::string payloadWithArtifact(std::string const& upid)
{
    api::medium::Medium medium;
    medium.set_bundle_upid(bundle);
    medium.add_local_artifacts()->set_upid(upid);
    return medium.SerializePartialAsString();
}

std::string changed(std::string bytes, std::size_t offset, std::string const& replacement)
{
    return bytes.replace(offset, replacement.size(), replacement);
}

TEST(MediaDescriptor, KeepsTheArtifactsInOrderAndTheirPathsAsTheyAre)
{
    auto const descriptor = parse(standins::catalogue::mediumDescriptor(
        commons::toUPID(bundle), {12, 1, 0},
        {{commons::toUPID(first), {1, 2, 3}, R"(Ä/"a" & b.pkg)"}, {commons::toUPID(second), {4, 0, 0}, "../x//y"}}));

    EXPECT_EQ(toString(descriptor), R"(Bundle UPID    : 11111111-2222-3333-4444-555555555555
Bundle version : 12.1.0.0
No. artifacts  : 2

UPID    : ffffffff-0000-0000-0000-000000000001
Version : 1.2.3.0
Path    : "Ä/&"a&" && b.pkg"

UPID    : 00000000-0000-0000-0000-000000000002
Version : 4.0.0.0
Path    : "../x//y"
)");
}

TEST(MediaDescriptor, AcceptsTheFirstFormatALongerHeaderAndMissingFields)
{
    auto const payload = payloadWithArtifact(first);
    for (auto const& bytes : {changed(withHeader(payload), 8, "\0"s), withHeader(payload, "\xFF\xFF\xFF")}) {
        EXPECT_THAT(parse(bytes).artifacts,
                    ElementsAre(Field(&MediaDescriptor::Artifact::upid, commons::toUPID(first))));
    }
}

TEST(MediaDescriptor, SaysWhatIsWrongWithADamagedFile)
{
    auto const sound = withHeader(payloadWithArtifact(first));
    std::pair<std::string, std::string> const cases[] = {
        {sound.substr(0, 15), "Missing or incomplete header."},
        {changed(sound, 7, "x\2"), "Unsupported version."},
        {changed(sound, 0, "x"), "Magic number does not match."},
        {changed(sound, 7, "x"), "Magic number does not match."},
        {sound.substr(0, sound.size() - 1), "Header and data lengths do not match"},
        {changed(sound, 10, "\xFF\xFF\xFF\xFF"), "Header and data lengths do not match"},
        {withHeader("\x0A\x7F"), "Could not deserialize protobuf data."},
        {withHeader(""), std::exception().what()},
        {withHeader(payloadWithArtifact("nonsense")), "input string cannot be interpreted as UUID"},
    };
    for (auto const& damaged : cases) {
        EXPECT_THAT([&] { parse(damaged.first); }, ThrowsMessage<std::exception>(StartsWith(damaged.second)));
    }
}

TEST(MediaDescriptor, ReadsNothingButRegularFilesOfAModestSize)
{
    test::TemporaryRoot const root;
    ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
    // Sparse, so that it costs the disk nothing.
    auto const huge = root / "huge.pmd";
    test::writeFile(huge, withHeader(payloadWithArtifact(first)));
    boost::filesystem::resize_file(huge, kMaximumMediaDescriptorSize + 1);
    auto const largest = root / "largest.pmd";
    test::writeFile(largest, withHeader(payloadWithArtifact(first)));
    boost::filesystem::resize_file(largest, kMaximumMediaDescriptorSize);

    EXPECT_THAT([&] { return readFile(huge); },
                ThrowsMessage<std::invalid_argument>(HasSubstr(std::to_string(kMaximumMediaDescriptorSize + 1))));
    EXPECT_EQ(readFile(largest).size(), kMaximumMediaDescriptorSize);

    EXPECT_THAT(readFile(root / "pipe"), IsEmpty());
    EXPECT_THAT(readFile(root.path()), IsEmpty());
    EXPECT_THAT([&] { return readFile(root / "missing"); },
                ThrowsMessage<std::invalid_argument>(StrEq("File does not exist.")));
}

} // namespace
} // namespace qv::cloud::client
