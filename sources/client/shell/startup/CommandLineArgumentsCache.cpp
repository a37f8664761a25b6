/*
 * Keeps one argument list in the application settings, written by `save` and taken out again by
 * `restore`.
 */
#include "client/shell/startup/CommandLineArgumentsCache.h"

#include "client/common/settings/ApplicationSettings.h"

namespace qv::cloud::client::CommandLineArgumentsCache {
namespace {

constexpr auto settingsKey = "CommandLineArguments";

} // namespace

void save(QStringList const& arguments)
{
    ApplicationSettings().setValue(settingsKey, arguments);
}

QStringList restore(QStringList const& given)
{
    ApplicationSettings settings;
    auto const saved = settings.value(settingsKey).toStringList();
    // Also covers a missing key, which reads as an empty list.
    if (saved.isEmpty()) {
        return given;
    }
    settings.remove(settingsKey);
    // The first entry is the program, so a size of 1 means no arguments. Given {"app"} and saved
    // {"app", "--robotRpc"}, the saved list wins; given {"app", "--robotQml"}, the given one does.
    return given.size() > 1 ? given : saved;
}

} // namespace qv::cloud::client::CommandLineArgumentsCache
