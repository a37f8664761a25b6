#include "helpertool/common/CommandAssembly.h"

#include "platform/Root.h"

#include <map>

namespace qv::cloud::helper {

namespace {

constexpr std::string_view domainPrefix = "com.velmora.";

/// The characters that keep a meaning for the shell between double quotes.
std::map<char, std::string_view> const quoteReplacements{
    {'"', R"(\")"},
    {'$', R"(\$)"},
    {'\\', R"(\\)"},
    {'`', R"(\`)"},
};

/// Quoted, because the root's own name may need it.
std::string systemTool(std::string_view fixedPath)
{
    return quote(platform::systemPath(fixedPath).string());
}

std::string defaultsCommand(std::string const& verb, std::string const& domain, std::string const& arguments)
{
    // Domains come from product-information files, and must not choose the folder that is written to.
    if (domain.find('/') != std::string::npos) {
        return {};
    }
    auto const name = domain.starts_with(domainPrefix) ? domain : std::string(domainPrefix) + domain;
    auto const file = platform::standardFolder(platform::StandardFolder::Preferences) / name;
    return systemTool("/usr/bin/defaults") + ' ' + verb + ' ' + quote(file.string()) + arguments;
}

std::string typedValue(std::string const& text)
{
    return "-string " + quote(text);
}

std::string typedValue(std::int32_t number)
{
    return "-integer " + std::to_string(number);
}

} // namespace

std::string quote(std::string_view text)
{
    std::string quoted = "\"";
    for (auto const character : text) {
        if (auto const replacement = quoteReplacements.find(character); replacement != quoteReplacements.end()) {
            quoted += replacement->second;
        } else {
            quoted += character;
        }
    }
    return quoted + '"';
}

std::string assembleInstallerCommand(RunInstallerRequest const& request)
{
    auto command = systemTool("/usr/sbin/installer");
    if (request.verboseR) {
        command += " -verboseR";
    }
    if (request.showChoicesXML) {
        command += " -showChoicesXML";
    }
    if (request.choiceChangesXML) {
        command += " -applyChoiceChangesXML " + quote(*request.choiceChangesXML);
    }
    command += " -pkg " + quote(request.pkg);
    if (request.target) {
        command += " -target " + quote(*request.target);
    }
    return command;
}

template <typename Value>
std::string assembleDefaultsWriteCommand(DefaultsWriteRequest<Value> const& request)
{
    return defaultsCommand("write", request.domain, ' ' + quote(request.key) + ' ' + typedValue(request.value));
}

template std::string assembleDefaultsWriteCommand(DefaultsWriteRequest<std::string> const&);
template std::string assembleDefaultsWriteCommand(DefaultsWriteRequest<std::int32_t> const&);

std::string assembleDefaultsReadCommand(DefaultsReadRequest const& request)
{
    return defaultsCommand("read", request.domain, ' ' + quote(request.key));
}

std::string assembleDefaultsDeleteCommand(DefaultsDeleteRequest const& request)
{
    return defaultsCommand("delete", request.domain, "");
}

std::string assembleExtractArchiveCommand(ExtractArchiveRequest const& request)
{
    if (request.source.empty()) {
        return {};
    }
    auto command = "tar xvf " + quote(request.source) + ' ';
    // Unquoted, so that an option such as "--strip-components 2" splits.
    for (auto const& option : request.options) {
        command += option + ' ';
    }
    if (!request.destination.empty()) {
        command += "-C " + quote(request.destination);
    }
    return command;
}

std::string assembleExpandPackageCommand(ExpandPackageRequest const& request)
{
    if (request.source.empty() || request.destination.empty()) {
        return {};
    }
    return "pkgutil --expand " + quote(request.source) + ' ' + quote(request.destination);
}

} // namespace qv::cloud::helper
