#include "helpertool/common/CommandAssembly.h"

#include "platform/Root.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <locale>
#include <map>
#include <optional>
#include <sstream>

namespace qv::cloud::helper {

namespace {

constexpr std::string_view domainPrefix = "com.velmora.";

/// What a word may hold and still be written without quotes.
constexpr std::string_view plainPunctuation = "-_./=,:+";

/// Extracting as the system's administrator would otherwise restore the owners and the special modes of the archive.
constexpr std::array<std::string_view, 2> keepOwnOwnerAndModes{"--no-same-owner", "--no-same-permissions"};

/// The one option that the installer sends, to drop the folders above a payload's files. Any other word could make tar
/// run a program of the sender's choice, read another archive or write elsewhere, so none is let through.
constexpr std::string_view stripComponents = "--strip-components";

/// Three digits hold `deepestFolder`, the most that can be worth stripping.
constexpr std::size_t longestCount = 3;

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

/// An option such as "--strip-components 2" is two words, but no option may say more than tar reads in it.
std::vector<std::string> optionWords(std::vector<std::string> const& options)
{
    std::vector<std::string> words;
    for (auto const& option : options) {
        std::istringstream split(option);
        split.imbue(std::locale::classic());
        std::copy(std::istream_iterator<std::string>(split), std::istream_iterator<std::string>(),
                  std::back_inserter(words));
    }
    return words;
}

bool isComponentCount(std::string const& word)
{
    return !word.empty() && word.size() <= longestCount
           && std::ranges::all_of(word, [](char digit) { return std::isdigit(digit, std::locale::classic()); })
           && std::stoul(word) <= deepestFolder;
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

std::optional<std::string> refusedArchiveOption(std::vector<std::string> const& options)
{
    auto const words = optionWords(options);
    for (std::size_t index = 0; index < words.size(); index += 2) {
        auto const& word = words[index];
        auto const count = index + 1 < words.size() ? words[index + 1] : "";
        if (word != stripComponents) {
            return word;
        }
        if (!isComponentCount(count)) {
            return count.empty() ? word : word + ' ' + count;
        }
    }
    return std::nullopt;
}

std::vector<std::string> extractArchiveArguments(ExtractArchiveRequest const& request)
{
    if (request.source.empty() || refusedArchiveOption(request.options)) {
        return {};
    }
    std::vector<std::string> arguments{"xvf", request.source};
    std::ranges::move(optionWords(request.options), std::back_inserter(arguments));
    arguments.insert(arguments.end(), keepOwnOwnerAndModes.begin(), keepOwnOwnerAndModes.end());
    return arguments;
}

std::string shellWord(std::string const& word)
{
    auto const plain = !word.empty() && std::ranges::all_of(word, [](char character) {
        return std::isalnum(character, std::locale::classic())
               || plainPunctuation.find(character) != std::string_view::npos;
    });
    return plain ? word : quote(word);
}

std::string commandLineOf(std::string_view program, std::vector<std::string> const& arguments)
{
    std::string line(program);
    for (auto const& word : arguments) {
        line += ' ' + shellWord(word);
    }
    return line;
}

} // namespace qv::cloud::helper
