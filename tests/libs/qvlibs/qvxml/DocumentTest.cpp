/*
 * Checks writing a document through OutArchive and reading one through InArchive, then how
 * Document treats damaged input and outside entities. An archive starts at the root node and keeps
 * a current node, which toChildInternal moves down and endChild moves up, so these calls have to
 * be paired. The fixture writes each input to a file, since that is how Document opens it.
 */
#include "libs/qvlibs/qvxml/Document.h"

#include "libs/qvlibs/qvxml/InArchive.h"
#include "libs/qvlibs/qvxml/OutArchive.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <gmock/gmock.h>

namespace QV::XML {
namespace {

using namespace std::string_literals;
using GP::FileName;
using qv::test::writeFile;

class DocumentTest : public testing::Test
{
protected:
    // Uses one file name again for each text and leaves the root in top. If parsing fails, top is
    // not reassigned.
    bool open(std::string const& xml)
    {
        return document.open(FileName(writeFile(root / "in.xml", xml))) && document.getRoot(top);
    }

    qv::test::TemporaryRoot root;
    Document document;
    Node top;
};

TEST_F(DocumentTest, WritesWhatTheArchiveBuilt)
{
    ASSERT_TRUE(document.create("resource") && document.getRoot(top));
    OutArchive archive(top);
    archive.getNode().addAttribute("version", "\"1\" & 2");
    // The child becomes the current node, so both texts go to it, and the second replaces the
    // first. The control character in it is dropped, as XML cannot hold it.
    ASSERT_TRUE(archive.toChildInternal("name"));
    "replaced"s >> archive;
    "<Größe\x01> 🎹"s >> archive;
    archive.endChild();
    // This call is one too many and must have no effect at the root: "count" still ends up as a
    // child of "resource".
    archive.endChild();
    // A space cannot be part of an element name, so no child is made.
    EXPECT_FALSE(archive.toChildInternal("no name"));
    ASSERT_TRUE(archive.toChildInternal("count"));
    -5 >> archive;

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(document.write(bytes) && document.write(FileName(root / "Kit.meta")));
    std::string const text(bytes.begin(), bytes.end());
    EXPECT_EQ(text, R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<resource version="&quot;1&quot; &amp; 2">
  <name>&lt;Größe&gt; 🎹</name>
  <count>-5</count>
</resource>
)");
    EXPECT_EQ(qv::test::readFile(root / "Kit.meta"), text);
    // Writing does not create a missing folder.
    EXPECT_FALSE(document.write(FileName(root / "missing/Kit.meta")));
}

TEST_F(DocumentTest, TheArchiveVisitsEachChildOfAName)
{
    ASSERT_TRUE(open("<r a=''><n>é<n>inner</n></n><other/><n><![CDATA[<2>]]> &amp; 3</n></r>"));
    InArchive archive(top);
    std::vector<std::string> texts;
    // endChild has to come before the next step, so that the search goes on among the siblings.
    // The nested "n" is not visited, and its text is not part of "é".
    for (bool found = archive.toChildInternal("n"); found; found = archive.toNextChildInternal("n")) {
        archive >> texts.emplace_back();
        archive.endChild();
    }
    EXPECT_THAT(texts, testing::ElementsAre("é", "<2> & 3"));

    std::string value = "untouched";
    // A missing attribute leaves the value alone, while an empty one sets it to "", so the result
    // tells the two apart.
    EXPECT_FALSE(archive.getNode().getAttribute("b", value));
    EXPECT_EQ(value, "untouched");
    EXPECT_TRUE(archive.getNode().getAttribute("a", value));
    EXPECT_EQ(value, "");

    // The index counts the children of the root element from 0, whatever their names. There are
    // three here, so 3 is out of range.
    EXPECT_TRUE(document.getRoot(top, 1));
    EXPECT_EQ(top.getName(), "other");
    EXPECT_FALSE(document.getRoot(top, 3));
}

TEST_F(DocumentTest, DamagedTextLeavesItEmpty)
{
    // Each entity is twice the one before, so e30 stands for 2^30 copies of "ha", about 2 GiB from
    // a short text. The parser must give up before it expands them.
    std::string laughs = "<!DOCTYPE r [<!ENTITY e0 'ha'>";
    for (int level = 1; level <= 30; ++level) {
        auto const lower = "&e" + std::to_string(level - 1) + ";";
        laughs += "<!ENTITY e" + std::to_string(level) + " '" + lower + lower + "'>";
    }
    for (auto const& xml : {""s, "text"s, "<a><b></a>"s, "<a>\xff</a>"s, "<a/><b/>"s,
                            "<?xml version='1.0' encoding='none'?><a/>"s, laughs + "]><r>&e30;</r>"}) {
        // A good document goes first, so the last check shows that a failed open also discards
        // what was loaded before.
        ASSERT_TRUE(open("<sound/>"));
        EXPECT_FALSE(open(xml)) << xml;
        EXPECT_FALSE(document.getRoot(top));
    }
}

TEST_F(DocumentTest, NeverReadsAnotherFile)
{
    auto const secret = writeFile(root / "secret", "secret").string();
    auto const definitions = writeFile(root / "dtd", "<!ENTITY e 'secret'>").string();
    for (auto const& doctype : {"[<!ENTITY e SYSTEM '" + secret + "'>]", "SYSTEM '" + definitions + "'",
                                "[<!ENTITY % p SYSTEM '" + definitions + "'>%p;]"}) {
        // Refusing the document and leaving the entity empty are both accepted; what counts is
        // that the other file's text never appears.
        auto const content = open("<!DOCTYPE r " + doctype + "><r>&e;</r>") ? top.getContent() : "";
        EXPECT_EQ(content, "") << doctype;
    }
}

} // namespace
} // namespace QV::XML
