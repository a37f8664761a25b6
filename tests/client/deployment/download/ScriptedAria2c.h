#pragma once

#include "platform/Bundle.h"
#include "tests/support/Files.h"

#include <boost/filesystem/operations.hpp>

#include <string>

namespace qv::test {

/// Gives the application a bundle in `folder` whose aria2c is a shell script, for what the real one will not do on
/// demand. The script starts in that folder.
class ScriptedAria2c
{
public:
    ScriptedAria2c(boost::filesystem::path const& folder, std::string const& script,
                   std::string const& interpreter = "/bin/sh")
    {
        auto const bundle = folder / "Portavo.app";
        auto const file = writeFile(bundle / "Contents/MacOS/aria2c",
                                    "#!" + interpreter + "\ncd \"${0%/Portavo.app/*}\"\n" + script + "\n");
        permissions(file, boost::filesystem::owner_all);
        platform::overrideApplicationBundle(bundle);
    }

    ~ScriptedAria2c() { platform::overrideApplicationBundle(std::nullopt); }

    ScriptedAria2c(ScriptedAria2c const&) = delete;
    ScriptedAria2c& operator=(ScriptedAria2c const&) = delete;
};

} // namespace qv::test
