#pragma once

#include "libs/commons/UPID.h"

#include <array>
#include <string_view>

/// The entries of the maker's catalogue that the code knows by heart.
namespace qv::commons {

inline constexpr std::string_view s_makerCompany = "Velmora GmbH";

/// Portavo itself, for its updates and feature toggles.
inline constexpr UPID s_clientUpid = toUPID("7b2c58d9-daec-48b2-be91-521ea0487696");

/// The Tessaro player, which every account owns.
inline constexpr UPID s_alwaysOwnedPlayerUpid = toUPID("3af2fc2a-fb5d-4a63-a286-88886c584c23");
inline constexpr UPID s_lumbraPlayer5Upid = toUPID("dd1119d9-48d3-41db-a9ef-c1f3a32b9481");
inline constexpr UPID s_lumbraPlayer6Upid = toUPID("2d8c2697-eb1f-489b-b34f-1b1c19fcdf0f");

/// The one product that does not run on a processor without AVX.
inline constexpr UPID s_avxRequiredProductUpid = toUPID("5ebf9cb2-2995-48d2-843d-40a90ea3b592");

/// The activation tool that came before Portavo. It is no longer in the catalogue.
inline constexpr UPID UPID_MOSSWICK = toUPID("4a8b8e1e-66f5-401c-9232-a34e972871e6");

/// The two products whose post-install script has to be patched.
inline constexpr UPID s_postInstallPatchUpid1 = toUPID("ec1fefd8-7405-4954-a80c-316fdf282138");
inline constexpr UPID s_postInstallPatchUpid2 = toUPID("cda826f5-c6e6-4905-98d1-5d01ef7a7ac6");

/// The bundles whose hard-drive editions need their content copied by hand on macOS 10.15.
inline constexpr std::array s_osx1015HddWorkaroundBundles{
    toUPID("98d3b020-85ab-4390-a361-565351005595"), toUPID("06d2ee31-1d95-4aa3-aad3-29cf89eaa349"),
    toUPID("e7ad0fae-7a73-4623-b437-6907fca3e5eb"), toUPID("976741b9-4675-4c2b-b48e-209541322ac2"),
    toUPID("da81e7cf-41c4-4fe2-9d8d-97266a15d32d"), toUPID("9ee9e93e-b422-4292-a025-c9e95834c45c"),
    toUPID("8cb66e05-fc31-4407-b7fa-f017e6c46a71"), toUPID("7e4080b7-7a34-46e8-ac4a-3f22e49cf53d"),
};

/// A bundle and the players that come with it. An unused place holds the null UPID.
struct BundlePlayers
{
    UPID bundle;
    std::array<UPID, 2> players;
};

inline constexpr std::array s_bundlePlayers{
    BundlePlayers{toUPID("05d5ce77-7dbb-46b8-a43c-ebb32c1e224f"), {s_alwaysOwnedPlayerUpid}},
    BundlePlayers{toUPID("5b6357bf-db1a-4675-9388-29976c295570"), {s_alwaysOwnedPlayerUpid, s_lumbraPlayer5Upid}},
    BundlePlayers{toUPID("4a590669-4985-402a-8df1-b701ba7a4bc4"), {s_alwaysOwnedPlayerUpid, s_lumbraPlayer5Upid}},
    BundlePlayers{toUPID("b625bfe7-94db-4133-a6c3-d6765a7cd7ec"), {s_alwaysOwnedPlayerUpid, s_lumbraPlayer5Upid}},
    BundlePlayers{toUPID("05e19503-66d4-4405-b4e2-424ceb6fbf32"), {s_alwaysOwnedPlayerUpid, s_lumbraPlayer6Upid}},
    BundlePlayers{toUPID("f33f8f97-03c6-46af-814d-0bdb8f2ae9db"), {s_alwaysOwnedPlayerUpid, s_lumbraPlayer6Upid}},
    BundlePlayers{toUPID("a8b05385-1bba-4dc6-b490-1cfc98567938"), {s_alwaysOwnedPlayerUpid, s_lumbraPlayer6Upid}},
    BundlePlayers{toUPID("c063563d-47d2-451b-9562-0bc91d6a2bb2"), {s_lumbraPlayer6Upid}},
};

/// A product of the maker that plays content libraries, with the number by which product information names it.
struct EngineName
{
    int id;
    std::string_view name;
};

/// The engine whose libraries a user can add from a folder.
inline constexpr std::string_view s_tessaroEngineName = "Tessaro";

inline constexpr std::array s_engineNames{
    EngineName{1, "Lumbra"}, EngineName{2, s_tessaroEngineName}, EngineName{4, "Pellion"},
    EngineName{5, "Sivort"}, EngineName{7, "Tambrel"},           EngineName{9, "Corvane"},
};

} // namespace qv::commons
