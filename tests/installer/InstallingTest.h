/*
 * A complete installation environment is set up here under one temporary root, and products or
 * files are turned into configurations that point into it. A test usually adds a product to the
 * catalogue, lets configurationFor() copy its package to downloads, runs install(), and reads the
 * result back from the preferences and bundles. When the test ends, TearDown() requires that
 * nothing is still mounted or extracted, whether the installation succeeded or not.
 */
#pragma once

#include "installer/Installer.h"
#include "libs/filesystem/HfsPath.h"
#include "platform/Bundle.h"
#include "platform/PreferenceDomain.h"
#include "standins/catalogue/Catalogue.h"
#include "standins/catalogue/PackageRecipe.h"
#include "tests/installer/Matchers.h"
#include "tests/support/Files.h"
#include "tests/support/helper/BlessedHelper.h"
#include "tests/support/tools/RootWithTools.h"

#include <filesystem>

namespace qv::installer {

/// Real installations: through the helper tool's process and the stand-in system tools, into a temporary root.
class InstallingTest : public testing::Test
{
protected:
    using Path = boost::filesystem::path;
    using Product = standins::catalogue::Product;

    // The folders for applications and content are not made here, so an installation has to cope
    // without them.
    InstallingTest()
    {
        create_directories(work);
        create_directories(downloads);
    }

    /// What the installer queue would ask for.
    Configuration configurationFor(Path const& file, std::string const& productName = "Tool")
    {
        // The callback keeps a pointer to the fixture and appends to its progress, so values from
        // several installations in one test add up.
        return {.unattended = true,
                .installerPath = file,
                .appLocation = applications,
                .contentLocation = content,
                .temporaryFolder = work,
                .productName = productName,
                .internalName = productName,
                .progressCallback = [this](float fraction) { progress.push_back(fraction); }};
    }

    Configuration configurationFor(standins::catalogue::Artifact const& artifact)
    {
        auto const file = downloads / artifact.fileName;
        // Overwriting lets a test configure the same artifact more than once.
        std::filesystem::copy_file(catalogue.packageFile(artifact.id).path.string(), file.string(),
                                   std::filesystem::copy_options::overwrite_existing);
        auto configuration = configurationFor(file, artifact.title);
        if (artifact.type == standins::catalogue::ArtifactType::Update) {
            configuration.isUpdate = true;
            // An update gets no locations and has to find the earlier installation by itself.
            configuration.appLocation = configuration.contentLocation = Path();
        }
        return configuration;
    }

    Configuration configurationFor(Product const& product)
    {
        // Takes the first artifact listed, so the product must have at least one.
        return configurationFor(catalogue.artifacts(product.upid).front());
    }

    // Makes a new Installer for each call, because one can be started only once.
    static InstallationResult install(Configuration const& configuration) { return Installer(configuration).start(); }

    static platform::PropertyMap preferences(std::string const& regKey)
    {
        return platform::PreferenceDomain("com.velmora." + regKey, platform::PreferenceScope::AllUsers).values();
    }

    static Path registeredFolder(std::string const& regKey, char const* key)
    {
        // The folder is registered as an HFS path with colons. Converted and without its trailing
        // separator, it compares equal to the paths that tests build.
        auto const colonPath = platform::findProperty<std::string>(preferences(regKey), key).value_or("");
        return Path(filesystem::hfs_to_posix_path(colonPath)).remove_trailing_separator();
    }

    static std::optional<std::string> versionOf(Path const& bundle)
    {
        // A missing bundle gives no version rather than an error, so the comparison in the test
        // fails cleanly.
        auto const information = platform::bundleInformation(bundle).value_or(platform::PropertyMap{});
        return platform::findProperty<std::string>(information, "CFBundleShortVersionString");
    }

    void TearDown() override
    {
        EXPECT_THAT(namesIn(root / "Volumes"), testing::IsEmpty()) << "still mounted";
        EXPECT_THAT(namesIn(work), testing::IsEmpty()) << "still extracted";
    }

    // Comes first because the catalogue and the paths below are built from it. It is also
    // destroyed last.
    test::RootWithTools root;
    test::BlessedHelper helper;
    standins::catalogue::Catalogue catalogue{root / "cache"};
    Path work = root / "work";
    Path downloads = root / "downloads";
    Path applications = root / "my applications";
    Path content = root / "my content";
    std::vector<float> progress;
};

} // namespace qv::installer
