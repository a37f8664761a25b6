/*
 * Translates between channel names and their text by searching one table in either direction, so a
 * new row serves both.
 */
#include "dravosdk/messenger/Channels.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace dravo::messenger::channels {
namespace {

struct Channel
{
    Name name;
    std::string_view text;
};

// `UNKNOWN` has no row, because both lookups fall back to it when they find nothing.
constexpr std::array knownChannels{
    Channel{Name::SAMPLES, "SAMPLES"},
    Channel{Name::ERRORS, "ERRORS"},
    Channel{Name::INSTALLATION, "INSTALLATION"},
    Channel{Name::STATUS, "STATUS"},
};

} // namespace

std::string toChannelString(Name name)
{
    auto const channel = std::ranges::find(knownChannels, name, &Channel::name);
    return std::string(channel != knownChannels.end() ? channel->text : "UNKNOWN");
}

Name toChannelName(zmq::message_t const& frame)
{
    // The comparison is exact and case-sensitive, so `status` or `STATUS2` yields `UNKNOWN`.
    auto const channel = std::ranges::find(knownChannels, frame.to_string_view(), &Channel::text);
    return channel != knownChannels.end() ? channel->name : Name::UNKNOWN;
}

} // namespace dravo::messenger::channels
