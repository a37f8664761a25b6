/*
 * Checks a registry handle against the preference domain that it reads and writes.
 * PreferenceDomain works on the same stored values without the handle, so it prepares what a
 * handle should find and confirms what a handle has written. A TemporaryRoot in each test keeps
 * the domains apart.
 */
#include "libs/qvlibs/gp/system/Registry2.h"

#include "platform/PreferenceDomain.h"
#include "tests/support/TemporaryRoot.h"

#include <gtest/gtest.h>

namespace QV::GP::Registry2 {
namespace {

using qv::platform::PreferenceDomain;
using qv::platform::PreferenceScope;

constexpr char name[] = "com.velmora.Drum Kit";

TEST(Registry2, OpensADomainOnceItExistsAndSeesLaterWrites)
{
    qv::test::TemporaryRoot const root;
    PreferenceDomain const domain(name, PreferenceScope::AllUsers);
    tKey key;
    // Without eModeCreate a domain that does not exist cannot be opened, even for writing.
    EXPECT_FALSE(key.open(name, eModeRead | eModeWrite | eModeAllUsers));
    EXPECT_FALSE(key.valid());

    ASSERT_TRUE(domain.create());
    // The domain was created for all users, so the user scope must not find it.
    EXPECT_FALSE(key.open(name, eModeRead | eModeUser));
    ASSERT_TRUE(key.open(name, eModeRead | eModeAllUsers));
    EXPECT_EQ(key.getPath(), name);

    std::string value;
    // The value is set after the handle was opened, so the handle cannot rely on a copy taken at
    // that time.
    ASSERT_TRUE(domain.setValue("ContentDir", std::string("System:Kit:")));
    EXPECT_TRUE(key.getValueString("ContentDir", value));
    EXPECT_EQ(value, "System:Kit:");
    key.disposeData();
    EXPECT_FALSE(key.getValueString("ContentDir", value));
}

TEST(Registry2, WritesOnlyThroughAHandleOpenForWriting)
{
    qv::test::TemporaryRoot const root;
    tKey key;
    // eModeCreate does not help a name that would climb out of the preferences folder.
    EXPECT_FALSE(key.open("../escape", eModeWrite | eModeCreate | eModeUser));
    // Creating the domain needs no eModeWrite, but the handle that results still refuses to set
    // values.
    ASSERT_TRUE(key.open(name, eModeRead | eModeCreate | eModeUser));
    EXPECT_FALSE(key.setValueString("Text", "refused"));

    // Opening the same key again replaces its access mode. The domain exists by now, so
    // eModeCreate is not needed.
    ASSERT_TRUE(key.open(name, eModeRead | eModeWrite | eModeUser));
    EXPECT_TRUE(key.setValueString("Text", "stored"));
    EXPECT_EQ(PreferenceDomain(name, PreferenceScope::User).get<std::string>("Text"), "stored");
}

TEST(Registry2, KeepsStringsAndIntegersApart)
{
    qv::test::TemporaryRoot const root;
    tKey key;
    ASSERT_TRUE(key.open(name, eModeRead | eModeWrite | eModeCreate | eModeUser));
    ASSERT_TRUE(key.setValueString("Text", "7") && key.setValueUint32("Number", 0xFFFF'FFFF));
    // This is 4294967296, one more than 32 bits can hold, so it is set through the domain. Reading
    // it as 32 bits must fail and not yield the low half, 0.
    ASSERT_TRUE(PreferenceDomain(name, PreferenceScope::User).setValue("Wide", std::int64_t{1} << 32));

    std::string text = "untouched";
    std::uint32_t number = 0;
    std::int32_t signedNumber = 0;
    // Both reads succeed on the same stored 0xFFFFFFFF; the signed one takes its bits as -1.
    EXPECT_TRUE(key.getValueUint32("Number", number) && key.getValueSint32("Number", signedNumber));
    EXPECT_FALSE(key.getValueString("Number", text));
    EXPECT_FALSE(key.getValueUint32("Text", number));
    EXPECT_FALSE(key.getValueUint32("Wide", number));
    // A failed read leaves the caller's variable as it was, which lets callers set a default
    // first.
    EXPECT_EQ(text, "untouched");
    EXPECT_EQ(number, 0xFFFF'FFFF);
    EXPECT_EQ(signedNumber, -1);
}

} // namespace
} // namespace QV::GP::Registry2
