/*
 * Each test here writes a small choice list to a temporary file, has patchChoiceChangesXml rewrite
 * it for a given configuration, and reads the same file back. One helper builds the input entries
 * and the other does the round trip and flattens the result to strings, so the expectations cover
 * the order and number of the entries as well as their values. The last test checks separately how
 * a content folder gets its name.
 */
#include "installer/package/ChoiceChanges.h"

#include "tests/installer/Matchers.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <pugixml.hpp>

namespace qv::installer::util {
namespace {

using namespace testing;

// The order of the keys is fixed, because patched() picks the values out by position.
std::string choice(std::string const& identifier, std::string const& attribute = "selected",
                   std::string const& setting = "<integer>1</integer>")
{
    return "<dict><key>attributeSetting</key>" + setting + "<key>choiceAttribute</key><string>" + attribute
           + "</string><key>choiceIdentifier</key><string>" + identifier + "</string></dict>";
}

/// Each entry of the patched list as "identifier attribute setting".
std::vector<std::string> patched(std::string const& choices, Configuration const& configuration)
{
    test::TemporaryRoot const root;
    auto const file = test::writeFile(root / "choices.xml", "<plist>\n<array>" + choices + "</array></plist>");
    patchChoiceChangesXml(file, configuration);

    pugi::xml_document document;
    document.load_file(file.c_str());
    std::vector<std::string> entries;
    for (auto const dict : document.child("plist").child("array")) {
        // Keys and values alternate as siblings, so the values are children 2, 4 and 6. A setting
        // such as <true/> has no text and leaves only the trailing space, as in "Mosswick selected
        // ".
        entries.push_back(pugi::xpath_query("concat(*[6], ' ', *[4], ' ', *[2])").evaluate_string(dict));
    }
    return entries;
}

TEST(ChoiceChanges, SwitchOffMosswickAndDeselectedComponents)
{
    // The tab has to be dropped before this name can match the "BigTool" of the identifiers.
    Configuration configuration{.productName = "Big\tTool"};
    configuration.components[InstallComponentType::Vst].isSelected = false;
    configuration.components[InstallComponentType::Au].isSelected = true;

    EXPECT_THAT(patched(choice("Mosswick") + choice("Mosswick", "visible") + choice("Mosswick", "selected", "<true/>")
                            + choice("BigTool_VST3") + choice("BigTool_AU"),
                        configuration),
                ElementsAre("Mosswick selected 0", "Mosswick visible 1", "Mosswick selected ",
                            "BigTool_VST3 selected 0", "BigTool_AU selected 1"));
    EXPECT_THAT(patched(choice("Mosswick"), {.keepMosswickChoice = true}), ElementsAre("Mosswick selected 1"));

    // An entry for type 5 is enough to fail, though no choice in the list refers to it.
    configuration.components[InstallComponentType{5}] = {};
    EXPECT_THAT([&] { patched(choice("x"), configuration); }, failsWith(28));
}

TEST(ChoiceChanges, GiveTheApplicationAndTheLastLibraryTheirLocations)
{
    Configuration const configuration{.appLocation = "/a&b", .contentLocation = "/c", .productName = "Big Tool"};

    // The four given entries stay in front and the locations are appended. "C_library" with its
    // small l does not count as a library, so B_Library is the last one.
    EXPECT_THAT(
        patched(choice("BIGTOOL") + choice("A_Library") + choice("B_Library") + choice("C_library"), configuration),
        ElementsAre(_, _, _, _, "BIGTOOL customLocation /a&b", "B_Library customLocation /c"));
    EXPECT_THAT(patched(choice("Fendrake"), {.appLocation = "/a", .productName = "fen drake"}), SizeIs(1));
}

TEST(ContentFolderName, EndsInLibraryForSomeHostsOnly)
{
    EXPECT_EQ(detail::getContentFolderName("Strings", "Lumbra"), "Strings Library");
    EXPECT_EQ(detail::getContentFolderName("Strings Library", "Sivort"), "Strings Library");
    EXPECT_EQ(detail::getContentFolderName("Strings", "Tessaro"), "Strings");
}

} // namespace
} // namespace qv::installer::util
