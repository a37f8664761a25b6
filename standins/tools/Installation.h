#pragma once

#include "standins/packages/Package.h"

#include <boost/filesystem/path.hpp>

#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace standins::tools {

/// A reason not to install. Its text is a whole line of the installer's output, worded as callers expect it.
class Refusal : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Where the user's choices differ from the package's own.
struct Choices
{
    std::set<packages::Component> deselected{};
    std::map<packages::Component, boost::filesystem::path> locations{};
};

/// Where one package goes under the root, and how its product is registered there.
class Installation
{
public:
    /// Throws `Refusal` for an update whose product is not installed.
    Installation(packages::Manifest manifest, Choices choices);

    [[nodiscard]] boost::filesystem::path const& productFolder() const { return m_productFolder; }

    /// Throws `Refusal` when a higher version is registered and still on disk.
    void refuseDowngrade() const;

    /// The place of a file of the payload, or nothing when its component is deselected.
    [[nodiscard]] std::optional<boost::filesystem::path> targetOf(packages::Component component,
                                                                  boost::filesystem::path const& file) const;

    /// Writes the preferences through which the product is detected, so it belongs after the last file.
    void registerProduct() const;

private:
    [[nodiscard]] boost::filesystem::path locationOf(packages::Component component) const;

    packages::Manifest m_manifest;
    Choices m_choices;
    boost::filesystem::path m_productFolder;
};

/// Leaves on disk what installing the package would, without building it and whatever version is there. An empty
/// `location` stands for the standard one. Returns the product's folder.
boost::filesystem::path installDirectly(packages::Package const& package, boost::filesystem::path const& location = {});

} // namespace standins::tools
