// Writes the seeds of those corpora whose formats are binary, each made by the code that makes the real thing for the
// stand-ins and the tests, into the corpus folder given as the one argument. The files that it writes are committed.

#include "libs/commons/CatalogueConstants.h"
#include "standins/catalogue/Medium.h"

#include <boost/filesystem/operations.hpp>

#include <fstream>
#include <iostream>
#include <string_view>

namespace {

namespace fs = boost::filesystem;
using namespace standins::catalogue;

class Corpora
{
public:
    explicit Corpora(fs::path folder)
        : m_folder(std::move(folder))
    {
    }

    void write(std::string_view harness, std::string_view name, std::string_view bytes) const
    {
        auto const folder = m_folder / std::string(harness);
        fs::create_directories(folder);
        std::ofstream(folder / std::string(name), std::ios::binary).write(bytes.data(), std::ssize(bytes));
    }

private:
    fs::path m_folder;
};

void writeMediumDescriptors(Corpora const& corpora)
{
    auto const& bundle = qv::commons::s_bundlePlayers.front().bundle;
    std::vector<MediumEntry> const entries{
        {.upid = qv::commons::s_alwaysOwnedPlayerUpid, .version = {6, 1, 0, 0}, .filePath = "pkgs/Player.pkg"},
        {.upid = bundle, .version = {1, 2, 0, 0}, .filePath = "../outside.pkg"}};
    corpora.write("MediumDescriptor", "bundle-with-two-installers", mediumDescriptor(bundle, {1, 2, 0, 0}, entries));
    corpora.write("MediumDescriptor", "bundle-alone", mediumDescriptor(bundle, {}, {}));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Usage: " << argv[0] << " CORPUS-FOLDER\n";
        return 2;
    }
    Corpora const corpora{fs::path(argv[1])};
    writeMediumDescriptors(corpora);
    return 0;
}
