#pragma once

#include "installer/Configuration.h"

#include <string>

// The property list that tells the system installer which parts of a package to install, and where.
namespace qv::installer::util {

/// Edits the file in place: switches off Mosswick and the components that the configuration deselects, and gives the
/// application and the library their configured locations. Throws `Exception`.
void patchChoiceChangesXml(boost::filesystem::path const& file, Configuration const& configuration);

namespace detail {

/// The identifier of the component's choice. Throws `Exception` for a value that names no component.
[[nodiscard]] std::string translateInstallSelectedConfig(InstallComponentType component,
                                                         Configuration const& configuration);

/// The name of the folder of a content library that `poweredBy` plays.
[[nodiscard]] std::string getContentFolderName(std::string const& productName, std::string const& poweredBy);

} // namespace detail

} // namespace qv::installer::util
