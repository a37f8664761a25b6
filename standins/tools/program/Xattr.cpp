#include "standins/tools/program/Tools.h"

#include <boost/filesystem/operations.hpp>

#include <iostream>

namespace standins::tools {

/// Images here carry no extended attributes, so a file counts as hidden when its name ends in " (hidden)" before the
/// extension.
void runXattr(Arguments const& arguments)
{
    if (arguments.size() != 1) {
        throw UsageError("FILE");
    }
    boost::filesystem::path const file = arguments[0];
    if (!exists(file)) {
        throw std::runtime_error("No such file: " + file.string());
    }
    if (file.stem().string().ends_with(" (hidden)")) {
        std::cout << "com.apple.FinderInfo\n";
    }
}

} // namespace standins::tools
