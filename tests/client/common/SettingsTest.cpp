#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/common/FileLocations.h"
#include "client/common/settings/ApplicationSettings.h"
#include "client/common/settings/ConfigurationPersistor.h"
#include "platform/PreferenceDomain.h"
#include "tests/support/Files.h"
#include "tests/support/PropertyListFiles.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/qt/CapturedLog.h"
#include "tests/support/qt/Events.h"
#include "tests/support/qt/Printers.h"

#include <QSignalSpy>

#include <gmock/gmock.h>

namespace qv::cloud::client {
namespace {

using namespace std::string_literals;

struct LoadedConfiguration
{
    LoadedConfiguration() { persistor.load(); }

    ApplicationSettings settings;
    Configuration configuration;
    ConfigurationPersistor persistor{configuration, settings};
};

class Settings : public testing::Test
{
protected:
    test::TemporaryRoot root;
    platform::PreferenceDomain domain{"com.velmora.Portavo", platform::PreferenceScope::User};
};

TEST_F(Settings, ComeBackAtTheNextStart)
{
    auto const folder = QUrl::fromLocalFile(QStringLiteral("/Klänge/100% #1"));
    {
        LoadedConfiguration first;
        first.configuration.setContentLocation(folder);
        first.configuration.setDeleteDownloads(false);
        first.configuration.setApiPort(8080);
    }

    LoadedConfiguration second;
    EXPECT_EQ(second.configuration.contentLocation(), folder);
    EXPECT_FALSE(second.configuration.deleteDownloads());
    EXPECT_EQ(second.configuration.apiPort(), 8080);
    EXPECT_THAT(domain.keys(), testing::ElementsAre("ApiPort", "ContentLocation", "DeleteDownloads"));
}

TEST_F(Settings, ShareTheirDomainWithOtherWriters)
{
    LoadedConfiguration loaded;
    ASSERT_TRUE(domain.setValue("Foreign", std::int64_t{7}));

    loaded.configuration.setLastLoggedInUsername("ada");

    ASSERT_TRUE(test::processEventsUntil([&] { return domain.get<std::string>("LastLoggedInUsername") == "ada"; }));
    EXPECT_EQ(domain.get<std::int64_t>("Foreign"), 7);
}

TEST_F(Settings, AreAnnouncedWhenLoaded)
{
    ASSERT_TRUE(domain.setValue("AdditionalOwnedUpids", std::string("abc")));
    ApplicationSettings settings;
    Configuration configuration;
    QSignalSpy const changes(&configuration, &Configuration::additionalOwnedUpidsChanged);

    ConfigurationPersistor(configuration, settings).load();

    EXPECT_EQ(changes.size(), 1);
}

TEST_F(Settings, FallBackToTheDefaultsWhenDamaged)
{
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
    for (auto const& contents : {test::propertyListWithTagsInText(10'001),
                                 "<plist><dict><key>Other</key><string>kept</string><key>ApiPort</key>"
                                 "<string>many</string></dict></plist>"s}) {
        test::writeFile(domain.file(), contents);
        {
            LoadedConfiguration loaded;
            loaded.configuration.setHideWelcomeScreen(true);
        }
        EXPECT_EQ(domain.get<bool>("HideWelcomeScreen"), true);
        EXPECT_EQ(domain.get<std::string>("Other"), "kept");
    }
}

TEST_F(Settings, LeaveAFileThatTheyCannotReadAsItWas)
{
    test::CapturedLog const log;
    for (auto const& contents : {test::binaryPropertyList(), test::propertyListOfContainers(10'001),
                                 test::nestedPropertyList(65), "<plist><dict><key>Other</key><string>ke"s}) {
        test::writeFile(domain.file(), contents);
        {
            LoadedConfiguration loaded;
            loaded.configuration.setHideWelcomeScreen(true);
            loaded.settings.setValue(QStringLiteral("Direct"), 1);
        }
        EXPECT_EQ(test::readFile(domain.file()), contents);
    }
    EXPECT_THAT(log.text(), testing::HasSubstr("unchanged: it holds no property list that can be read"));
}

TEST_F(Settings, ResetOnlyTheFoldersThatAreGone)
{
    Configuration configuration;
    configuration.setAppLocation(toQUrl(root / "gone"));
    configuration.setContentLocation(toQUrl(root.path()));

    verifyFileLocations(configuration);

    EXPECT_EQ(configuration.appLocation(), toQUrl(root / "Applications/Velmora"));
    EXPECT_TRUE(is_directory(root / "Applications/Velmora"));
    EXPECT_EQ(configuration.contentLocation(), toQUrl(root.path()));
}

} // namespace
} // namespace qv::cloud::client
