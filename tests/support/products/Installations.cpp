/*
 * Fakes installed products by writing the traces they leave: preferences, folders, bundles,
 * product information and container files. The install functions first create a folder and store
 * its colon form in the product's preferences; applications and plug-ins then get a bundle whose
 * property list carries the version. Steps that report failure as false go through require, which
 * turns that into an exception. Folders are looked up anew in each call, so nothing here remembers
 * an earlier root.
 */
#include "tests/support/products/Installations.h"

#include "libs/qvlibs/gp/storage/FileContainerStorage.h"
#include "platform/Root.h"
#include "tests/support/Files.h"

#include <boost/filesystem/operations.hpp>
#include <png.h>

#include <map>
#include <stdexcept>

namespace qv::test {
namespace {

namespace fs = boost::filesystem;
using platform::StandardFolder;
using platform::standardFolder;

struct PluginFormat
{
    char const* folder;
    char const* extension;
};

// Both VST targets share one folder and extension, and so do both AAX targets. Installing the
// second of such a pair for the same product therefore rewrites the bundle of the first, and the
// later version is the one that remains.
std::map<QV::PA::eTarget, PluginFormat> const pluginFormats{
    {QV::PA::eTargetVST, {"/Library/Audio/Plug-Ins/VST", ".vst"}},
    {QV::PA::eTargetVST64, {"/Library/Audio/Plug-Ins/VST", ".vst"}},
    {QV::PA::eTargetVST3, {"/Library/Audio/Plug-Ins/VST3", ".vst3"}},
    {QV::PA::eTargetAU, {"/Library/Audio/Plug-Ins/Components", ".component"}},
    {QV::PA::eTargetRTAS, {"/Library/Application Support/Digidesign/Plug-Ins", ".dpm"}},
    {QV::PA::eTargetAAX, {"/Library/Application Support/Avid/Audio/Plug-Ins", ".aaxplugin"}},
    {QV::PA::eTargetAAX64, {"/Library/Application Support/Avid/Audio/Plug-Ins", ".aaxplugin"}},
};

void require(bool succeeded, std::string const& action)
{
    if (!succeeded) {
        throw std::runtime_error("could not " + action);
    }
}

platform::PreferenceDomain domainOf(std::string const& regKey, platform::PreferenceScope scope)
{
    return {"com.velmora." + regKey, scope};
}

// Creates only the folder, without a bundle in it. An existing folder is accepted, so an
// application and several plug-in formats of one product can be installed one after the other.
fs::path recordInstallDir(TestProduct const& product)
{
    auto const folder = standardFolder(StandardFolder::Applications) / product.regKey;
    fs::create_directories(folder);
    setPreference(product, "InstallDir", colonFolder(folder));
    return folder;
}

} // namespace

fs::path sharedInfoFolder()
{
    return standardFolder(StandardFolder::ApplicationSupport) / "Velmora" / "Mosswick";
}

fs::path clientInfoFolder()
{
    return standardFolder(StandardFolder::UserApplicationSupport) / "Velmora" / "Portavo";
}

fs::path writeProductHints(std::vector<TestProduct> const& products, fs::path file)
{
    // The default is filled in here and not in the declaration, because it depends on the root at
    // the time of the call.
    if (file.empty()) {
        file = sharedInfoFolder() / "ProductHints.xml";
    }
    return writeFile(file, productHints(products));
}

fs::path writeContainer(fs::path const& file, std::string const& xml, std::string const& version)
{
    constexpr std::size_t reservedBlockSize = 512000;
    std::vector<std::uint8_t> block(xml.begin(), xml.end());
    // Pads the text with zero bytes to the fixed size: 1,000 bytes of XML are followed by 511,000
    // zeros. The text has to fit, since resize cuts off whatever lies beyond the block.
    block.resize(reservedBlockSize);

    fs::create_directories(file.parent_path());
    QV::GP::FileContainerStorage container;
    // The chain stops at the first step that fails, so no data is set on a container that did not
    // open.
    require(container.open(QV::GP::FileName(file), QV::GP::eAccessReadWrite) && container.setReservedData(block)
                && container.setProductVersion(version),
            "write " + file.string());
    return file;
}

std::vector<std::uint8_t> makePNG(unsigned int width, unsigned int height)
{
    png_image image{.version = PNG_IMAGE_VERSION, .width = width, .height = height, .format = PNG_FORMAT_GRAY};
    // Value-initialised, so each pixel is 0, which is black in this format of one grey byte per
    // pixel.
    std::vector<std::uint8_t> const pixels(PNG_IMAGE_SIZE(image));
    // An upper bound, since the encoded size is not known yet. The write replaces it with the
    // number of bytes used, to which the buffer is then cut.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::uint8_t> file(size);
    require(png_image_write_to_memory(&image, file.data(), &size, 0, pixels.data(), 0, nullptr) != 0, "encode a PNG");
    file.resize(size);
    return file;
}

std::string colonFolder(fs::path const& folder)
{
    // The slash added here becomes the colon at the end, which marks the path as a folder.
    return QV::GP::FileName::POSIX2HFSPath(folder.string() + '/');
}

platform::PreferenceDomain preferencesOf(TestProduct const& product, platform::PreferenceScope scope)
{
    return domainOf(product.regKey, scope);
}

void setPreference(TestProduct const& product, std::string const& key, platform::PropertyValue const& value)
{
    require(preferencesOf(product).setValue(key, value), "write " + key + " of " + product.name);
}

void registerProduct(TestProduct const& product)
{
    require(preferencesOf(product).create(), "register " + product.name);
}

void writeBundle(fs::path const& bundle, std::string const& version)
{
    writeFile(bundle / "Contents" / "Info.plist",
              platform::toPropertyList({{"CFBundleShortVersionString", version}}).value());
}

fs::path installApplication(TestProduct const& product, std::string const& version)
{
    auto const folder = recordInstallDir(product);
    writeBundle(folder / (product.name + ".app"), version);
    return folder;
}

fs::path installPlugin(TestProduct const& product, QV::PA::eTarget target, std::string const& version)
{
    // Plug-ins are looked for only when the product has a folder of its own.
    recordInstallDir(product);
    // A target without an entry makes this throw std::out_of_range, by which time the install
    // folder is already recorded.
    auto const& format = pluginFormats.at(target);
    auto const folder = platform::systemPath(format.folder);
    writeBundle(folder / (product.name + format.extension), version);
    return folder;
}

fs::path installContent(TestProduct const& product, std::string const& version)
{
    auto const folder = standardFolder(StandardFolder::SharedDocuments) / product.regKey;
    fs::create_directories(folder);
    setPreference(product, "ContentDir", colonFolder(folder));
    // Content has no bundle here, so its version is kept in the preferences alone.
    setPreference(product, "ContentVersion", version);
    return folder;
}

QV::FY3::PrivilegedPreferences directPreferences()
{
    // One generic lambda fills both members, whatever type of value each passes on. It returns the
    // result of the write instead of throwing, so the caller has to deal with a failure.
    auto const write = [](std::string const& regKey, std::string const& key, auto const& value) {
        return domainOf(regKey, platform::PreferenceScope::AllUsers).setValue(key, value);
    };
    return {write, write};
}

} // namespace qv::test
