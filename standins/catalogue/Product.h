#pragma once

#include "libs/commons/UPID.h"
#include "libs/commons/VersionNumber.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standins::catalogue {

enum class ProductKind
{
    Application,
    Plugin,
    Content,
    /// Stands for its members; has nothing to download itself.
    Bundle,
};

/// The file in which a product's package is delivered.
enum class Packaging
{
    Pkg,
    Dmg,
    Iso,
    Zip,
};

/// The figure that a product's pictures show.
enum class Motif
{
    Waves,
    Ridges,
    Rings,
    Spectrum,
    Orb,
    Facets,
    Dots,
    Strings,
    Keys,
    Lissajous,
};

/// How a product's pictures look. Colours are 0xRRGGBB.
struct Look
{
    Motif motif = Motif::Waves;
    std::uint32_t background = 0;
    std::uint32_t primary = 0;
    std::uint32_t accent = 0;
};

/// One published version of a product.
struct Release
{
    qv::commons::VersionNumber version{};
    /// The lines of its changelog entry, as plain text.
    std::vector<std::string> notes{};
    std::string date = "2020-03-01 10:00:00";
    /// False for a version that is only offered as an update of an installed product.
    bool hasFullInstaller = true;
};

/// Everything that the stand-ins know of one product. `Catalogue::add` fills in what is left empty.
struct Product
{
    static constexpr std::uint64_t defaultPayloadBytes = 16 * 1024;

    std::string name{};
    ProductKind kind = ProductKind::Application;
    Packaging packaging = Packaging::Pkg;
    qv::commons::UPID upid{};
    /// Three hexadecimal digits.
    std::string snpid{};
    /// The product's preference domain, without the maker's prefix.
    std::string regKey{};
    /// The name of its application and plug-in bundles, without extension; empty for content.
    std::string binName{};
    /// What the names of its downloaded files begin with.
    std::string fileStem{};
    std::string company = "Velmora GmbH";
    std::string website{};
    std::string description{};
    /// Content: the name of the engine that plays it.
    std::string poweredBy{};
    /// Applications: the id of the engine that it provides, or 0.
    unsigned engineId = 0;
    /// Bundles: the products that it contains.
    std::vector<qv::commons::UPID> members{};
    /// Offered as a free player, not as a full product.
    bool isPlayer = false;
    /// The sandbox account holds a licence for it. False for what that account only gets through a bundle.
    bool licensed = true;
    /// Its package asks for a restart of the machine.
    bool needsRestart = false;
    /// Its package installs the hardware agent and has a post-install script that starts it.
    bool installsHardwareAgent = false;
    /// The size of the data file that its package installs.
    std::uint64_t payloadBytes = defaultPayloadBytes;
    std::optional<Look> look{};
    /// Oldest first.
    std::vector<Release> releases{};
};

/// A product's name as one step of a path.
[[nodiscard]] std::string toFileName(std::string name);

} // namespace standins::catalogue
