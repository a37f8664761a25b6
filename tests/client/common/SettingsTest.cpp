/*
 * Checks how settings travel between a Configuration, an ApplicationSettings object and the
 * preference file on disk, and in which cases that file is neither read nor replaced. A typical
 * test prepares the file or a value in the domain, loads a configuration from it, changes
 * something and closes the block, since changes have reached the disk once the objects are
 * destroyed. The outcome is then read through the domain or as raw file text, a route that does
 * not depend on the objects under test. The fixture gives each test a temporary root and a domain
 * object of its own.
 */
#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/common/FileLocations.h"
#include "client/common/settings/ApplicationSettings.h"
#include "client/common/settings/ConfigurationPersistor.h"
#include "platform/PreferenceDomain.h"
#include "platform/files/Files.h"
#include "tests/support/Files.h"
#include "tests/support/FilesInTheWay.h"
#include "tests/support/PropertyListFiles.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/qt/CapturedLog.h"
#include "tests/support/qt/Events.h"
#include "tests/support/qt/Printers.h"

#include <QFile>
#include <QSignalSpy>

#include <boost/filesystem/operations.hpp>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace qv::cloud::client {
namespace {

using namespace std::string_literals;

// The order of the members matters: the persistor is built from the other two and must come after
// them. Destruction runs in reverse, so it goes first, while the configuration and settings it was
// given still exist. Leaving the scope of such an object therefore works like the end of the
// application.
struct LoadedConfiguration
{
    LoadedConfiguration() { persistor.load(); }

    ApplicationSettings settings;
    Configuration configuration;
    ConfigurationPersistor persistor{configuration, settings};
};

// The root is constructed before the domain and destroyed after it, so the temporary folder is in
// place for as long as the domain object lives.
class Settings : public testing::Test
{
protected:
    test::TemporaryRoot root;
    platform::PreferenceDomain domain{"com.velmora.Portavo", platform::PreferenceScope::User};
};

TEST_F(Settings, ComeBackAtTheNextStart)
{
    // The umlaut, the blank, the percent sign and the hash have a special or encoded form in URLs.
    // A location that was stored or parsed carelessly would come back as a different URL.
    auto const folder = QUrl::fromLocalFile(QStringLiteral("/Klänge/100% #1"));
    {
        LoadedConfiguration first;
        first.configuration.setContentLocation(folder);
        first.configuration.setDeleteDownloads(false);
        first.configuration.setApiPort(8080);
    }

    // The first set of objects is gone by now, so these values can only come from what was stored.
    LoadedConfiguration second;
    EXPECT_EQ(second.configuration.contentLocation(), folder);
    EXPECT_FALSE(second.configuration.deleteDownloads());
    EXPECT_EQ(second.configuration.apiPort(), 8080);
    // Exactly the three changed settings are stored. Defaults that nobody touched leave no key, so
    // a later change of a default can still take effect.
    EXPECT_THAT(domain.keys(), testing::ElementsAre("ApiPort", "ContentLocation", "DeleteDownloads"));
}

TEST_F(Settings, ShareTheirDomainWithOtherWriters)
{
    LoadedConfiguration loaded;
    // Written after loading, so the settings object has not seen this key when it stores its own.
    // Writing back only what it knew would drop the entry.
    ASSERT_TRUE(domain.setValue("Foreign", std::int64_t{7}));

    loaded.configuration.setLastLoggedInUsername("ada");

    // The configuration is still alive here, so the value has to arrive through the event loop and
    // not through destruction.
    ASSERT_TRUE(test::processEventsUntil([&] { return domain.get<std::string>("LastLoggedInUsername") == "ada"; }));
    EXPECT_EQ(domain.get<std::int64_t>("Foreign"), 7);
}

TEST_F(Settings, AreAnnouncedWhenLoaded)
{
    ASSERT_TRUE(domain.setValue("AdditionalOwnedUpids", std::string("abc")));
    ApplicationSettings settings;
    Configuration configuration;
    // The spy has to be connected before loading, because it only counts emissions that happen
    // after its construction.
    QSignalSpy const changes(&configuration, &Configuration::additionalOwnedUpidsChanged);

    // The persistor is a temporary that ends with this statement. No events are processed before
    // the check, so the signal must be emitted during the load itself.
    ConfigurationPersistor(configuration, settings).load();

    EXPECT_EQ(changes.size(), 1);
}

TEST_F(Settings, FallBackToTheDefaultsWhenDamaged)
{
    // The first text breaks off inside a key and is no property list at all. The second is well
    // formed but holds a word where a number belongs. Both must lead to the default port 443.
    for (auto const* contents :
         {"<plist><dict><key>ApiPo", "<plist><dict><key>ApiPort</key><string>many</string></dict></plist>"}) {
        SCOPED_TRACE(contents);
        test::writeFile(domain.file(), contents);
        LoadedConfiguration loaded;
        EXPECT_EQ(loaded.configuration.apiPort(), 443);
    }
}

TEST_F(Settings, KeepWhatOtherWritersStored)
{
    // The first list has 10'001 tags that are mere text. They must not count as containers, since
    // a list with that many real containers is refused in a later test. The second has a value of
    // the wrong type for one key, which must not cost the other entries.
    for (auto const& contents : {test::propertyListWithTagsInText(10'001),
                                 "<plist><dict><key>Other</key><string>kept</string><key>ApiPort</key>"
                                 "<string>many</string></dict></plist>"s}) {
        test::writeFile(domain.file(), contents);
        {
            LoadedConfiguration loaded;
            loaded.configuration.setHideWelcomeScreen(true);
        }
        // Read after the block, when the destructors have stored the change.
        EXPECT_EQ(domain.get<bool>("HideWelcomeScreen"), true);
        EXPECT_EQ(domain.get<std::string>("Other"), "kept");
    }
}

TEST_F(Settings, KeepEntriesOfOtherTypesThatOtherWritersStored)
{
    // Reals, dictionaries, arrays and dates have to survive a rewrite of the file although the
    // configuration uses none of these entries.
    test::writeFile(domain.file(), "<plist><dict><key>Other</key><string>kept</string><key>Scale</key><real>1.5</real>"
                                   "<key>Window</key><dict><key>x</key><integer>4</integer></dict>"
                                   "<key>Sizes</key><array><integer>1</integer></array>"
                                   "<key>Since</key><date>2024-01-02T03:04:05Z</date></dict></plist>"s);
    {
        LoadedConfiguration loaded;
        loaded.configuration.setHideWelcomeScreen(true);
    }
    auto const written = test::readFile(domain.file());
    EXPECT_EQ(domain.get<bool>("HideWelcomeScreen"), true);
    EXPECT_EQ(domain.get<std::string>("Other"), "kept");
    // These entries are looked for in the raw text. For the dictionary and the array only the key
    // is compared, so their layout may change when the file is rewritten.
    for (auto const* kept :
         {"<real>1.5</real>", "<key>Window</key>", "<key>Sizes</key>", "<date>2024-01-02T03:04:05Z</date>"}) {
        EXPECT_THAT(written, testing::HasSubstr(kept));
    }
}

TEST_F(Settings, LeaveAFileThatTheyCannotReadAsItWas)
{
    test::CapturedLog const log;
    // Four ways to be unreadable: the binary format, too many containers, nesting 65 levels deep,
    // and a text that breaks off. Storing over any of them would destroy entries that could not be
    // loaded first.
    for (auto const& contents : {test::binaryPropertyList(), test::propertyListOfContainers(10'001),
                                 test::nestedPropertyList(65), "<plist><dict><key>Other</key><string>ke"s}) {
        test::writeFile(domain.file(), contents);
        {
            LoadedConfiguration loaded;
            loaded.configuration.setHideWelcomeScreen(true);
            // Goes around the configuration and its persistor, so that the settings object itself
            // must also refrain from writing.
            loaded.settings.setValue(QStringLiteral("Direct"), 1);
        }
        // Compared after destruction, so a last write at that point would show as well.
        EXPECT_EQ(test::readFile(domain.file()), contents);
    }
    EXPECT_THAT(log.text(), testing::HasSubstr("unchanged: it is no preference file that can be read"));
}

TEST_F(Settings, NeitherFollowNorReplaceALinkAndLeaveAFileTooLargeUnread)
{
    auto const secret = root / "private.plist";
    test::writeFile(secret, "<plist><dict><key>Token</key><string>s3cr3t</string></dict></plist>");
    boost::filesystem::create_directories(domain.file().parent_path());
    // The link leads to a readable list with a Token entry. If the link were followed on reading,
    // the key would appear; on writing, either the link or its target would change.
    boost::filesystem::create_symlink(secret, domain.file());
    {
        ApplicationSettings settings;
        EXPECT_FALSE(settings.contains(QStringLiteral("Token")));
        settings.setValue(QStringLiteral("Direct"), 1);
    }
    EXPECT_TRUE(boost::filesystem::is_symlink(domain.file()));
    EXPECT_EQ(test::readFile(secret), "<plist><dict><key>Token</key><string>s3cr3t</string></dict></plist>");

    // Removes the link itself and leaves its target alone, which makes room for a regular file.
    boost::filesystem::remove(domain.file());
    test::writeFile(domain.file(), test::propertyListOfContainers(1));
    // Extends the small list to 256 << 20 = 268'435'456 bytes. Its beginning stays as it was, so
    // it is the size that must keep the file from being read.
    boost::filesystem::resize_file(domain.file(), 256 << 20);
    {
        ApplicationSettings settings;
        EXPECT_FALSE(settings.contains(QStringLiteral("Other")));
        settings.setValue(QStringLiteral("Direct"), 1);
    }
    EXPECT_EQ(boost::filesystem::file_size(domain.file()), 256 << 20);
}

TEST_F(Settings, StartWithTheDefaultsWhenTheirFileIsNoRegularFile)
{
    boost::filesystem::create_directories(domain.file().parent_path());
    test::CapturedLog const log;
    for (auto const& inTheWay : test::filesInTheWay()) {
        SCOPED_TRACE(inTheWay.kind);
        // What the previous round left may be a folder, which a plain remove would not delete with
        // its contents.
        boost::filesystem::remove_all(domain.file());
        inTheWay.make(domain.file(), platform::maximumPropertyListSize);
        auto const load = [] {
            LoadedConfiguration loaded;
            loaded.configuration.setHideWelcomeScreen(true);
        };
        // Opening or reading some of these objects could block forever. The guarded run turns that
        // into a failure, and only after it has returned is the same done directly.
        if (!test::returnsInTime(load)) {
            ADD_FAILURE() << "The settings were not loaded";
            continue;
        }
        LoadedConfiguration loaded;
        EXPECT_FALSE(loaded.configuration.hideWelcomeScreen());
        loaded.configuration.setHideWelcomeScreen(true);
        // Whatever was in the way must not have been replaced by a regular file. The oversized
        // file is excepted because it is a regular file from the start.
        EXPECT_FALSE(boost::filesystem::is_regular_file(domain.file()) && inTheWay.kind != "file past the limit");
    }
    EXPECT_THAT(log.text(), testing::HasSubstr("are not read, and left unchanged: it is not a regular file"));
}

TEST_F(Settings, AreStoredPastWhatIsNoLockInTheLocksPlace)
{
    boost::filesystem::create_directories(domain.file().parent_path());
    // QSettings keeps a lock file of this name next to the file that it writes.
    auto const lock = domain.file().string() + ".lock";
    for (auto const& inTheWay : test::filesInTheWay()) {
        // Qt would read a device without end, which is too much to wait for even in a process of its own.
        if (inTheWay.kind == "link to a device") {
            continue;
        }
        SCOPED_TRACE(inTheWay.kind);
        boost::filesystem::remove_all(lock);
        inTheWay.make(lock, platform::maximumLockFileSize);
        auto const store = [&] {
            LoadedConfiguration loaded;
            // The kind serves as the value, so each round expects a different name and cannot pass
            // with the one stored before.
            loaded.configuration.setLastLoggedInUsername(QString::fromStdString(inTheWay.kind));
        };
        if (!test::returnsInTime(store)) {
            ADD_FAILURE() << "The settings were not stored";
            continue;
        }
        store();
        EXPECT_EQ(domain.get<std::string>("LastLoggedInUsername"), inTheWay.kind);
    }
}

TEST_F(Settings, AreNotTakenFromAFileThatOthersCouldHaveWritten)
{
    // Giving a file to another user takes root privileges, so the second case depends on running
    // with them.
    constexpr uid_t anotherUser = 65534;
    auto const contents = "<plist><dict><key>ApiHost</key><string>attacker.example</string>"
                          "<key>HideWelcomeScreen</key><true/></dict></plist>"s;
    for (auto const& [change, make] : std::vector<std::pair<char const*, std::function<void()>>>{
             {"writable by all",
              [&] { boost::filesystem::permissions(domain.file(), boost::filesystem::perms(0666)); }},
             {"another user's", [&] { ASSERT_EQ(::chown(domain.file().c_str(), anotherUser, anotherUser), 0); }},
         }) {
        SCOPED_TRACE(change);
        test::CapturedLog const log;
        test::writeFile(domain.file(), contents);
        make();
        // Taken after the change, to show below that the file's permissions were not repaired
        // either.
        auto const before = boost::filesystem::status(domain.file()).permissions();
        {
            LoadedConfiguration loaded;
            EXPECT_NE(loaded.configuration.apiHost(), QStringLiteral("attacker.example"));
            EXPECT_FALSE(loaded.configuration.hideWelcomeScreen());
            loaded.configuration.setHideWelcomeScreen(true);
            loaded.settings.setValue(QStringLiteral("Direct"), 1);
        }
        EXPECT_EQ(test::readFile(domain.file()), contents);
        EXPECT_EQ(boost::filesystem::status(domain.file()).permissions(), before);
        EXPECT_THAT(log.text(), testing::HasSubstr("are not read, and left unchanged:"));
    }
}

TEST_F(Settings, AreReadFromTheFileThatWasJudgedWhateverItsNameLeadsToBy)
{
    // QSettings opens the file and only then hands it over to be read: by then its name may lead to another.
    auto const theirs = "<plist><dict><key>ApiHost</key><string>attacker.example</string></dict></plist>"s;
    auto const ours = "<plist><dict><key>ApiHost</key><string>cloud.velmora.example</string></dict></plist>"s;
    test::writeFile(domain.file(), theirs);
    boost::filesystem::permissions(domain.file(), boost::filesystem::perms(0666));
    // The open file stays bound to the one written first. The rename below gives its name to
    // another file without affecting what this object reads.
    QFile opened(toQString(domain.file()));
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    auto const replacement = test::writeFile(root / "ours.plist", ours);
    boost::filesystem::rename(replacement, domain.file());
    // By name the domain now looks acceptable. A check of the name at this point would pass and
    // still let the old contents in, so the reader has to judge the open file.
    ASSERT_EQ(domain.distrust(), "");

    QSettings::SettingsMap settings;
    EXPECT_FALSE(detail::readPropertyList(opened, settings));
    EXPECT_TRUE(settings.isEmpty());

    // The counterpart: the same name, opened after the rename, leads to the acceptable file and is
    // read.
    QFile genuine(toQString(domain.file()));
    ASSERT_TRUE(genuine.open(QIODevice::ReadOnly));
    EXPECT_TRUE(detail::readPropertyList(genuine, settings));
    EXPECT_EQ(settings.value(QStringLiteral("ApiHost")), QStringLiteral("cloud.velmora.example"));
}

TEST_F(Settings, AreNotStoredWithoutTheDomainsLock)
{
    auto const lockFile = domain.file().parent_path() / platform::folderLockName;
    boost::filesystem::create_directories(lockFile.parent_path());
    // The lock's name is a link to a file that does not exist. Opening it for creation while
    // following the link would create that file, which the last check rules out.
    boost::filesystem::create_symlink(root / "elsewhere", lockFile);
    {
        ApplicationSettings settings;
        settings.setValue(QStringLiteral("Direct"), 1);
        syncSettings(settings);
        EXPECT_FALSE(boost::filesystem::exists(domain.file()));
        // QSettings posts itself this event to store later. Delivering it here covers the delayed
        // write, after the explicit one above and before the one on destruction.
        QCoreApplication::sendPostedEvents(&settings, QEvent::UpdateRequest);
    }
    EXPECT_FALSE(boost::filesystem::exists(domain.file()));
    EXPECT_FALSE(boost::filesystem::exists(root / "elsewhere"));
}

TEST_F(Settings, KeepAChangeOfTheSameSizeAndTimeThatTheyCouldNotSee)
{
    ASSERT_TRUE(domain.setValue("Foreign", std::int64_t{7}));
    ApplicationSettings settings;
    ASSERT_EQ(settings.value(QStringLiteral("Foreign")), 7);

    struct stat before = {};
    ASSERT_EQ(::stat(domain.file().c_str(), &before), 0);
    // One digit replaces another, so the file keeps its size, and the next lines also put its old
    // times back. QSettings compares size and time to notice a change, so it would go on with the
    // 7 it has cached.
    ASSERT_TRUE(domain.setValue("Foreign", std::int64_t{8}));
    // utimensat expects the access time first and the modification time second.
    std::array const times{before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, domain.file().c_str(), times.data(), 0), 0);

    settings.setValue(QStringLiteral("Mine"), 1);
    syncSettings(settings);
    EXPECT_EQ(domain.get<std::int64_t>("Foreign"), 8);
    EXPECT_EQ(domain.get<std::int64_t>("Mine"), 1);
}

TEST_F(Settings, ResetOnlyTheFoldersThatAreGone)
{
    Configuration configuration;
    configuration.setAppLocation(toQUrl(root / "gone"));
    configuration.setContentLocation(toQUrl(root.path()));

    // The missing application folder is replaced by the default below the root, which is also
    // created. The content folder exists and stays, although it is not the default either.
    verifyFileLocations(configuration);

    EXPECT_EQ(configuration.appLocation(), toQUrl(root / "Applications/Velmora"));
    EXPECT_TRUE(is_directory(root / "Applications/Velmora"));
    EXPECT_EQ(configuration.contentLocation(), toQUrl(root.path()));
}

} // namespace
} // namespace qv::cloud::client
