#pragma once

#include "installer/Exception.h"
#include "installer/package/PkgInstaller.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/TemporaryRoot.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace qv::fuzz {

/// Lines as the helper's reader hands them on, each with its line feed but for a last one without.
inline std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        auto const end = std::min(text.find('\n'), text.size() - 1) + 1;
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

/// Installs a package whose system installer prints what the harness gives it: the choice list that the package
/// offers, then the installation's own output.
class ScriptedInstaller : public installer::util::CommandExecutorDefault
{
public:
    using CommandExecutorDefault::execute;

    void execute(std::string const&, installer::util::LineCallback const& onLine, Arguments const&) override
    {
        std::ranges::for_each(choiceOutput, onLine);
    }

    void executeWithPrivileges(std::string const& command, installer::util::LineCallback const& onLine,
                               Arguments const&) override
    {
        if (command == installer::util::k_cmdInstallerExecutablePath) {
            std::ranges::for_each(output, onLine);
        }
    }

    /// Runs a whole installation, checking what holds whichever way it ends.
    void install()
    {
        test::TemporaryRoot const root;
        auto const temporary = root / "tmp";
        boost::filesystem::create_directories(temporary);
        std::vector<float> progress;
        installer::util::PkgInstaller installer({.unattended = true,
                                                 .appLocation = root / "Applications",
                                                 .temporaryFolder = temporary,
                                                 .progressCallback = [&](float value) { progress.push_back(value); }},
                                                *this);
        try {
            installer.start(root / "Tool.pkg");
        } catch (installer::Exception const&) {
            FUZZ_CHECK(!installer.succeeded());
        }
        for (auto const value : progress) {
            FUZZ_CHECK(std::isfinite(value) && value >= 0 && value <= 1);
        }
        // The choice file lives only as long as the installation.
        FUZZ_CHECK(boost::filesystem::is_empty(temporary));
    }

    std::vector<std::string> choiceOutput;
    std::vector<std::string> output;
};

} // namespace qv::fuzz
