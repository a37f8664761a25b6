#include "productdb/common/EngineLocations.h"

#include "libs/qvlibs/gp/files/FileManager.h"
#include "libs/qvlibs/gp/system/Registry2.h"
#include "tests/support/RootWithTemporaryFolder.h"
#include "tests/support/enginelog/EngineLog.h"

#include "platform/PreferenceDomain.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace QV::FY3 {
namespace {

using namespace GP::Registry2;
using namespace testing;
using GP::FileManager;
using GP::FileName;
using qv::platform::PreferenceDomain;
using qv::platform::PreferenceScope;

tKey openDomain(eMode scope)
{
    tKey domain;
    EXPECT_TRUE(domain.open("com.velmora.Mosswick", eModeWrite | eModeCreate | scope));
    return domain;
}

class Locations : public Test
{
protected:
    std::optional<std::string> resolve(eFYLocation location) const
    {
        FileName result("System:stale:name.txt");
        return locations.getFYFileLocation(location, result) ? std::optional(result.getFull()) : std::nullopt;
    }

    qv::test::RootWithTemporaryFolder root;
    EngineLocations locations;
};

TEST_F(Locations, FallBackToTheStandardFoldersWithoutPreferences)
{
    auto const userDir = resolve(eFYLocationUserDir).value();
    EXPECT_THAT(userDir, EndsWith(":Library:Application Support:Velmora:Mosswick:"));
    EXPECT_TRUE(FileManager::existsDir(FileName(userDir)));

    EXPECT_EQ(resolve(eFYLocationLogFile), userDir);
    EXPECT_EQ(resolve(eFYLocationDatabase), userDir + "Products.db");
    EXPECT_EQ(locations.getEngineDBPath().getFull(), userDir + "pal.db");
    EXPECT_THAT(resolve(eFYLocationDownloadDir), Optional(EndsWith(":Desktop:")));

    auto const shared = FileName(root / "Library/Application Support/Velmora/").getFull();
    EXPECT_EQ(resolve(eFYLocationSharedProgramDir), shared);
    EXPECT_EQ(resolve(eFYLocationSharedDir), shared + "Mosswick:");
    EXPECT_TRUE(FileManager::existsDir(FileName(resolve(eFYLocationTempDir).value())));
}

TEST_F(Locations, FailAndSayWhyWhereThereIsNoFallback)
{
    qv::test::EngineLog const log;
    EXPECT_EQ(resolve(eFYLocationConfigDir), std::nullopt);
    EXPECT_EQ(resolve(eFYLocation{3}), std::nullopt);
    EXPECT_EQ(resolve(eFYLocationClientDir), std::nullopt);
    EXPECT_THAT(log.messages(), ElementsAre("WARNING: Could not open Mosswick System-Registry",
                                            "ERROR: Could not read Mosswick InstallDir from Registry"));

    FileName clientDir;
    ASSERT_TRUE(FileManager::getUserApplicationDataDir(clientDir, true, "Portavo"));
    ASSERT_TRUE(FileManager::createDir(clientDir, true));
    EXPECT_EQ(resolve(eFYLocationClientDir), clientDir.getFull());
}

TEST_F(Locations, FollowPreferencesThatAppearLater)
{
    ASSERT_EQ(resolve(eFYLocationInstallDir), std::nullopt);
    openDomain(eModeAllUsers).setValueString("InstallDir", "System:Tools");
    auto user = openDomain(eModeUser);
    user.setValueString("DownloadLocation", "Disk:Downloads:");
    user.setValueString("LogFile", "Disk:Logs:engine.txt");
    user.setValueString("Database", "Disk:Data:All.db");

    EXPECT_EQ(resolve(eFYLocationInstallDir), "System:Tools:");
    EXPECT_EQ(resolve(eFYLocationConfigDir), "System:Tools:Mosswick.app:Contents:conf:");
    EXPECT_EQ(resolve(eFYLocationDownloadDir), "Disk:Downloads:");
    EXPECT_EQ(resolve(eFYLocationLogFile), "Disk:Logs:engine.txt");
    EXPECT_EQ(locations.getEngineDBPath().getFull(), "Disk:Data:pal.db");

    user.setValueString("Database", "");
    EXPECT_THAT(resolve(eFYLocationDatabase), Optional(EndsWith(":Mosswick:Products.db")));
}

TEST_F(Locations, IgnorePreferencesThatOthersCouldHaveWritten)
{
    constexpr uid_t anotherUser = 65534;
    openDomain(eModeAllUsers).setValueString("InstallDir", "System:Tools");
    auto user = openDomain(eModeUser);
    user.setValueString("LogFile", "Disk:Logs:engine.txt");
    user.setValueString("Database", "Disk:Data:All.db");
    user.setValueString("ProxyHost", "proxy.attacker.example");
    auto const file = [](PreferenceScope scope) { return PreferenceDomain("com.velmora.Mosswick", scope).file(); };
    ASSERT_EQ(::chmod(file(PreferenceScope::User).c_str(), 0666), 0);
    ASSERT_EQ(::chown(file(PreferenceScope::AllUsers).c_str(), anotherUser, anotherUser), 0);

    qv::test::EngineLog const log;
    auto const userDir = resolve(eFYLocationUserDir).value();
    EXPECT_EQ(resolve(eFYLocationLogFile), userDir);
    EXPECT_EQ(resolve(eFYLocationDatabase), userDir + "Products.db");
    EXPECT_EQ(resolve(eFYLocationInstallDir), std::nullopt);
    EXPECT_EQ(locations.preferences().getUserString("ProxyHost"), std::nullopt);
    EXPECT_THAT(log.messages(),
                Contains("WARNING: Did not read com.velmora.Mosswick: others than its owner may write to it"));
    EXPECT_THAT(log.messages(), Contains("WARNING: Did not read com.velmora.Mosswick: it belongs to another user"));
}

TEST(EnginePreferences, StoresTheProxyAndLetsASettingReplaceTheSeed)
{
    qv::test::RootWithTemporaryFolder const root;
    EnginePreferences const preferences;
    EXPECT_EQ(preferences.getScramblingSeed(), 20200301u);

    ASSERT_TRUE(preferences.storeProxy("proxy.velmora.example", 3128));
    openDomain(eModeUser).setValueUint32("ScramblingSeed", 7);

    EXPECT_EQ(preferences.getUserString("ProxyHost"), "proxy.velmora.example");
    EXPECT_EQ(preferences.getUserNumber("ProxyPort"), 3128u);
    EXPECT_EQ(preferences.getUserNumber("ProxyHost"), std::nullopt);
    EXPECT_EQ(preferences.getScramblingSeed(), 7u);
}

} // namespace
} // namespace QV::FY3
