#include "standins/catalogue/ArtifactFile.h"

#include "standins/catalogue/Digest.h"
#include "standins/catalogue/PackageRecipe.h"
#include "standins/packages/ArchiveWriter.h"
#include "standins/packages/OutputFile.h"
#include "standins/packages/ScratchFolder.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <fstream>

namespace fs = boost::filesystem;

namespace standins::catalogue {

namespace {

using packages::ArchiveFormat;

constexpr std::uint64_t kibibyte = 1024;
/// For the manifest, the small files and the archives' headers.
constexpr std::uint64_t packageAllowance = 32 * kibibyte;
/// For the block headers of gzip.
constexpr std::uint64_t payloadBytesPerExtraByte = 1000;
constexpr char digestFileName[] = ".sha256";

struct Wrapping
{
    Packaging packaging;
    char const* extension;
    std::optional<ArchiveFormat> format;
    std::uint64_t allowance;
};

constexpr std::array wrappings{
    Wrapping{Packaging::Pkg, ".pkg", std::nullopt, 0},
    Wrapping{Packaging::Dmg, ".dmg", ArchiveFormat::Iso9660, 384 * kibibyte},
    Wrapping{Packaging::Iso, ".iso", ArchiveFormat::Iso9660, 384 * kibibyte},
    // Readers look for a zip archive's directory near its end, so the padding has to be short.
    Wrapping{Packaging::Zip, ".zip", ArchiveFormat::Zip, kibibyte},
};

Wrapping const& wrappingOf(Product const& product)
{
    return *std::ranges::find(wrappings, product.packaging, &Wrapping::packaging);
}

std::uint64_t packageSize(Product const& product)
{
    return product.payloadBytes + product.payloadBytes / payloadBytesPerExtraByte + packageAllowance;
}

void padTo(fs::path const& file, std::uint64_t size)
{
    if (fs::file_size(file) > size) {
        throw std::runtime_error(file.filename().string() + " is larger than announced");
    }
    fs::resize_file(file, size);
}

/// Differs whenever the file would, so that a kept cache never serves an outdated one.
std::string fingerprint(packages::Package const& package, Artifact const& artifact)
{
    auto text = fmt::format("{} {} {} {}", artifact.fileName, artifact.fileSize, toText(package.manifest),
                            package.postInstallScript.value_or(""));
    for (auto const& file : package.files) {
        text += file.path + file.text;
    }
    return md5Of(text);
}

void build(packages::Package const& package, Product const& product, Artifact const& artifact, fs::path const& folder)
{
    auto const file = folder / artifact.fileName;
    if (auto const format = wrappingOf(product).format) {
        packages::ScratchFolder const contents(folder);
        auto const inner = contents.path() / fs::path(artifact.fileName).replace_extension(".pkg");
        writePackage(package, inner);
        padTo(inner, packageSize(product));
        archiveFolder(*format, contents.path(), file);
    } else {
        writePackage(package, file);
    }
    padTo(file, artifact.fileSize);
    packages::writeFile(folder / digestFileName, sha256OfFile(file));
}

} // namespace

Artifact describeArtifact(Product const& product, Release const& release, ArtifactType type)
{
    auto const version = versionText(release.version);
    auto const id = idFor<qv::commons::DownloadID>(toString(product.upid) + typeText(type) + version);
    auto const& wrapping = wrappingOf(product);
    return {.id = id,
            .upid = product.upid,
            .type = type,
            .title = product.name,
            .version = release.version,
            .releaseDate = release.date,
            .fileName = fmt::format("{} {} {} Mac{}", product.fileStem, version,
                                    type == ArtifactType::Update ? "Update" : "Installer", wrapping.extension),
            .fileSize = packageSize(product) + wrapping.allowance,
            .url = "/metalinks/" + toString(id)};
}

PackageFile provideArtifactFile(Product const& product, Artifact const& artifact, fs::path const& cacheFolder)
{
    auto const purpose =
        artifact.type == ArtifactType::Update ? PackagePurpose::Update : PackagePurpose::FullInstallation;
    auto const package = packageOf(product, artifact.version, purpose);
    auto const folder = cacheFolder / fingerprint(package, artifact);
    if (!fs::exists(folder)) {
        packages::ScratchFolder const draft(cacheFolder);
        build(package, product, artifact, draft.path());
        // Fails when someone else was faster; then everyone uses that file, and so agrees on its digest.
        boost::system::error_code lostRace;
        fs::rename(draft.path(), folder, lostRace);
    }

    PackageFile file{folder / artifact.fileName, artifact.fileSize, {}};
    if (!(std::ifstream((folder / digestFileName).string()) >> file.sha256)) {
        throw std::runtime_error("could not store " + file.path.string());
    }
    return file;
}

} // namespace standins::catalogue
