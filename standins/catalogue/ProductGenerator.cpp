/*
 * Computes a sample product from its index alone, without state, so the same index gives the same
 * product again. The index picks a stem, a line with its noun, kind and description, and a
 * packaging, each from a fixed table. With 24 stems and 12 lines there are 288 names before a
 * number has to be added.
 */
#include "standins/catalogue/ProductGenerator.h"

#include <fmt/format.h>

#include <array>

namespace standins::catalogue {

namespace {

struct Line
{
    char const* noun;
    ProductKind kind;
    char const* description;
};

constexpr std::array stems{
    "Averra", "Belmik", "Cindrel", "Dovrin", "Elsmar", "Farrowen", "Glimra",  "Hestrel",
    "Isvane", "Jorvel", "Kelvra",  "Lorrin", "Mirvel", "Norrask",  "Oskarel", "Pravik",
    "Quenna", "Rusvel", "Selvorn", "Torvia", "Umbrel", "Varnik",   "Wenlow",  "Ystrel",
};

constexpr std::array lines{
    Line{"Synth", ProductKind::Application, "A synthesizer with a voice of its own."},
    Line{"Chorus", ProductKind::Plugin, "Width and movement for any track."},
    Line{"Piano", ProductKind::Content, "A piano, sampled key by key."},
    Line{"Pads", ProductKind::Content, "Slowly turning textures."},
    Line{"Filter", ProductKind::Plugin, "A filter that likes to be driven."},
    Line{"Brass", ProductKind::Content, "A brass section, from soft swells to sharp stabs."},
    Line{"Sampler", ProductKind::Application, "Turns any recording into an instrument."},
    Line{"Bells", ProductKind::Content, "Struck metal and glass."},
    Line{"Compressor", ProductKind::Plugin, "Holds a mix together."},
    Line{"Guitars", ProductKind::Content, "Picked and strummed patterns in every key."},
    Line{"Phaser", ProductKind::Plugin, "Twelve stages of swirl."},
    Line{"Percussion", ProductKind::Content, "Hand drums and small noises."},
};

// Cycles with the index alone, so the packaging does not depend on the kind.
constexpr std::array packagings{Packaging::Pkg, Packaging::Dmg, Packaging::Zip, Packaging::Iso};

// The line moves on by one more with each round of the stems, which meets every pair once only if this holds.
static_assert(stems.size() % lines.size() == 0);

} // namespace

Product generateProduct(std::size_t index)
{
    // Because 24 is a multiple of 12, index % 12 alone would tie each stem to one line for ever.
    // Adding the round breaks that tie: index 0 is "Averra Synth", and index 24 has the same stem
    // but line (24 + 1) % 12 = 1, "Averra Chorus".
    auto const& line = lines[(index + index / stems.size()) % lines.size()];
    auto name = fmt::format("{} {}", stems[index % stems.size()], line.noun);
    // Indices 0 to 287 are edition 1 and get no number. Index 288 repeats the first pair and
    // becomes "Averra Synth 2".
    if (auto const edition = index / (stems.size() * lines.size()) + 1; edition > 1) {
        name += fmt::format(" {}", edition);
    }
    return {.name = name,
            .kind = line.kind,
            .packaging = packagings[index % packagings.size()],
            .description = line.description,
            .releases = {{{1, 0, 0}, {"The first release."}, "2019-06-01 10:00:00"},
                         {{1, 1, 0}, {"New presets and small fixes."}, "2020-03-01 10:00:00"}}};
}

} // namespace standins::catalogue
