#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The system tools. Each knows only the forms that Portavo uses, and reports a failure by throwing.
namespace standins::tools {

/// Without the program's name.
using Arguments = std::vector<std::string>;

/// The arguments fit none of the forms given as the text.
class UsageError : public std::runtime_error
{
public:
    explicit UsageError(std::string const& forms)
        : std::runtime_error("usage: " + forms)
    {
    }
};

void runHdiutil(Arguments const& arguments);
void runInstaller(Arguments const& arguments);
void runOpen(Arguments const& arguments);
void runPkgutil(Arguments const& arguments);
void runXattr(Arguments const& arguments);

} // namespace standins::tools
