#include "platform/Keychain.h"

#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/keyring/PrivateKeyring.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

namespace qv::platform {
namespace {

constexpr auto item = "com.velmora.Portavo refresh token";

TEST(Keychain, StoresReplacesAndRemovesItemsOfOneRoot)
{
    test::TemporaryRoot const root;
    test::PrivateKeyring const keyring(root / "keyring");
    EXPECT_EQ(findKeychainItem(item), std::nullopt);

    addKeychainItem(item, "first");
    EXPECT_EQ(findKeychainItem(item), "first");
    {
        test::TemporaryRoot const otherRoot;
        EXPECT_EQ(findKeychainItem(item), std::nullopt);
        removeKeychainItem(item);
    }
    EXPECT_EQ(findKeychainItem(item), "first");

    addKeychainItem(item, "");
    EXPECT_EQ(findKeychainItem(item), "");

    removeKeychainItem(item);
    EXPECT_EQ(findKeychainItem(item), std::nullopt);
}

TEST(Keychain, AnItemOutlivesTheServiceWithoutLyingInTheClear)
{
    test::TemporaryRoot const root;
    {
        test::PrivateKeyring const keyring(root / "keyring");
        addKeychainItem(item, "very-secret-token");
    }
    for (auto const& entry : boost::filesystem::recursive_directory_iterator(root.path())) {
        if (is_regular_file(entry.path())) {
            EXPECT_THAT(test::readFile(entry.path()), testing::Not(testing::HasSubstr("very-secret-token")));
        }
    }
    test::PrivateKeyring const keyring(root / "keyring");
    EXPECT_EQ(findKeychainItem(item), "very-secret-token");
}

TEST(Keychain, ALockedKeyringIsAnErrorNotAMissingItem)
{
    test::TemporaryRoot const root;
    test::PrivateKeyring const keyring(root / "keyring");
    addKeychainItem(item, "token");
    ASSERT_EQ(std::system("dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets "
                          "org.freedesktop.Secret.Service.Lock "
                          "array:objpath:/org/freedesktop/secrets/collection/login >/dev/null"),
              0);

    EXPECT_THROW(std::ignore = findKeychainItem(item), KeychainError);
    EXPECT_THROW(addKeychainItem(item, "other"), KeychainError);
}

TEST(Keychain, NoServiceIsAnErrorNotAMissingItem)
{
    EXPECT_THROW(std::ignore = findKeychainItem(item), KeychainError);
    EXPECT_THROW(addKeychainItem(item, "token"), KeychainError);
    EXPECT_THROW(removeKeychainItem(item), KeychainError);
}

} // namespace
} // namespace qv::platform
