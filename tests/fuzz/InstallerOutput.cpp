// The system installer's output, which a package can fill with anything: progress, success and failure phrases.
// Progress stays a fraction, and an installation that fails never counts as a success.

#include "tests/fuzz/ScriptedInstaller.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    qv::fuzz::ScriptedInstaller installer;
    installer.choiceOutput = {"<?xml version=\"1.0\"?>\n", "<plist><array/></plist>\n"};
    installer.output = qv::fuzz::linesOf(qv::fuzz::asText(data, size));
    installer.install();
    return 0;
}
