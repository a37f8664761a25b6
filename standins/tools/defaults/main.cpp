#include "platform/PreferenceDomain.h"
#include "platform/Root.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

namespace {

using qv::platform::PreferenceDomain;
using qv::platform::PropertyValue;

constexpr char usage[] = "usage: write PATH KEY -string|-integer VALUE | read PATH KEY | delete PATH";

/// `path` is that of the domain's file without ".plist".
PreferenceDomain domainAt(std::string const& path)
{
    boost::filesystem::path const file = path + ".plist";
    if (file.parent_path() != standardFolder(qv::platform::StandardFolder::Preferences)) {
        throw std::runtime_error(path + " is not in the preferences folder");
    }
    return PreferenceDomain::inFile(file);
}

PropertyValue parseValue(std::string const& type, std::string const& text)
{
    if (type == "-string") {
        return text;
    }
    std::int64_t number = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (type != "-integer" || error != std::errc{} || end != text.data() + text.size()) {
        throw std::invalid_argument(usage);
    }
    return number;
}

void printValue(PreferenceDomain const& domain, std::string const& key)
{
    if (auto const text = domain.get<std::string>(key)) {
        std::cout << *text << '\n';
    } else if (auto const number = domain.get<std::int64_t>(key)) {
        std::cout << *number << '\n';
    } else {
        throw std::runtime_error("the domain has no text or number named " + key);
    }
}

void requireWritten(bool written)
{
    if (!written) {
        throw std::runtime_error("could not change the domain");
    }
}

void run(std::vector<std::string> const& arguments)
{
    if (arguments.size() == 5 && arguments[0] == "write") {
        requireWritten(domainAt(arguments[1]).setValue(arguments[2], parseValue(arguments[3], arguments[4])));
    } else if (arguments.size() == 3 && arguments[0] == "read") {
        printValue(domainAt(arguments[1]), arguments[2]);
    } else if (arguments.size() == 2 && arguments[0] == "delete") {
        requireWritten(domainAt(arguments[1]).erase());
    } else {
        throw std::invalid_argument(usage);
    }
}

} // namespace

int main(int argc, char** argv)
{
    try {
        run({argv + 1, argv + argc});
        return EXIT_SUCCESS;
    } catch (std::exception const& error) {
        std::cerr << "defaults: " << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
