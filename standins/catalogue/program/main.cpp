#include "standins/catalogue/program/Commands.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <span>

using namespace standins::catalogue;

namespace {

constexpr char usage[] = R"(usage: standin_catalogue_tool COMMAND [OPTION...] [PRODUCT NAME...]

Commands, which print JSON and take every product unless some are named:
  list                 describe the products and their downloads
  install              put the products on disk under PORTAVO_ROOT, as if installed
  medium               mount the install medium "Velmora Drive" under PORTAVO_ROOT; unless
                       products are named, it holds the members of its bundle

Options:
  --products N         add N generated products to the catalogue
  --generated          take the generated products
  --version VERSION    take this version instead of the newest
  --location FOLDER    install, or write the medium, there instead of in the standard place
  --bundle UPID        the bundle that the medium names instead of the built-in one
  --oldest             put first releases on the medium, so that the cloud has their updates
  --hostile-library-parts
                       put beside each library's package a part that also holds a set-user file,
                       a link out of the library and, for root, a device)";

struct Command
{
    std::string_view name;
    nlohmann::json (*run)(Catalogue const&, Request const&);
};

constexpr std::array commands{Command{"list", listProducts}, Command{"install", installProducts},
                              Command{"medium", writeInstallMedium}};

Request parseRequest(Catalogue& catalogue, std::span<char* const> arguments)
{
    Request request;
    std::optional<std::string> count;
    std::map<std::string, std::optional<std::string>*> const values{{"--products", &count},
                                                                    {"--version", &request.version},
                                                                    {"--location", &request.location},
                                                                    {"--bundle", &request.bundle}};
    std::vector<std::string> names;
    bool takeGenerated = false;

    for (std::size_t index = 0; index < arguments.size(); ++index) {
        std::string const word = arguments[index];
        if (word == "--generated") {
            takeGenerated = true;
        } else if (word == "--oldest") {
            request.oldest = true;
        } else if (word == "--hostile-library-parts") {
            request.hostileLibraryParts = true;
        } else if (!word.starts_with("--")) {
            names.push_back(word);
        } else if (values.contains(word) && ++index < arguments.size()) {
            *values.at(word) = arguments[index];
        } else {
            throw std::invalid_argument(usage);
        }
    }

    auto generated = catalogue.addGenerated(std::stoul(count.value_or("0")));
    if (takeGenerated) {
        request.products = std::move(generated);
    } else if (names.empty()) {
        request.products = catalogue.products();
        request.productsChosen = false;
    }
    for (auto const& name : names) {
        request.products.push_back(catalogue.productNamed(name));
    }
    return request;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        auto const command = std::ranges::find(commands, std::string_view(argc > 1 ? argv[1] : ""), &Command::name);
        if (command == commands.end()) {
            throw std::invalid_argument(usage);
        }
        // No command asks the catalogue for an artifact's file, so there is no cache.
        Catalogue catalogue({});
        auto const request = parseRequest(catalogue, {argv + 2, argv + argc});
        std::cout << command->run(catalogue, request).dump(2) << '\n';
        return EXIT_SUCCESS;
    } catch (std::exception const& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
}
