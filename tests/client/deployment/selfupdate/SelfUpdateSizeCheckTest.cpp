/*
 * Checks the arithmetic of the disk space check for a self-update on volumes whose name and free
 * bytes are read from the folder's path, so no real disk matters. The results, as name, needed and
 * available bytes, are compared directly and also as the message made from them.
 */
#include "client/deployment/selfupdate/SelfUpdateSizeCheck.h"

#include "tests/support/qt/Printers.h"

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using namespace testing;

/// The folder "/a/500" is on the volume "a", which has 500 bytes free.
struct FakeVolume
{
    explicit FakeVolume(QDir const& folder)
        : path(folder.path())
    {
    }

    bool isValid() const { return displayName() != "missing"; }
    // Section 0 is the empty text before the leading slash, so "/a/500" yields "a" here and 500
    // below.
    QString displayName() const { return path.section('/', 1, 1); }
    qint64 bytesAvailable() const { return path.section('/', 2, 2).toLongLong(); }
    // Free space is left out, so folders with different numbers can still share a volume.
    bool operator==(FakeVolume const& other) const { return displayName() == other.displayName(); }

    QString path;
};

using Check = SelfUpdateSizeCheck<FakeVolume>;

/// An installer of 101 bytes, which takes 151 once installed, and an updater of 20.
SelfUpdateSizeCheckData update(QString const& download, QString const& temporary, QString const& bundle)
{
    return {101, 20, download, temporary, bundle};
}

TEST(SelfUpdateSizeCheck, FoldersOnOneVolumeAreChargedTogether)
{
    // The download folder is charged 101, the temporary one 20 and the bundle's 151. Together that
    // is 272, so 272 free bytes suffice and 271 do not. A negative amount of free space is
    // reported as 0.
    std::vector<std::pair<SelfUpdateSizeCheckData, Check::Volumes>> const cases{
        {update("/a/272", "/a/272", "/a/272"), {}},
        {update("/a/271", "/a/271", "/a/271"), {{"a", 272, 271}}},
        {update("/a/0", "/b/0", "/b/0"), {{"b", 171, 0}, {"a", 101, 0}}},
        {update("/a/0", "/a/0", "/b/0"), {{"a", 121, 0}, {"b", 151, 0}}},
        {update("/a/0", "/b/0", "/a/0"), {{"a", 252, 0}, {"b", 20, 0}}},
        {update("/a/-1", "/b/0", "/c/0"), {{"a", 101, 0}, {"c", 151, 0}, {"b", 20, 0}}},
    };
    for (auto const& [data, expected] : cases) {
        SCOPED_TRACE((data.downloadDir.path() + data.helperToolDir.path() + data.installDir.path()).toStdString());
        EXPECT_EQ(Check::volumesWithInsufficientSpaceForSelfUpdate(data), expected);
    }
}

TEST(SelfUpdateSizeCheck, TheInstallationNeedsOnlyTheApplicationsVolume)
{
    // Exactly 151 bytes are enough, and the invalid volumes of the other folders are not looked
    // at.
    EXPECT_NO_THROW(Check::checkSpaceForSelfUpdateInstallation(update("/missing", "/missing", "/a/151")));
    EXPECT_THROW(Check::checkSpaceForSelfUpdateInstallation(update("/b/999", "/b/999", "/a/150")),
                 insufficient_disk_space_error);
}

TEST(SelfUpdateSizeCheck, TheMessageHasASentenceForEachVolume)
{
    // The "%2" in the name must survive the filling in of the amounts. Both large amounts are
    // rounded to 10 GB.
    auto message = toQString(Check::Volumes{{"System %2", 10'050'000'000, 10'000'000'000}, {"Stick", 4000, 0}});

    EXPECT_EQ(message.replace(QChar::Nbsp, ' '),
              "Not enough space on volume System %2, 10 GB needed, but only 10 GB available. "
              "Not enough space on volume Stick, 4 kB needed, but only 0 Bytes available.");
}

} // namespace
} // namespace qv::cloud::client
