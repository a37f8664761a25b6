#include "productdb/database/cache/ResourceInfo.h"

#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "libs/qvlibs/qvxml/Document.h"
#include "productdb/database/cache/ResourceLevels.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <gtest/gtest.h>

namespace QV::FY3 {
namespace {

using namespace FileResourceUtilities;

TEST(ResourceLevels, ANameThatLosesCharactersGainsItsDigest)
{
    EXPECT_EQ(sanitizeLevelName("Grand Piano_2+-"), "grand piano_2+-");
    EXPECT_EQ(sanitizeLevelName(""), "");
    EXPECT_EQ(sanitizeLevelName("Vol.2"), "vol2_1529626696ddc370dfbc301932c9c501");
    EXPECT_EQ(sanitizeLevelName("A[location-separator]B"), "ab_685d9b3124d3d6e4e6260e32506211d7");
    EXPECT_EQ(sanitizeLevelName(".."), "_58b9e70b65a77700ba66e9c64d6b9f89");
    EXPECT_EQ(sanitizeSubPath(":Icons::Large"), "icons:large:");

    EXPECT_EQ(getLevel1Name({"Acme", "Vol.2", "image"}), "Acme|Vol.2");
    EXPECT_EQ(getLevel1Path({"Acme", "Piano", "image"}), "acme:piano:");
    EXPECT_EQ(getLevel1Path({"", "Piano", "image"}), "piano:");
}

TEST(ResourceInfo, AcceptsOnlyAMetaDocumentThatDescribesIt)
{
    std::pair<char const*, bool> const cases[] = {
        {"<resource version='1.2'><vendor>ACME</vendor><name>PIANO</name><type>Image</type></resource>", true},
        {"<resource version='1.2'><vendor/><name>Piano</name><type>image</type></resource>", true},
        {"<resource version='1.2'><name>X</name><name>Piano</name><name platform='Win'>Y</name>"
         "<type>image</type></resource>",
         true},
        {"<resource version='1.2'><vendor>Other</vendor><name>Piano</name><type>image</type></resource>", false},
        {"<resource version='1.2'><name>Organ</name><type>image</type></resource>", false},
        {"<resource version='1.2'><name>Piano</name><type>color</type></resource>", false},
        {"<resource version='1.2'><type>image</type></resource>", false},
        {"<resource><name>Piano</name><type>image</type></resource>", false},
        {"<other version='1.2'><name>Piano</name><type>image</type></other>", false},
    };
    GP::SystemInfo::init();
    qv::test::TemporaryRoot const root;
    for (auto const& [text, accepted] : cases) {
        QV::XML::Document document;
        ASSERT_TRUE(document.open(GP::FileName(qv::test::writeFile(root / "piano.meta", text))));
        ResourceInfo info("Acme", "Piano", " image ");

        EXPECT_EQ(info << document, accepted) << text;
        if (accepted) {
            EXPECT_EQ(info.getVersionText(), "1.2.0.0");
        }
    }
}

} // namespace
} // namespace QV::FY3
