#include "platform/LoginItems.h"

#include "platform/PreferenceDomain.h"

#include <algorithm>

namespace qv::platform {

namespace {

constexpr auto itemsKey = "LoginItems";
constexpr auto hiddenItemsKey = "HiddenLoginItems";

PreferenceDomain loginItemsDomain()
{
    return {"loginwindow", PreferenceScope::User};
}

StringList paths(PropertyMap const& values, char const* key)
{
    return findProperty<StringList>(values, key).value_or(StringList());
}

void setListed(PropertyMap& values, char const* key, std::string const& path, bool listed)
{
    auto list = paths(values, key);
    std::erase(list, path);
    if (listed) {
        list.push_back(path);
    }
    values.insert_or_assign(key, std::move(list));
}

} // namespace

bool addLoginItem(LoginItem const& item)
{
    return loginItemsDomain().update([&](PropertyMap& values) {
        setListed(values, itemsKey, item.path.string(), true);
        setListed(values, hiddenItemsKey, item.path.string(), item.hidden);
    });
}

std::vector<LoginItem> loginItems()
{
    auto const values = loginItemsDomain().values();
    auto const hidden = paths(values, hiddenItemsKey);

    std::vector<LoginItem> items;
    for (auto const& path : paths(values, itemsKey)) {
        items.push_back({path, std::ranges::find(hidden, path) != hidden.end()});
    }
    return items;
}

} // namespace qv::platform
