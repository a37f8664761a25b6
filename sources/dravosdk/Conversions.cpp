#include "dravosdk/Conversions.h"

#include "dravosdk/Exception.h"

#include <cstdint>
#include <limits>

namespace {

/// For two enumerations that agree on the numbers from 0 to `last`. A negative number is beyond the last.
template <typename Enum, typename Value>
bool isUpTo(Enum last, Value value)
{
    return static_cast<std::uint32_t>(value) <= static_cast<std::uint32_t>(last);
}

template <typename Enum, typename Value>
Enum sameNumber(Value value, Enum last, char const* failure)
{
    if (!isUpTo(last, value)) {
        throw dravo::Exception(failure);
    }
    return static_cast<Enum>(value);
}

template <typename Enum, typename Value>
Enum sameNumberOr(Value value, Enum last, Enum fallback)
{
    return isUpTo(last, value) ? static_cast<Enum>(value) : fallback;
}

} // namespace

namespace qv::dravo::daemon::proto {
namespace {

constexpr auto unknownProductType = "toDravo: proto product type unknown";

::dravo::ProductVersion toVersion(VersionNumber const& message)
{
    return {message.major(), message.minor(), message.micro()};
}

::dravo::KnownProduct::ProductType toProductType(KnownProduct::ProductType value)
{
    switch (value) {
    case KnownProduct::fullProduct:
        return ::dravo::KnownProduct::ProductType::fullProduct;
    case KnownProduct::player:
        return ::dravo::KnownProduct::ProductType::player;
    default:
        throw ::dravo::Exception(unknownProductType);
    }
}

} // namespace

::dravo::UserInfo toDravo(UserInfoResponse const& message)
{
    return {
        .userid = message.userid(),
        .firstname = message.firstname(),
        .lastname = message.lastname(),
        .country = message.country(),
        .language = message.language(),
        .username = message.username(),
        .isValid = message.is_valid(),
    };
}

::dravo::DeviceCodeLoginResponse toDravo(DeviceCodeLoginResponse const& message)
{
    return {
        .userCode = message.user_code(),
        .verificationUri = message.verification_uri(),
        .verificationUriComplete = message.verification_uri_complete(),
        .pollInterval = message.poll_interval(),
        .httpStatus = message.http_status(),
        .statusMessage = message.status_message(),
    };
}

::dravo::CheckForAccessResponse toDravo(CheckForAccessResponse const& message)
{
    return {.httpStatus = message.http_status(), .statusMessage = message.status_message()};
}

::dravo::Auth0AccessTokenResponse toDravo(Auth0AccessTokenResponse const& message)
{
    return {.accessToken = message.access_token(), .idToken = message.id_token()};
}

::dravo::Preferences toDravo(Preferences const& message)
{
    return {
        .downloadLocation = message.downloadlocation(),
        .contentLocation = message.contentlocation(),
        .installLocation = message.installlocation(),
        .vst32Location = message.vst32location(),
        .vst64Location = message.vst64location(),
        .dataTrackingEnabled = message.datatrackingenabled(),
    };
}

::dravo::ApiConnectionStatus toDravo(ApiConnectionStatusResponse const& message)
{
    using Status = ::dravo::ApiConnectionStatus;
    return sameNumberOr(message.status(), Status::NO_INTERNET, Status::UNKNOWN);
}

::dravo::Sound toDravo(Sound const& message)
{
    return {
        .id = message.id(),
        .name = message.name(),
        .duration = message.duration(),
        .bpm = message.bpm(),
        .extension = message.extension(),
        .signature = message.signature(),
        .type = message.type(),
        .releaseId = message.release_id(),
        .instrumentChain = {message.instrumentchain().begin(), message.instrumentchain().end()},
        .styles = {message.styles().begin(), message.styles().end()},
    };
}

::dravo::SoundSearchResponse toDravo(SoundSearchResponse const& message)
{
    ::dravo::SoundSearchResponse record;
    record.sounds = toDravo(message.sounds());
    record.totalResults = message.total_results();
    for (auto const& release : message.releases()) {
        record.releases[release.id()] = {.id = release.id(), .name = release.name(), .publisher = release.publisher()};
    }
    return record;
}

::dravo::ProductInfo toDravo(ProductInfo const& message)
{
    return {
        .upid = message.upid(),
        .type = sameNumber(message.type(), ::dravo::ProductInfo::ProductType::player, unknownProductType),
        .title = message.title(),
        .version = toVersion(message.version()),
        .size = message.size(),
        .category = toDravo(message.category()),
    };
}

::dravo::KnownProduct toDravo(KnownProduct const& message)
{
    return {
        .upid = message.upid(),
        .type = toProductType(message.type()),
        .title = message.title(),
        .installedVersion = toVersion(message.installed_version()),
        .targetVersion = toVersion(message.target_version()),
        .installedSize = message.installed_size(),
        .installed = message.installed(),
        .updateable = message.updateable(),
        .deployable = toDravo(message.deployable()),
        .locationState = toDravo(message.location_state()),
        .isOwned = message.is_owned(),
        .targetSize = message.target_size(),
    };
}

::dravo::OwnedProduct toDravo(OwnedProduct const& message)
{
    return {.upid = message.upid()};
}

std::string toDravo(DeploySystemUpdateResponse const& message)
{
    return message.deployment_id();
}

::dravo::ProductInfo::ProductCategory toDravo(ProductInfo::ProductCategory value)
{
    return sameNumber(value, ::dravo::ProductInfo::ProductCategory::OTHER, "toDravo:: proto Product Category unknown");
}

::dravo::KnownProduct::Deployable toDravo(KnownProduct::Deployable value)
{
    return sameNumber(value, ::dravo::KnownProduct::Deployable::space, "toDravo: proto Deployable State unknown");
}

::dravo::KnownProduct::LocationState toDravo(KnownProduct::LocationState value)
{
    return sameNumber(value, ::dravo::KnownProduct::LocationState::not_installed,
                      "toDravo: proto Location State unknown");
}

::dravo::DeploymentResultCode toDravo(DeploymentResultCode value)
{
    using Code = ::dravo::DeploymentResultCode;
    using Limits = std::numeric_limits<std::int32_t>;
    if (value == Limits::min() || value == Limits::max()) {
        throw ::dravo::Exception("toDravo: invalid result type.");
    }
    return sameNumberOr(value, Code::INSTALL_DIR_MISSING, Code::OK);
}

::dravo::DaemonStatus toDravo(DaemonStatusEvent::Type value)
{
    return sameNumberOr(value, ::dravo::DaemonStatus::StartupEnded, ::dravo::DaemonStatus::Heartbeat);
}

} // namespace qv::dravo::daemon::proto

namespace dravo {

proto::Preferences toProto(Preferences const& record)
{
    proto::Preferences message;
    message.set_downloadlocation(record.downloadLocation);
    message.set_contentlocation(record.contentLocation);
    message.set_installlocation(record.installLocation);
    message.set_vst32location(record.vst32Location);
    message.set_vst64location(record.vst64Location);
    message.set_datatrackingenabled(record.dataTrackingEnabled);
    return message;
}

proto::SyncEventsRequest toProto(SyncEventsRequest const& record)
{
    proto::SyncEventsRequest message;
    message.set_upid(record.upid);
    message.set_num_sync_events(record.numSyncEvents);
    message.set_remove_sync_events(record.removeSyncEvents);
    return message;
}

proto::SyncApplicationRequest toProto(SyncApplicationRequest const& record)
{
    proto::SyncApplicationRequest message;
    message.set_upid(record.upid);
    message.set_executable_path(record.executablePath);
    message.set_resend_sync_events(record.resendSyncEvents == SyncApplicationRequest::ResendSyncEvents::resend);
    return message;
}

proto::SoundSearchRequest toProto(SoundSearchRequest const& record)
{
    proto::SoundSearchRequest message;
    message.set_keyword(record.keyword);
    message.set_bpm_min(record.bpmMin);
    message.set_bpm_max(record.bpmMax);
    message.set_key(record.key);
    message.set_page(record.page);
    message.set_limit(record.limit);
    message.set_type(sameNumber(record.type, proto::SoundSearchRequest::loop, "toProto: DRAVO type 'Type' unknown"));
    message.set_my_library(toProto(record.myLibrary));
    message.mutable_sound_ids()->Add(record.soundIds.begin(), record.soundIds.end());
    return message;
}

proto::SoundSearchRequest::MyLibrary toProto(SoundSearchRequest::MyLibrary value)
{
    return sameNumber(value, proto::SoundSearchRequest::not_downloaded, "toProto: DRAVO type 'MyLibrary' unknown");
}

} // namespace dravo
