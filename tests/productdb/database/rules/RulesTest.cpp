/*
 * Exercises the rule classes that decide by version which hosts, libraries and superseded products
 * apply. Most tests read small XML elements into a rule object with the << operator, whose result
 * tells whether the element was usable, and then query that object with versions. Reading into the
 * same object again adds to it or replaces an earlier entry. An empty version stands for an
 * unknown one, and the classes treat it differently.
 */
#include "productdb/database/rules/AuthAppIDManager.h"
#include "productdb/database/rules/FactoryLibrary.h"
#include "productdb/database/rules/ProductRelevance.h"
#include "productdb/database/rules/Supersession.h"
#include "productdb/database/rules/WQSEnabled.h"
#include "tests/productdb/database/ParsedElement.h"
#include "tests/support/products/TestProduct.h"

#include <gmock/gmock.h>

namespace QV::FY3 {
namespace {

using namespace qv::test;
using testing::ElementsAre;

// Reduces the relevances to their ids and keeps their order, so that a test can compare them as a
// plain list.
std::vector<unsigned int> hostsOf(ProductRelevance const& relevance, qv::commons::VersionNumber const& version)
{
    std::vector<unsigned int> ids;
    for (auto const& host : relevance.getRelevances(version)) {
        ids.push_back(host.authAppID);
    }
    return ids;
}

TEST(AuthAppIDManager, FindsAFamilyWithoutItsSuffixAndKeepsBothSidesUnique)
{
    // The manager is shared by the whole process, so ids 77 and 78 stay registered after this
    // test.
    auto& hosts = AuthAppIDManager::get();
    hosts.addAuthAppID(77, "Newcomer X2");
    // Both of these are refused: id 77 already has a family, and Tessaro already belongs to id 2.
    // That is why "Usurper" translates to 0 and id 78 has an empty key below.
    hosts.addAuthAppID(77, "Usurper");
    hosts.addAuthAppID(78, "Tessaro");

    // Case is ignored, and 0 means not found. A number at the end may be dropped, as in "Tessaro
    // 6", but not a word such as "Pro".
    for (auto const& [family, id] : std::initializer_list<std::pair<char const*, unsigned int>>{
             {"Tessaro 6", 2},
             {"Tessaro Pro", 0},
             {"PORTAVO", 11},
             {"host30", 30},
             {"host2", 0},
             {"3rdparty", 500},
             {"newcomer", 77},
             {"Usurper", 0},
             {"", 0},
         }) {
        EXPECT_EQ(hosts.translateAuthAppID(family), id) << family;
    }
    EXPECT_EQ(hosts.getFamilyKey(78), "");
}

TEST(ProductRelevance, TakesTheFirstWindowAndDropsUnreadableHosts)
{
    ProductRelevance relevance;
    EXPECT_TRUE(relevance << ParsedElement("<R minVersion='1.5' maxVersion='3.0'><Application>900</Application></R>"));
    // Five of the six hosts test the reading: the name Lumbra 5 becomes id 1, while 0, an unknown
    // name, the reversed window 2 to 1 and 4294967295 are dropped. The element as a whole still
    // counts as read.
    EXPECT_TRUE(relevance << ParsedElement("<R minVersion='1.0' maxVersion='1.9'><Application>Lumbra 5</Application>"
                                           "<Application>0</Application><Application>Nobody</Application>"
                                           "<Application minVersion='2' maxVersion='1'>4</Application>"
                                           "<Application>4294967295</Application><Application>7</Application></R>"));
    EXPECT_FALSE(relevance << ParsedElement("<R minVersion='5' maxVersion='4'><Application>9</Application></R>"));

    // Version 1.6 lies in both windows. The one starting at 1.0 wins although it was read second,
    // so the start of the window decides. An unknown version gets that same window.
    EXPECT_THAT(hostsOf(relevance, "1.6"_v), ElementsAre(1, 7));
    EXPECT_THAT(hostsOf(relevance, {}), ElementsAre(1, 7));
    EXPECT_THAT(hostsOf(relevance, "2.0"_v), ElementsAre(900));
    EXPECT_THAT(hostsOf(relevance, "4.5"_v), ElementsAre());
}

TEST(Supersession, NeverSupersedesOnAnUnknownVersionThatARuleBounds)
{
    auto const bounded = testUPID(1);
    auto const open = testUPID(2);
    Supersession rules;
    rules << ParsedElement("<S minVersion='2'><UPID maxVersion='1.5'>" + toString(bounded) + "</UPID></S>");
    // Reading stops at the junk id: the product before it keeps its rule, the one after it gets
    // none, and the result is false.
    EXPECT_FALSE(rules << ParsedElement("<S><UPID>" + toString(open) + "</UPID><UPID>junk</UPID><UPID>"
                                        + toString(testUPID(3)) + "</UPID></S>"));

    EXPECT_TRUE(rules.hasRule(bounded, "2.0"_v, "1.5"_v));
    EXPECT_FALSE(rules.hasRule(bounded, "1.9"_v, "1.5"_v));
    EXPECT_FALSE(rules.hasRule(bounded, "2.0"_v, "1.6"_v));
    EXPECT_TRUE(rules.hasRule(open, {}, {}));
    EXPECT_FALSE(rules.hasRule(testUPID(3), {}, {}));

    // This adds a rule without bounds beside the bounded one, so 1.9 over 1.6 now holds. An
    // unknown version on either side still fails, because the first rule bounds that side.
    rules.addRule({}, {bounded});
    EXPECT_TRUE(rules.hasRule(bounded, "1.9"_v, "1.6"_v));
    EXPECT_FALSE(rules.hasRule(bounded, {}, "1.5"_v));
    EXPECT_FALSE(rules.hasRule(bounded, "2.0"_v, {}));
}

TEST(FactoryLibrary, ReadsBothFormsAndRefusesUnusableItems)
{
    FactoryLibrary library;
    // Refused are a blank name, an empty Name element and a registry directory without a value.
    for (auto const* unusable : {"<F>  </F>", "<F><Name/></F>", "<F><Name>A</Name><Directory mode='registry'/></F>"}) {
        EXPECT_FALSE(library << ParsedElement(unusable)) << unusable;
    }

    library << ParsedElement("<F maxVersion='1.9'>Replaced</F>");
    // The same window as before, so this entry replaces the previous one. The blanks around the
    // name are trimmed.
    library << ParsedElement("<F maxVersion='1.9'>\n Short form </F>");
    library << ParsedElement("<F minVersion='3'><UPID>" + toString(testUPID(9))
                             + "</UPID><Name>Long form</Name>"
                               "<Directory mode='REGISTRY'>LibDir</Directory>"
                               "<Relevance><Application>2</Application></Relevance></F>");

    EXPECT_EQ(library.getFactoryLibraryItem("1.0"_v).name, "Short form");
    // The short form names no UPID, yet the item has one. Version 2.0 falls between 1.9 and 3 and
    // gets an item with an empty name.
    EXPECT_FALSE(isNull(library.getFactoryLibraryItem("1.0"_v).upid));
    EXPECT_EQ(library.getFactoryLibraryItem("2.0"_v).name, "");
    auto const& item = library.getFactoryLibraryItem("3.1"_v);
    EXPECT_EQ(item.upid, testUPID(9));
    EXPECT_EQ(item.mode, FactoryLibraryItem::eModeRegistry);
    EXPECT_THAT(hostsOf(item.relevance, {}), ElementsAre(2));
}

TEST(WQSEnabled, HoldsInsideItsWindowAndIsInvertedOutside)
{
    WQSEnabled enabled;
    EXPECT_FALSE(enabled << ParsedElement("<W minVersion='9'>FALSE</W>"));
    EXPECT_TRUE(enabled.checkVersion("1.0"_v));

    // Inside 5 to 6 the answer is the given false, and outside it is the opposite, as for 4.0 and
    // 7.0. An unknown version is treated as lying inside.
    EXPECT_TRUE(enabled << ParsedElement("<W minVersion='5' maxVersion='6'>false</W>"));
    EXPECT_FALSE(enabled.checkVersion("5.5"_v));
    EXPECT_FALSE(enabled.checkVersion({}));
    EXPECT_TRUE(enabled.checkVersion("4.0"_v));
    EXPECT_TRUE(enabled.checkVersion("7.0"_v));
}

} // namespace
} // namespace QV::FY3
