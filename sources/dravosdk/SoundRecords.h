#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dravo {

/// One page of a search in the sound library. What zero, negative and empty values mean is up to the daemon.
struct SoundSearchRequest
{
    enum class MyLibrary : std::int32_t
    {
        off = 0,
        saved = 1,
        downloaded = 2,
        not_downloaded = 3,
    };

    enum class Type : std::int32_t
    {
        none = 0,
        one_shot = 1,
        loop = 2,
    };

    std::string keyword;
    std::string key;
    MyLibrary myLibrary = MyLibrary::off;
    Type type = Type::none;
    std::int32_t bpmMin = 0;
    std::int32_t bpmMax = 0;
    std::int32_t page = 0;
    std::int32_t limit = 0;
    std::vector<std::uint64_t> soundIds;
};

struct Sound
{
    std::uint64_t id = 0;
    std::string name;
    std::string duration;
    std::string bpm;
    std::string extension;
    std::string signature;
    std::string type;
    /// A key of `SoundSearchResponse::releases`, though the daemon need not list every release.
    std::uint64_t releaseId = 0;
    std::vector<std::string> instrumentChain;
    std::vector<std::string> styles;

    bool operator==(Sound const&) const = default;
};

/// A published collection of sounds.
struct Release
{
    std::uint64_t id = 0;
    std::string name;
    std::string publisher;

    bool operator==(Release const&) const = default;
};

struct SoundSearchResponse
{
    std::vector<Sound> sounds;
    std::map<std::uint64_t, Release> releases;
    /// The number of matches on all pages together.
    std::uint64_t totalResults = 0;

    bool operator==(SoundSearchResponse const&) const = default;
};

} // namespace dravo
