#pragma once

#include <boost/filesystem/path.hpp>

#include <vector>

// The applications that start when the user logs in. Safe to call from any thread.
namespace qv::platform {

struct LoginItem
{
    boost::filesystem::path path;
    bool hidden = false;

    bool operator==(LoginItem const&) const = default;
};

/// Puts the item at the end of the list, in place of an earlier one with the same path.
[[nodiscard]] bool addLoginItem(LoginItem const& item);

[[nodiscard]] std::vector<LoginItem> loginItems();

} // namespace qv::platform
