#pragma once

#include "definition/DRAVOMessage.pb.h"
#include "dravosdk/AccountRecords.h"
#include "dravosdk/EventRecords.h"
#include "dravosdk/ProductRecords.h"
#include "dravosdk/SoundRecords.h"

#include <string>
#include <vector>

/// From the protocol's messages to the facade's records. Unless a comment says otherwise, a number that an enumeration
/// does not name throws `dravo::Exception`.
namespace qv::dravo::daemon::proto {

[[nodiscard]] ::dravo::UserInfo toDravo(UserInfoResponse const& message);
[[nodiscard]] ::dravo::DeviceCodeLoginResponse toDravo(DeviceCodeLoginResponse const& message);
[[nodiscard]] ::dravo::CheckForAccessResponse toDravo(CheckForAccessResponse const& message);
[[nodiscard]] ::dravo::Auth0AccessTokenResponse toDravo(Auth0AccessTokenResponse const& message);
[[nodiscard]] ::dravo::Preferences toDravo(Preferences const& message);
/// An unnamed status is `UNKNOWN`.
[[nodiscard]] ::dravo::ApiConnectionStatus toDravo(ApiConnectionStatusResponse const& message);

[[nodiscard]] ::dravo::Sound toDravo(Sound const& message);
/// Of two releases with one id, the later counts.
[[nodiscard]] ::dravo::SoundSearchResponse toDravo(SoundSearchResponse const& message);

[[nodiscard]] ::dravo::ProductInfo toDravo(ProductInfo const& message);
[[nodiscard]] ::dravo::KnownProduct toDravo(KnownProduct const& message);
[[nodiscard]] ::dravo::OwnedProduct toDravo(OwnedProduct const& message);
[[nodiscard]] std::string toDravo(DeploySystemUpdateResponse const& message);
[[nodiscard]] ::dravo::ProductInfo::ProductCategory toDravo(ProductInfo::ProductCategory value);
[[nodiscard]] ::dravo::KnownProduct::Deployable toDravo(KnownProduct::Deployable value);
[[nodiscard]] ::dravo::KnownProduct::LocationState toDravo(KnownProduct::LocationState value);

/// An unnamed code is `OK`; only the smallest and the largest number throw.
[[nodiscard]] ::dravo::DeploymentResultCode toDravo(DeploymentResultCode value);
/// An unnamed type is `Heartbeat`.
[[nodiscard]] ::dravo::DaemonStatus toDravo(DaemonStatusEvent::Type value);

/// Keeps the order. One element that fails fails the whole list.
template <typename Message>
[[nodiscard]] auto toDravo(google::protobuf::RepeatedPtrField<Message> const& messages)
{
    std::vector<decltype(toDravo(messages[0]))> records;
    records.reserve(static_cast<std::size_t>(messages.size()));
    for (auto const& message : messages) {
        records.push_back(toDravo(message));
    }
    return records;
}

} // namespace qv::dravo::daemon::proto

/// From the facade's records to the protocol's messages.
namespace dravo {

namespace proto = qv::dravo::daemon::proto;

[[nodiscard]] proto::Preferences toProto(Preferences const& record);
[[nodiscard]] proto::SyncEventsRequest toProto(SyncEventsRequest const& record);
[[nodiscard]] proto::SyncApplicationRequest toProto(SyncApplicationRequest const& record);

/// These two throw `dravo::Exception` for a value outside its enumeration.
[[nodiscard]] proto::SoundSearchRequest toProto(SoundSearchRequest const& record);
[[nodiscard]] proto::SoundSearchRequest::MyLibrary toProto(SoundSearchRequest::MyLibrary value);

} // namespace dravo
