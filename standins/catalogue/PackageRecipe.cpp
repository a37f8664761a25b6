#include "standins/catalogue/PackageRecipe.h"

#include "libs/qvlibs/gp/storage/FileContainer.h"
#include "standins/catalogue/Artifact.h"
#include "standins/catalogue/ProductInformation.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace standins::catalogue {

namespace {

using packages::Component;
using packages::Package;
using packages::PayloadFile;

struct PluginFormat
{
    Component component;
    char const* extension;
};

constexpr std::array pluginFormats{
    PluginFormat{Component::Vst, "vst"},
    PluginFormat{Component::Vst3, "vst3"},
    PluginFormat{Component::AudioUnit, "component"},
    PluginFormat{Component::Aax, "aaxplugin"},
};

constexpr char bundleInformation[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CFBundleExecutable</key>
	<string>main</string>
	<key>CFBundleShortVersionString</key>
	<string>{}</string>
</dict>
</plist>
)";

/// Stands for starting the agent, and leaves a trace that it ran.
constexpr char startHardwareAgent[] = R"(#!/bin/sh
touch "$3/Library/Application Support/Velmora/Hardware/QVHardwareAgent.started"
)";

void addFile(Package& package, PayloadFile file)
{
    auto& manifest = package.manifest;
    if (std::ranges::count(manifest.components, file.component) == 0) {
        manifest.components.push_back(file.component);
    }
    manifest.installedBytes += file.size();
    package.files.push_back(std::move(file));
}

void addBundle(Package& package, Component component, std::string const& name)
{
    addFile(package,
            {component, name + "/Contents/Info.plist", fmt::format(bundleInformation, package.manifest.version)});
    addFile(package, {.component = component,
                      .path = name + "/Contents/MacOS/main",
                      .text = "#!/bin/sh\nexit 0\n",
                      .executable = true});
}

/// The file that gives the product its size.
void addKeyFile(Package& package, Component component, std::string const& path, Product const& product)
{
    package.manifest.keyFile = path;
    addFile(package, {.component = component, .path = path, .noiseBytes = product.payloadBytes});
}

void addApplication(Package& package, Product const& product)
{
    auto const bundle = product.binName + ".app";
    addKeyFile(package, Component::Application, bundle + "/Contents/Resources/Engine.dat", product);
    addBundle(package, Component::Application, bundle);
    if (!package.manifest.isUpdate) {
        addBundle(package, Component::Mosswick, "Mosswick.app");
    }
}

void addPlugin(Package& package, Product const& product)
{
    addKeyFile(package, Component::Application, "Presets.dat", product);
    for (auto const& format : pluginFormats) {
        addBundle(package, format.component, fmt::format("{}.{}", product.binName, format.extension));
    }
}

/// The container file by which a folder is recognised as this library: its product information, and no items.
std::string libraryFile(Product const& product, std::string const& version)
{
    using QV::GP::FileContainer::tFileHeader;
    auto const information = toProductInformationXml({product});
    tFileHeader header{.reservedOffset = sizeof(tFileHeader), .reservedLength = information.size()};
    version.copy(header.productVersion.data(), header.productVersion.size() - 1);
    return std::string(reinterpret_cast<char const*>(&header), sizeof header) + information;
}

void addContent(Package& package, Product const& product)
{
    if (!product.name.ends_with("Library")) {
        package.manifest.folderName += " Library";
    }
    addKeyFile(package, Component::Library, "Samples/Samples.dat", product);
    addFile(package,
            {Component::Library, toFileName(product.name) + ".qvcnt", libraryFile(product, package.manifest.version)});
    addFile(package, {Component::Library, "Documentation/Readme.txt",
                      fmt::format("{} {}\n", product.name, package.manifest.version)});
}

} // namespace

Package packageOf(Product const& product, qv::commons::VersionNumber const& version, PackagePurpose purpose)
{
    Package package{.manifest = {.productName = product.name,
                                 .version = versionText(version),
                                 .regKey = product.regKey,
                                 .folderName = toFileName(product.name),
                                 .isUpdate = purpose == PackagePurpose::Update,
                                 .needsRestart = product.needsRestart}};
    switch (product.kind) {
    case ProductKind::Application:
        addApplication(package, product);
        break;
    case ProductKind::Plugin:
        addPlugin(package, product);
        break;
    case ProductKind::Content:
        addContent(package, product);
        break;
    case ProductKind::Bundle:
        throw std::invalid_argument("the bundle " + product.name + " has no package");
    }
    if (product.installsHardwareAgent) {
        addBundle(package, Component::HardwareAgent, "QVHardwareAgent.app");
        package.postInstallScript = startHardwareAgent;
    }
    return package;
}

} // namespace standins::catalogue
