/*
 * Exercises reading and writing preference domains as property list files on a real file system,
 * each test under a temporary root of its own. Most tests plant a file, link or mode at
 * domain.file(), call the domain, and then compare the bytes, the permissions or the system log
 * with what was there before. The rule behind many of them is that a write either keeps everything
 * already in the file or fails and leaves it untouched. Forked children stand in for other
 * programs that write at the same time or die halfway.
 */
#include "platform/PreferenceDomain.h"

#include "platform/Bundle.h"
#include "platform/LoginItems.h"
#include "platform/SystemLog.h"
#include "platform/files/Files.h"
#include "tests/support/Files.h"
#include "tests/support/PropertyListFiles.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <limits>

namespace qv::platform {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Runs the work in a fork and returns the child's id, to be passed to succeeded(). Only the exit
// status crosses back: a gtest failure recorded in the child is unknown to the parent, so the work
// has to report through its result. _exit skips the destructors and exit handlers that the child
// inherited from the test.
pid_t inChildProcess(std::function<bool()> const& work)
{
    auto const child = ::fork();
    if (child == 0) {
        ::_exit(work() ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    return child;
}

// Waits for the child and reaps it, so it is called once for each. Status 0 means a normal exit
// with EXIT_SUCCESS; a killing signal gives another value, and the initial -1 makes a failed wait
// count as failure.
bool succeeded(pid_t child)
{
    int status = -1;
    ::waitpid(child, &status, 0);
    return status == 0;
}

struct Preferences : testing::Test
{
    // Declared before the domain, so the root is in place while the domain is built and goes away
    // after it.
    test::TemporaryRoot root;
    PreferenceDomain const domain{"com.velmora.Tambrel Content", PreferenceScope::AllUsers};
};

TEST_F(Preferences, EveryTypeComesBackUnchangedThroughAnotherHandle)
{
    // The first text holds what XML tends to spoil: markup characters, a ready-made entity, the
    // end mark of CDATA, a byte that is not UTF-8, and a carriage return, which XML parsers turn
    // into a line feed. The blank text would be lost if white space were trimmed.
    PropertyMap const values{
        {"text", " <a> & \"b\" &amp; ]]> \xC3\xA4\xFF\r\n\t"s},
        {"blank", " "s},
        {"", ""s},
        {"a & <b>", "5"s},
        {"negative", std::int64_t{-5}},
        {"least", std::numeric_limits<std::int64_t>::min()},
        {"most", std::numeric_limits<std::int64_t>::max()},
        {"no", false},
        {"yes", true},
        {"list", StringList{"a", "", "b c"}},
        {"empty list", StringList{}},
        {"data", Data{0, 255, 10, 0}},
        {"long data", Data(1000, 7)},
        {"empty data", Data{}},
    };
    // Each call writes one key, so the earlier ones must survive all the later rewrites.
    for (auto const& [key, value] : values) {
        ASSERT_TRUE(domain.setValue(key, value)) << key;
    }

    // Opening the file by its path also pins down where the domain of all users lives under the
    // root.
    auto const other = PreferenceDomain::inFile(root / "Library/Preferences/com.velmora.Tambrel Content.plist");
    EXPECT_EQ(other.values(), values);
    EXPECT_EQ(other.get<std::string>("a & <b>"), "5");
    // The text "5" is not converted: asking for another type gives nothing.
    EXPECT_EQ(other.get<std::int64_t>("a & <b>"), std::nullopt);
    EXPECT_FALSE(PreferenceDomain("com.velmora.Tambrel Content", PreferenceScope::User).exists());
}

TEST_F(Preferences, KeysAndDomainsComeAndGo)
{
    // Removing a key from a domain without a file succeeds and must not create the file.
    EXPECT_TRUE(domain.remove("a"));
    EXPECT_FALSE(domain.exists());
    ASSERT_TRUE(domain.create());
    EXPECT_TRUE(domain.isWritable());

    ASSERT_TRUE(domain.update([](PropertyMap& values) { values = {{"a", true}, {"b", true}, {"c", true}}; }));
    ASSERT_TRUE(domain.update([](PropertyMap& values) { values.erase("b"); }));
    ASSERT_TRUE(domain.remove("a"));
    // The s suffix keeps all three characters, NUL included. The text is refused, and the next
    // line shows that no "cut" key was stored.
    EXPECT_FALSE(domain.setValue("cut", "a\0b"s));
    EXPECT_THAT(domain.keys(), ElementsAre("c"));

    EXPECT_TRUE(domain.erase());
    EXPECT_FALSE(domain.exists());
}

TEST_F(Preferences, ANameThatCouldLeaveTheFolderNamesNoDomain)
{
    // One name climbs out of the folder, one would be cut at its NUL when used as a C path, and
    // one is empty.
    for (auto const& name : {"../evil"s, "a\0b"s, ""s}) {
        PreferenceDomain const invalid(name, PreferenceScope::AllUsers);
        EXPECT_FALSE(invalid.create());
        EXPECT_FALSE(invalid.setValue("key", true));
    }
    // Not even the parent folders of a preference file may have been made.
    EXPECT_TRUE(boost::filesystem::is_empty(root.path()));
}

TEST_F(Preferences, AWriteKeepsEntriesOfOtherTypes)
{
    // A real number is not among the types that a PropertyMap is given here, so the write has to
    // carry the entry over from the file itself.
    test::writeFile(domain.file(), "<plist><dict><key>gain</key><real>0.5</real></dict></plist>");
    ASSERT_TRUE(domain.update([](PropertyMap& values) { values["key"] = true; }));
    EXPECT_THAT(test::readFile(domain.file()), HasSubstr("<real>0.5</real>"));
}

TEST_F(Preferences, ADocumentWithinTheLimitsIsReadAndKeptByAWrite)
{
    // Several cases sit right at a limit, and the next test goes just past it: 10,000 containers
    // against 10,001, depth 64 against 65, 1,000 texts of 100 references against 1,001. The tags
    // in text number 10,001 to show that text which looks like markup is not counted as
    // containers.
    std::pair<char const*, std::string> const readable[] = {
        {"10,000 containers", test::propertyListOfContainers(10'000)},
        {"nested 64 deep", test::nestedPropertyList(64)},
        {"tags in text", test::propertyListWithTagsInText(10'001)},
        {"10,000 references in one text", test::propertyListWithReferences(10'000)},
        {"100,000 references in 1,000 texts", test::propertyListWithReferencesInTexts(1'000, 100)},
        {"10,000 ampersands in CDATA", test::propertyListWithAmpersandsInCdata(10'000)},
    };
    for (auto const& [name, contents] : readable) {
        SCOPED_TRACE(name);
        test::writeFile(domain.file(), contents);
        EXPECT_EQ(domain.get<std::string>("Other"), "kept");
        ASSERT_TRUE(domain.setValue("mine", true));
        // The write must put back what it read. A document that was readable but not writable in
        // full would lose this entry.
        EXPECT_EQ(domain.get<std::string>("Other"), "kept");
        EXPECT_EQ(domain.get<bool>("mine"), true);
    }
}

TEST_F(Preferences, AWriteLeavesAFileThatCannotBeReadAsItWasAndSaysWhy)
{
    // The lists are never closed. So many levels would exhaust the stack of a parser that calls
    // itself for each one.
    std::string open = "<plist><dict><key>a</key>";
    for (int depth = 0; depth < 500'000; ++depth) {
        open += "<array>";
    }
    // The two cases with a NUL give their length, 66, because a string built from the bare literal
    // would end at the NUL and test a document cut short instead.
    std::pair<char const*, std::string> const unreadable[] = {
        {"binary", test::binaryPropertyList()},
        {"10,001 containers", test::propertyListOfContainers(10'001)},
        {"nested 65 deep", test::nestedPropertyList(65)},
        {"nested 9,999 deep", test::nestedPropertyList(9'999)},
        {"500,000 lists open", open},
        {"cut short", test::nestedPropertyList(1).substr(0, 200)},
        {"no dictionary on top", "<plist><array><string>kept</string></array></plist>"},
        {"100,100 references in 1,001 texts", test::propertyListWithReferencesInTexts(1'001, 100)},
        {"a million references", test::propertyListWithReferences(1'000'000)},
        {"a million ampersands in CDATA", test::propertyListWithAmpersandsInCdata(1'000'000)},
        {"10,000 references in a text of 1 MB", test::propertyListWithReferences(10'000, 1'000'000)},
        {"a NUL in a text", std::string("<plist><dict><key>Other</key><string>ke\0pt</string></dict></plist>", 66)},
        {"a NUL in a key", std::string("<plist><dict><key>Oth\0er</key><string>kept</string></dict></plist>", 66)},
    };
    for (auto const& [name, contents] : unreadable) {
        SCOPED_TRACE(name);
        test::writeFile(domain.file(), contents);
        // A reader sees an unreadable file as empty. A writer must not take that for an empty
        // domain, or it would replace the file with its own key alone.
        EXPECT_THAT(domain.values(), IsEmpty());
        EXPECT_FALSE(domain.setValue("mine", true));
        // Fails here, although removing a key from a domain without a file succeeds: the file may
        // hold the key, and nobody can tell.
        EXPECT_FALSE(domain.remove("Other"));
        EXPECT_FALSE(domain.update([](PropertyMap& values) { values["mine"] = true; }));
        EXPECT_EQ(test::readFile(domain.file()), contents);
    }
    EXPECT_THAT(test::readFile(systemLogFile()),
                HasSubstr("Left " + domain.file().string() + " unchanged: it holds no property list that can be read"));

    // A file of no bytes has nothing to lose, so it counts as an empty domain and not as a damaged
    // one.
    test::writeFile(domain.file(), "");
    ASSERT_TRUE(domain.setValue("mine", true));
    EXPECT_THAT(domain.keys(), ElementsAre("mine"));
}

TEST_F(Preferences, AnotherProcessKeepsWhatItWroteWhenOurWriteCannotReadIt)
{
    // One container past the limit: sound XML that another program may well have written, yet more
    // than our reader takes.
    auto const written = test::propertyListOfContainers(10'001);
    ASSERT_TRUE(succeeded(inChildProcess([&] {
        test::writeFile(domain.file(), written);
        return true;
    })));

    EXPECT_FALSE(PreferenceDomain::inFile(domain.file()).setValue("mine", true));
    EXPECT_EQ(test::readFile(domain.file()), written);
}

TEST_F(Preferences, AWriteWhoseOutcomeAReaderWouldRefuseFailsAndChangesNothing)
{
    // Each edit starts from a readable file and makes an unreadable one. The 10,000 lists and the
    // dictionary around them are 10,001 containers, each "&" has to be written as a reference, and
    // 17 << 20 is a text of 17 MiB.
    std::pair<char const*, std::function<void(PropertyMap&)>> const edits[] = {
        {"10,000 lists",
         [](PropertyMap& values) {
             for (int list = 1; list <= 10'000; ++list) {
                 values["list " + std::to_string(list)] = StringList{"a"};
             }
         }},
        {"100,001 references", [](PropertyMap& values) { values["note"] = std::string(100'001, '&'); }},
        {"larger than a preference file", [](PropertyMap& values) { values["note"] = std::string(17 << 20, 'x'); }},
    };
    ASSERT_TRUE(domain.setValue("Other", "kept"s));
    auto const before = test::readFile(domain.file());
    for (auto const& [name, edit] : edits) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(domain.update(edit));
        EXPECT_EQ(test::readFile(domain.file()), before);
    }
    EXPECT_THAT(test::readFile(systemLogFile()), HasSubstr("unchanged: the outcome would be more than a reader takes"));
    // A refused edit leaves nothing behind that blocks the next write, and "Other" is still there
    // to be kept.
    EXPECT_TRUE(domain.setValue("mine", true));
    EXPECT_EQ(domain.get<std::string>("Other"), "kept");
}

TEST_F(Preferences, AFileLargerThanAPreferenceFileIsNeitherReadNorReplaced)
{
    test::writeFile(domain.file(), test::propertyListOfContainers(1));
    // Grows a valid list to 256 MiB with a hole of zeros, which takes hardly any disk space.
    ASSERT_EQ(::truncate(domain.file().c_str(), 256 << 20), 0);

    EXPECT_THAT(domain.values(), IsEmpty());
    EXPECT_FALSE(domain.setValue("mine", true));
    EXPECT_EQ(boost::filesystem::file_size(domain.file()), 256 << 20);
    EXPECT_THAT(test::readFile(systemLogFile()),
                HasSubstr("Left " + domain.file().string() + " unchanged: it is larger than a preference file may be"));
}

TEST_F(Preferences, ALinkInTheDomainsPlaceIsNeitherFollowedNorReplaced)
{
    auto const secret = root / "private.plist";
    test::writeFile(secret, "<plist><dict><key>Token</key><string>s3cr3t</string></dict></plist>");
    boost::filesystem::create_directories(domain.file().parent_path());
    // Following the link would expose the target to readers and let a write change it; renaming a
    // new file over it would remove the link. The checks below exclude both the reading and the
    // replacing.
    boost::filesystem::create_symlink(secret, domain.file());

    EXPECT_FALSE(domain.exists());
    EXPECT_FALSE(domain.isWritable());
    EXPECT_THAT(domain.values(), IsEmpty());
    EXPECT_FALSE(domain.setValue("mine", true));
    EXPECT_TRUE(boost::filesystem::is_symlink(domain.file()));
    EXPECT_EQ(boost::filesystem::read_symlink(domain.file()), secret);
    EXPECT_THAT(test::readFile(systemLogFile()),
                HasSubstr("Left " + domain.file().string() + " unchanged: it is a link"));
}

TEST_F(Preferences, ARewriteKeepsTheFilesPermissions)
{
    ASSERT_TRUE(domain.setValue("a", true));
    // Narrower than the 0644 a new file commonly gets, so a rewrite that forgot the old mode would
    // open the file to other readers.
    boost::filesystem::permissions(domain.file(), boost::filesystem::owner_read | boost::filesystem::owner_write);
    ASSERT_TRUE(domain.setValue("b", true));
    EXPECT_EQ(boost::filesystem::status(domain.file()).permissions(),
              boost::filesystem::owner_read | boost::filesystem::owner_write);
}

TEST_F(Preferences, ARewriteLeavesNobodyButTheOwnerWriteAccess)
{
    ASSERT_TRUE(domain.setValue("a", true));
    boost::filesystem::permissions(domain.file(), boost::filesystem::perms(0666));
    ASSERT_TRUE(domain.setValue("b", true));
    // The old mode is kept except for the write bits of group and others: 0666 without 0022 is
    // 0644.
    EXPECT_EQ(boost::filesystem::status(domain.file()).permissions(), boost::filesystem::perms(0644));
}

TEST_F(Preferences, IsDistrustedWhenOthersCouldHaveChosenWhatItSays)
{
    constexpr uid_t anotherUser = 65534;
    // A domain without a file says nothing that another could have chosen, so there is nothing to
    // distrust.
    EXPECT_EQ(domain.distrust(), "");
    ASSERT_TRUE(domain.setValue("ApiHost", "cloud.velmora.example"s));
    EXPECT_EQ(domain.distrust(), "");

    struct Case
    {
        char const* change;
        // An ASSERT in here leaves only the lambda. The failure is recorded, but the loop carries
        // on with the case. Giving the file to another user needs root's rights.
        std::function<void()> make;
        char const* distrust;
    };
    auto const file = domain.file();
    for (auto const& [change, make, distrust] : std::vector<Case>{
             {"writable by all", [&] { boost::filesystem::permissions(file, boost::filesystem::perms(0666)); },
              "others than its owner may write to it"},
             {"writable by the group", [&] { boost::filesystem::permissions(file, boost::filesystem::perms(0664)); },
              "others than its owner may write to it"},
             {"another user's", [&] { ASSERT_EQ(::chown(file.c_str(), anotherUser, anotherUser), 0); },
              "it belongs to another user"},
             {"a named pipe",
              [&] {
                  boost::filesystem::remove(file);
                  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
              },
              "it is not a regular file"},
         }) {
        SCOPED_TRACE(change);
        // Starts each case from a new file. A rewrite keeps permissions, so the mode or owner from
        // the case before could otherwise show up in this one.
        boost::filesystem::remove(file);
        ASSERT_TRUE(domain.setValue("ApiHost", "cloud.velmora.example"s));
        make();
        EXPECT_EQ(domain.distrust(), distrust);
    }
}

TEST_F(Preferences, AReaderHoldingTheFolderDoesNotStopAWriter)
{
    boost::filesystem::create_directories(domain.file().parent_path());
    auto const folder = FileDescriptor::open(domain.file().parent_path(), O_RDONLY | O_DIRECTORY);
    // flock needs only an open descriptor, so whoever may read the folder can hold this lock.
    // Locks of separate opens conflict even within one process, so a writer that locked the folder
    // itself would wait here for ever.
    ASSERT_EQ(::flock(folder.get(), LOCK_EX), 0);
    EXPECT_TRUE(domain.setValue("mine", true));
    EXPECT_EQ(domain.get<bool>("mine"), true);
}

TEST_F(Preferences, ALockFileThatOthersCouldHoldIsRefused)
{
    auto const lockFile = domain.file().parent_path() / folderLockName;
    test::writeFile(lockFile, "");
    // Read access is enough to open the file and hold its lock, which would let another user stall
    // each writer. So such a file is refused, not waited for.
    boost::filesystem::permissions(lockFile, boost::filesystem::owner_read | boost::filesystem::others_read);
    EXPECT_FALSE(domain.setValue("mine", true));

    boost::filesystem::remove(lockFile);
    boost::filesystem::create_symlink(root / "elsewhere", lockFile);
    EXPECT_FALSE(domain.setValue("mine", true));
    // Opening the lock file through the link would have created its target.
    EXPECT_FALSE(boost::filesystem::exists(root / "elsewhere"));
    EXPECT_FALSE(domain.exists());
}

TEST(PropertyList, AFileThatIsCutShortIsNotTakenForAWholeOne)
{
    PropertyMap const values{{"a", "text"s}, {"b", std::int64_t{12}}, {"c", StringList{"x"}}, {"d", Data{1, 2, 3}}};
    auto const xml = toPropertyList(values).value();
    for (std::size_t length = 0; length < xml.size(); ++length) {
        // A prefix may fail to parse, and value_or then makes the comparison hold; if it does
        // parse, it has to give all the values. What is ruled out is a result with some entries
        // missing.
        EXPECT_EQ(parsePropertyList(xml.substr(0, length)).value_or(values), values) << length;
    }
}

TEST_F(Preferences, ProcessesThatWriteAtOnceLoseNothing)
{
    constexpr int writers = 4;
    constexpr int keysEach = 25;
    std::vector<pid_t> children;
    for (int writer = 0; writer < writers; ++writer) {
        children.push_back(inChildProcess([&] {
            auto written = true;
            for (int key = 0; key < keysEach; ++key) {
                // setValue stands first so that it runs even after an earlier failure. The keys
                // never overlap: writer 0 takes 0 to 24, writer 3 takes 75 to 99.
                written = domain.setValue(std::to_string(writer * keysEach + key), true) && written;
            }
            return written;
        }));
    }
    EXPECT_TRUE(std::ranges::all_of(children, succeeded));
    // 100 keys in all. Two writers that read the same state and wrote in turn would lose one of
    // them.
    EXPECT_EQ(domain.keys().size(), writers * keysEach);
}

TEST_F(Preferences, NeitherAReaderNorAKilledWriterLeavesHalfAFileToSee)
{
    // Makes the file long, so that a write in place would leave a wide gap in which a reader could
    // catch it unfinished.
    std::string const ballast(200'000, 'x');
    ASSERT_TRUE(domain.setValue("ballast", ballast));
    auto const writer = inChildProcess([&] {
        // Writes until it is killed. If a write fails, the loop ends early and the count may never
        // pass 50.
        for (std::int64_t count = 0; domain.setValue("count", count); ++count) {
        }
        return false;
    });
    EXPECT_TRUE(test::waitUntil([&] {
        // Compared inside EXPECT_TRUE so that a failure doesn't print 200,000 characters twice.
        EXPECT_TRUE(domain.get<std::string>("ballast") == ballast);
        // An empty optional compares less than any number, so this also waits while there is no
        // count yet.
        return domain.get<std::int64_t>("count") > 50;
    }));
    ::kill(writer, SIGKILL);
    // Also reaps the writer, so it is surely gone before the next write.
    EXPECT_FALSE(succeeded(writer));

    // Whatever the killed writer held or left half done must not stand in the way of later
    // writers.
    EXPECT_TRUE(domain.setValue("after", true));
    EXPECT_THAT(domain.keys(), ElementsAre("after", "ballast", "count"));
}

TEST_F(Preferences, LoginItemsKeepTheirOrderAndAppearOnce)
{
    for (auto const& item : {LoginItem{"/b.app", true}, LoginItem{"/c.app", true}, LoginItem{"/b.app", false}}) {
        ASSERT_TRUE(addLoginItem(item));
    }
    // Adding "/b.app" again moved it to the end with its new flag, instead of adding a second
    // entry or changing the first in place.
    EXPECT_THAT(loginItems(), ElementsAre(LoginItem{"/c.app", true}, LoginItem{"/b.app", false}));
}

TEST(Bundle, InformationIsReadAmongEntriesOfOtherTypes)
{
    test::TemporaryRoot const root;
    // The nested dictionary comes first and uses the same key, so a search by key name alone would
    // return "9". The dictionary itself is left out of the result, having no type to be returned
    // as.
    test::writeFile(root / "A.app/Contents/Info.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>Nested</key><dict><key>CFBundleShortVersionString</key><string>9</string></dict>
        <key>CFBundleShortVersionString</key><string>1.2.3</string></dict></plist>)");

    EXPECT_EQ(bundleInformation(root / "A.app"), (PropertyMap{{"CFBundleShortVersionString", "1.2.3"s}}));
    // A missing bundle gives nothing at all, which a caller can tell from a bundle with an empty
    // list.
    EXPECT_EQ(bundleInformation(root / "B.app"), std::nullopt);
}

} // namespace
} // namespace qv::platform
