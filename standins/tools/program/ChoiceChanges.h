#pragma once

#include "standins/tools/Installation.h"

#include <iosfwd>

// The property list in which a package's choices are shown and changed.
namespace standins::tools {

void printChoiceChanges(packages::Manifest const& manifest, std::ostream& output);

/// Throws `Refusal` for a file that is malformed, names a choice that the package lacks or gives a relative location.
[[nodiscard]] Choices readChoiceChanges(packages::Manifest const& manifest, boost::filesystem::path const& file);

} // namespace standins::tools
