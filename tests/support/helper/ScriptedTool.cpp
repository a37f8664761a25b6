#include "tests/support/helper/ScriptedTool.h"

#include "platform/Root.h"
#include "tests/support/Files.h"

#include <boost/filesystem/operations.hpp>

namespace qv::test {

void installScriptedTool(std::string_view fixedPath, std::string_view script)
{
    auto const tool = platform::systemPath(fixedPath);
    // What is there may be a link to a program of the build.
    boost::filesystem::remove(tool);
    writeFile(tool, "#!/bin/sh\n" + std::string(script) + '\n');
    boost::filesystem::permissions(tool, boost::filesystem::owner_all);
}

} // namespace qv::test
