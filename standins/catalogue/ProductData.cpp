/*
 * Builds the fixed sample records: builtInProducts joins the results of four group functions, and
 * clientProduct gives one further record that stays out of that list. Records refer to each other
 * by value: the bundle names its members by UPID, and content names its engine by text.
 * ProductInformation.cpp resolves both by comparison, so an identifier or name has to read the
 * same on both sides. Fields that are left out keep the defaults of Product.
 */
#include "standins/catalogue/ProductData.h"

#include "libs/commons/CatalogueConstants.h"

namespace standins::catalogue {

namespace {

using namespace qv::commons;

// A decimal megabyte, so 6 * megabyte is 6,000,000 bytes. The 64-bit type makes the payload sizes
// below 64-bit products as well.
constexpr std::uint64_t megabyte = 1'000'000;

// Named because each is needed twice: in the product's own record and among the members in
// bundle(). Were the two to differ, addMembers would find no product for the member and leave it
// out without an error.
constexpr auto sivort = toUPID("91c0e4a7-52d3-4b6e-8f17-3a6d20c9e541");
constexpr auto quillonDelay = toUPID("e85a3b12-0c6f-47d9-a2b4-79f1c5d8306e");
constexpr auto ambrelKeys = toUPID("47d9f0c3-b81e-4a25-9d60-c2e7a54b18f9");

// The kind is left out because Product starts as an Application. Designated initialisers must keep
// the order in which Product declares its fields, or the code does not compile. Releases run from
// oldest to newest; addEngine relies on that when it takes the major version from the first.
std::vector<Product> applications()
{
    // Short release entries are positional: version, notes, date, with hasFullInstaller left true.
    // In the second record 6.3.2 is the newest version, but 6.3.0 is the newest with a full
    // installer. SNPIDs count up within a letter for each group, and addEngine builds a file
    // extension from them, such as "qva01" from "a01".
    return {
        // The application lists the download of a player as "Tessaro Player".
        {.name = "Tessaro",
         .packaging = Packaging::Dmg,
         .upid = s_alwaysOwnedPlayerUpid,
         .snpid = "a01",
         .description = "The free player for every Tessaro instrument, on its own or beside your other tools.",
         .engineId = 2,
         .isPlayer = true,
         .licensed = false,
         .payloadBytes = 6 * megabyte,
         .look = Look{Motif::Rings, 0x07161F, 0x0FA3B1, 0xB5F5D1},
         .releases = {{{6, 1, 0}, {"A new browser finds sounds by character."}, "2019-09-12 10:00:00"},
                      {{6, 2, 1}, {"Libraries load up to twice as fast."}, "2020-02-18 10:00:00"}}},
        {.name = "Lumbra",
         .packaging = Packaging::Dmg,
         .upid = toUPID("1f6b7c20-9e4d-4c83-b5a1-d0382e6f97ab"),
         .snpid = "a02",
         .description = "A modular studio in which you build synthesizers, effects and sequencers from blocks.",
         .engineId = 1,
         .payloadBytes = 12 * megabyte,
         .look = Look{Motif::Lissajous, 0x100A24, 0x7B4DFF, 0xFF8AD8},
         .releases = {{{6, 2, 0}, {"Blocks can be patched on the front panel."}, "2019-04-02 10:00:00"},
                      {{6, 3, 0},
                       {"Racks save their wiring with the project.", "Twelve new utility blocks."},
                       "2019-11-20 10:00:00"},
                      {.version = {6, 3, 2},
                       .notes = {"Fixed a click when a rack was bypassed.", "The window remembers its size."},
                       .date = "2020-03-04 10:00:00",
                       .hasFullInstaller = false}}},
        {.name = "Sivort",
         .packaging = Packaging::Zip,
         .upid = sivort,
         .snpid = "a03",
         .description = "A wavetable synthesizer for basses, leads and textures that never stand still.",
         .engineId = 5,
         .licensed = false,
         .payloadBytes = 4 * megabyte,
         .look = Look{Motif::Waves, 0x1A0714, 0xE8336D, 0xFFB347},
         .releases = {{{1, 5, 0}, {"Forty new wavetables."}, "2019-06-27 10:00:00"}}},
        {.name = "Tambrel",
         .packaging = Packaging::Dmg,
         .upid = s_postInstallPatchUpid1,
         .snpid = "a04",
         .description = "A groove workstation for sampling, sequencing and arranging from the pads.",
         .engineId = 7,
         .installsHardwareAgent = true,
         .payloadBytes = 9 * megabyte,
         .look = Look{Motif::Dots, 0x170C05, 0xF2571B, 0xFFD66B},
         .releases = {{{2, 8, 0}, {"Audio clips follow the tempo."}, "2019-05-14 10:00:00"},
                      {{2, 9, 1}, {"A song view with free clips.", "Better pad response."}, "2020-01-23 10:00:00"}}},
        {.name = "Keyvra Control",
         .packaging = Packaging::Zip,
         .upid = s_postInstallPatchUpid2,
         .snpid = "a05",
         .description = "Maps every Velmora instrument to the knobs and lights of your keyboard.",
         .needsRestart = true,
         .installsHardwareAgent = true,
         .payloadBytes = 2 * megabyte,
         .look = Look{Motif::Keys, 0x081122, 0x2F6BFF, 0xBFE6FF},
         .releases = {{{2, 2, 0}, {"Scales and chords light up on the keys."}, "2019-10-08 10:00:00"}}},
        {.name = "Pellion",
         .packaging = Packaging::Pkg,
         .upid = toUPID("6ca4d85e-31f7-4e09-87bc-5b92f0a3d174"),
         .snpid = "a06",
         .description = "A rack of amplifiers, cabinets and pedals for guitar and bass.",
         .engineId = 4,
         .licensed = false,
         .payloadBytes = 3 * megabyte,
         .look = Look{Motif::Spectrum, 0x190808, 0xD92B2B, 0xFFC08A},
         .releases = {{{5, 2, 2}, {"Two new cabinets."}, "2018-12-05 10:00:00"}}},
    };
}

// The kind has to be spelled out here, since a record without it would pass for an application.
// The first record's 1.1.0 comes as an update only, so its one full installer is that of 1.0.0.
std::vector<Product> plugins()
{
    return {
        {.name = "Nimbrel Reverb",
         .kind = ProductKind::Plugin,
         .packaging = Packaging::Pkg,
         .upid = toUPID("b3e81d46-7a05-4f92-9c3e-68d4017fa2c5"),
         .snpid = "b01",
         .description = "From small rooms to endless, shimmering space.",
         .payloadBytes = 1 * megabyte,
         .look = Look{Motif::Orb, 0x080D26, 0x4458E8, 0x8FF0FF},
         .releases = {{{1, 0, 0}, {"The first release."}, "2019-12-16 10:00:00"},
                      {.version = {1, 1, 0},
                       .notes = {"A freeze switch holds the tail for ever.", "Lower load at high sample rates."},
                       .date = "2020-02-27 10:00:00",
                       .hasFullInstaller = false}}},
        {.name = "Quillon Delay",
         .kind = ProductKind::Plugin,
         .packaging = Packaging::Zip,
         .upid = quillonDelay,
         .snpid = "b02",
         .description = "Five kinds of echo, from worn tape to drifting grains.",
         .licensed = false,
         .payloadBytes = 1 * megabyte,
         .look = Look{Motif::Spectrum, 0x05170F, 0x10A56B, 0xE0FF7A},
         .releases = {{{1, 2, 0}, {"The echoes duck under the dry signal."}, "2019-08-06 10:00:00"}}},
        {.name = "Vessmer",
         .kind = ProductKind::Plugin,
         .packaging = Packaging::Dmg,
         .upid = s_avxRequiredProductUpid,
         .snpid = "b03",
         .description = "A spectral synthesizer that bends any sound into another. Needs a processor with AVX.",
         .payloadBytes = 5 * megabyte,
         .look = Look{Motif::Facets, 0x12081F, 0x9B30E0, 0x62E3FF},
         .releases = {{{1, 2, 0}, {"Envelopes show their movement."}, "2020-02-11 10:00:00"}}},
    };
}

// poweredBy must equal a name in s_engineNames to the letter; otherwise addRelevance writes no
// link from the content to its host. One record sets its own company and website, while the others
// keep the default company and an empty website.
std::vector<Product> libraries()
{
    return {
        {.name = "Fjellra Strings",
         .kind = ProductKind::Content,
         .packaging = Packaging::Iso,
         .upid = toUPID("0d52a9f8-c467-41b3-ae08-f41b7e95c632"),
         .snpid = "c01",
         .description = "A chamber orchestra of twenty-two players, recorded in a wooden hall by the sea.",
         .poweredBy = "Tessaro",
         .payloadBytes = 24 * megabyte,
         .look = Look{Motif::Strings, 0x160D08, 0xD9772B, 0xFFEBC2},
         .releases = {{{1, 0, 0}, {"The first release."}, "2019-03-19 10:00:00"},
                      {{1, 1, 0}, {"Smoother legato in the violas.", "New harmonics."}, "2019-10-29 10:00:00"}}},
        {.name = "Ambrel Keys",
         .kind = ProductKind::Content,
         .packaging = Packaging::Iso,
         .upid = ambrelKeys,
         .snpid = "c02",
         .description = "Felted uprights and glowing electric pianos, close and intimate.",
         .poweredBy = "Lumbra",
         .licensed = false,
         .payloadBytes = 8 * megabyte,
         .look = Look{Motif::Keys, 0x1C0A12, 0xC8476B, 0xFFE0B8},
         .releases = {{{1, 0, 2}, {"Quieter pedal noise."}, "2019-07-09 10:00:00"}}},
        {.name = "Ondrel Drums",
         .kind = ProductKind::Content,
         .packaging = Packaging::Pkg,
         .upid = toUPID("72fe06b9-4d1a-4867-b3c5-9e0a8d21f74c"),
         .snpid = "c03",
         .description = "Fifty kits of dusty breaks and deep machine drums.",
         .poweredBy = "Tambrel",
         .payloadBytes = 3 * megabyte,
         .look = Look{Motif::Rings, 0x1B0A1C, 0xE0368C, 0xFFC94D},
         .releases = {{{2, 0, 0}, {"Ten more kits."}, "2019-02-07 10:00:00"}}},
        {.name = "Brennock Choirs",
         .kind = ProductKind::Content,
         .packaging = Packaging::Zip,
         .upid = toUPID("c94b27e0-f835-4d7c-91a6-2e5c63b0d8f1"),
         .snpid = "c04",
         .company = "Harrowmere Sound",
         .website = "https://harrowmere.velmora.example/",
         .description = "Mountain voices, from a whisper to the full valley.",
         .poweredBy = "Tessaro",
         .payloadBytes = 7 * megabyte,
         .look = Look{Motif::Ridges, 0x120E2B, 0x6A4BC4, 0xFFA98A},
         .releases = {{{1, 3, 0}, {"A phrase builder with sixty syllables."}, "2019-11-05 10:00:00"}}},
    };
}

// Leaves the releases empty, so code that reads a first or last release has to pass over this
// record. It keeps licensed at its default of true while its four members are marked false: the
// account gets them through this record. front() needs at least one entry in s_bundlePlayers.
Product bundle()
{
    return {.name = "Ulvarra Studio",
            .kind = ProductKind::Bundle,
            .upid = s_bundlePlayers.front().bundle,
            .snpid = "d01",
            .description = "A synthesizer, a delay and a collection of keys: all that a first track needs.",
            .members = {s_alwaysOwnedPlayerUpid, sivort, quillonDelay, ambrelKeys},
            .look = Look{Motif::Facets, 0x0B1220, 0x2C7BE5, 0xFFD98A}};
}

} // namespace

// Gives 14 records: six applications, three plug-ins, four content libraries and, last, the
// bundle, behind the products that it refers to.
std::vector<Product> builtInProducts()
{
    std::vector<Product> products;
    // The inner braces turn the bundle into a vector with one element, so that the four items
    // share a type. The list lives until the loop ends, and its elements are const, which is why
    // insert copies the records instead of moving them.
    for (auto const& group : {applications(), plugins(), libraries(), {bundle()}}) {
        products.insert(products.end(), group.begin(), group.end());
    }
    return products;
}

// With payloadBytes left out, the size is the default of 16 * 1024 = 16,384 bytes.
Product clientProduct()
{
    return {.name = "Portavo",
            .packaging = Packaging::Dmg,
            .upid = s_clientUpid,
            .snpid = "e01",
            .description = "Installs and updates your Velmora products.",
            .licensed = false,
            .releases = {{{1, 13, 2}, {"Libraries can be moved several at a time."}, "2020-03-01 10:00:00"}}};
}

} // namespace standins::catalogue
