// The choices that a package offers, as the system installer lists them before an installation. Portavo keeps their
// XML, edits it and hands it back; whatever the list holds, the edited file stays in the temporary folder and is
// removed with the installation.

#include "tests/fuzz/ScriptedInstaller.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    qv::fuzz::ScriptedInstaller installer;
    installer.choiceOutput = qv::fuzz::linesOf(qv::fuzz::asText(data, size));
    installer.output = {"installer:%50.0\n", "installer: The install was successful.\n"};
    installer.install();
    return 0;
}
