#include "sdk/endpoints/ArtifactConversion.h"

#include "halvex/api/download/proto/artifact.pb.h"
#include "platform/UtcTime.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <stdexcept>

namespace qv::cloud::sdk {

namespace {

using api::download::Artifact;
using Metadata = ProductDownloadMetadata;

/// The record's enumerations are numbered like the message's, but may end sooner. What lies beyond becomes their first.
template <class Enum>
Enum knownUpTo(Enum last, int wireValue)
{
    return wireValue >= 0 && wireValue <= static_cast<int>(last) ? static_cast<Enum>(wireValue) : Enum{};
}

Metadata::Requirement::Activation toActivation(Artifact::Variant variant)
{
    switch (variant) {
    case Artifact::full_variant:
        return Metadata::Requirement::Activation::Full;
    case Artifact::player_variant:
        return Metadata::Requirement::Activation::Player;
    default:
        return Metadata::Requirement::Activation::None;
    }
}

Metadata::Requirement toRequirement(Artifact::Requirement const& requirement)
{
    auto const negated = requirement.modifier() == Artifact::Requirement::negate_modifier;
    return {
        .upid = commons::toUPID(requirement.upid()),
        .minVersion = commons::toVersionNumber(requirement.min_version()),
        .maxVersion = commons::toVersionNumber(requirement.max_version()),
        .modifier = negated ? Metadata::Requirement::Modifier::Negate : Metadata::Requirement::Modifier::None,
        .activation = toActivation(requirement.activation()),
    };
}

Metadata::Dependency toDependency(Artifact::Dependency const& dependency)
{
    return {
        .upid = commons::toUPID(dependency.upid()),
        .minVersion = commons::toVersionNumber(dependency.min_version()),
    };
}

Metadata::File toFile(Artifact::File const& file)
{
    return {
        .targetFile = file.target_file(),
        .targetDir = knownUpTo(Metadata::File::TargetDir::CommonFilesProduct, file.target_dir()),
        .fileSize = file.filesize(),
        .type = knownUpTo(Metadata::File::Type::Downloader, file.type()),
        .url = file.url(),
    };
}

template <class Message, class Record>
std::vector<Record> convertAll(google::protobuf::RepeatedPtrField<Message> const& messages,
                               Record (*convert)(Message const&))
{
    std::vector<Record> records;
    std::transform(messages.begin(), messages.end(), std::back_inserter(records), convert);
    return records;
}

} // namespace

std::chrono::system_clock::time_point toReleaseDate(std::string const& text)
{
    auto const time = platform::parseUtcTime(text);
    if (!time) {
        throw std::invalid_argument{"Could not parse date"};
    }

    // The clock spans only some centuries, and a date that stands for "always" or "never" must not overflow it.
    using Clock = std::chrono::system_clock;
    constexpr auto limit = std::chrono::floor<std::chrono::seconds>(Clock::duration::max());
    return Clock::time_point{std::clamp(time->time_since_epoch(), -limit, limit)};
}

ProductDownloadMetadata toProductDownloadMetadata(Artifact const& artifact)
{
    return {
        .downloadId = commons::toDownloadID(artifact.update_id()),
        .upid = commons::toUPID(artifact.upid()),
        .title = artifact.title(),
        .version = commons::toVersionNumber(artifact.version()),
        .platform = knownUpTo(Metadata::Platform::All, artifact.platform()),
        .releaseDate = toReleaseDate(artifact.release_date()),
        .type = knownUpTo(Metadata::Type::Player, artifact.type()),
        .priority = knownUpTo(Metadata::Priority::Optional, artifact.priority()),
        .info = artifact.info(),
        .variant = knownUpTo(Metadata::Variant::Player, artifact.variant()),
        .osMin = artifact.os_min(),
        .osMax = artifact.os_max(),
        .status = knownUpTo(Metadata::Status::Test, artifact.status()),
        .language = knownUpTo(Metadata::Language::Jp, artifact.language()),
        .authRequired = artifact.auth_required(),
        .headVersion = artifact.head_version(),
        .requirements = convertAll(artifact.requirements(), toRequirement),
        .dependencies = convertAll(artifact.dependencies(), toDependency),
        .files = convertAll(artifact.files(), toFile),
    };
}

} // namespace qv::cloud::sdk
