/*
 * PkgInstaller runs here against scripted output instead of the system's installer, and the tests
 * check the progress, messages, success and error codes that it derives from the lines. A start
 * first asks for the package's choices through execute() and then installs through
 * executeWithPrivileges(), so the two vectors of the executor script the two halves of a run.
 * Installer and progress last for a whole test, so several runs in one test share them.
 */
#include "installer/package/PkgInstaller.h"
#include "tests/installer/Matchers.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

namespace qv::installer::util {
namespace {

using namespace testing;

/// A system installer that prints what the test says.
class ScriptedExecutor : public CommandExecutorDefault
{
public:
    using CommandExecutorDefault::execute;

    // Whatever the command is, it prints the choices.
    void execute(std::string const&, LineCallback const& onLine, Arguments const&) override
    {
        std::ranges::for_each(choiceOutput, onLine);
    }

    void executeWithPrivileges(std::string const& command, LineCallback const& onLine,
                               Arguments const& arguments) override
    {
        // Other privileged commands print nothing. The choices file is the last argument and is
        // read during the call, so the test does not depend on its outliving the command.
        if (command == k_cmdInstallerExecutablePath) {
            choiceFile = test::readFile(arguments.back());
            std::ranges::for_each(output, onLine);
        }
    }

    std::vector<std::string> choiceOutput{"a warning\n", "<?xml version=\"1.0\"?>\n", "<plist><array/></plist>\n"};
    std::vector<std::string> output;
    std::string choiceFile;
};

class InstallerOutput : public Test
{
protected:
    void run(std::vector<std::string> lines)
    {
        executor.output = std::move(lines);
        installer.start("Tool.pkg");
    }

    test::TemporaryRoot root;
    ScriptedExecutor executor;
    std::vector<float> progress;
    // Declared last because it uses the root, the executor and the progress, which must exist
    // before it and outlive it.
    PkgInstaller installer{{.unattended = true,
                            .temporaryFolder = root.path(),
                            .progressCallback = [this](float fraction) { progress.push_back(fraction); }},
                           executor};
};

TEST_F(InstallerOutput, GivesProgressOnlyForWholeLinesUpToTheWholeAndNoSuccessWithoutItsPhrase)
{
    // Only 45.5, 100.0 and 12.0 count. The others lack the decimals, have text after the number or
    // a space in front, or exceed 100. Of the eight lines the empty one is no message, which
    // leaves seven.
    run({"installer:%45.5", "installer:%45", "", "installer:%4.5 done", " installer:%1.0", "installer:%977.75",
         "installer:%100.0", "installer:%12.0\n"});

    EXPECT_THAT(progress, ElementsAre(FloatEq(0.455F), FloatEq(1.0F), FloatEq(0.12F)));
    EXPECT_FALSE(installer.succeeded());
    EXPECT_THAT(installer.messages(), AllOf(SizeIs(7), Contains("installer:%12.0")));
}

TEST_F(InstallerOutput, SurvivesAProgressLineOfAnyLength)
{
    // The single value comes from the first line, 50 with a million decimals. Digits are needed on
    // both sides of the point, and an exponent is not accepted.
    run({"installer:%50." + std::string(1'000'000, '0'), "installer:%.5", "installer:%5.", "installer:%1.0e1"});

    EXPECT_THAT(progress, ElementsAre(FloatEq(0.5F)));
}

TEST_F(InstallerOutput, DropsTheMessagesAtTheFirstSuccessOnly)
{
    // The first success phrase clears everything up to and including itself. The second one is
    // kept like an ordinary message.
    run({"before", "installer:PHASE:The software was successfully installed.", "after", "The install was successful"});

    EXPECT_TRUE(installer.succeeded());
    EXPECT_THAT(installer.messages(), ElementsAre("after", "The install was successful"));
}

TEST_F(InstallerOutput, TurnsAFailurePhraseIntoItsCodeEvenAfterSuccess)
{
    std::map<std::string, int> const codes{
        {"Installation cannot proceed, as not all requirements were met. This product requires at least OSX 11", 23},
        {"x: The installer cannot update programs that are running.", 4},
        {"The application cannot be found in the stored installation directory.", 6},
        {"installer: Failed to insert requested disc.", 24},
        {"installer: The install failed; installer: Error - Installation folder not found!", 3},
    };
    // Not a structured binding, which clang 14 cannot capture.
    for (auto const& phrase : codes) {
        auto const& line = phrase.first;
        EXPECT_THAT([&] { run({"The install was successful", line}); }, failsWith(phrase.second)) << line;
        // The success phrase came first in the same run, so the failure has to take the success
        // back.
        EXPECT_FALSE(installer.succeeded());
    }
}

TEST_F(InstallerOutput, KeepsOnlyTheXmlOfTheChoicesAndHeedsErrorsAmongThem)
{
    run({});
    EXPECT_THAT(executor.choiceFile, AllOf(StartsWith("<?xml"), Not(HasSubstr("warning"))));

    // The error wins although complete XML follows it.
    executor.choiceOutput.insert(executor.choiceOutput.begin(), "installer: Error - A more recent version of X\n");
    EXPECT_THAT([&] { run({}); }, failsWith(17));

    // The plist is never closed, so the choices cannot be parsed.
    executor.choiceOutput = {"<?xml version=\"1.0\"?><plist>"};
    EXPECT_THAT([&] { run({}); }, failsWith(15));
}

} // namespace
} // namespace qv::installer::util
