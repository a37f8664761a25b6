#pragma once

#include "dravosdk/Conversions.h"
#include "dravosdk/Identifiers.h"
#include "dravosdk/messenger/Envelope.h"

#include <cstdint>
#include <string>

/// One builder for each kind of request. Each returns a new envelope and uses up one task id, even if it throws.
/// `Select` is the envelope's accessor that makes the request its payload.
namespace dravo::messenger::message_factory {

template <auto Select>
[[nodiscard]] DravoMessage emptyRequest()
{
    auto message = qv::dravo::daemon::makeDravoMessage();
    (message.*Select)();
    return message;
}

inline constexpr auto logoutRequest = emptyRequest<&DravoMessage::mutable_logout_request>;
inline constexpr auto daemonPingRequest = emptyRequest<&DravoMessage::mutable_daemon_ping_request>;
inline constexpr auto soundsApiPingRequest = emptyRequest<&DravoMessage::mutable_sounds_api_ping_request>;
inline constexpr auto isLoggedInRequest = emptyRequest<&DravoMessage::mutable_is_logged_in_request>;
inline constexpr auto getLoginUiCommandRequest = emptyRequest<&DravoMessage::mutable_get_login_ui_command_request>;
inline constexpr auto checkForAccessRequest = emptyRequest<&DravoMessage::mutable_check_for_access_request>;
inline constexpr auto userInfoRequest = emptyRequest<&DravoMessage::mutable_user_info_request>;
inline constexpr auto auth0AccessTokenRequest = emptyRequest<&DravoMessage::mutable_auth0_access_token_request>;
inline constexpr auto auth0LogoutRequest = emptyRequest<&DravoMessage::mutable_auth0_logout_request>;
inline constexpr auto apiConnectionStatusRequest = emptyRequest<&DravoMessage::mutable_api_connection_status_request>;
inline constexpr auto getPreferencesRequest = emptyRequest<&DravoMessage::mutable_get_preferences_request>;
inline constexpr auto getDownloadPathRequest = emptyRequest<&DravoMessage::mutable_get_download_path_request>;
inline constexpr auto downloadProductInfoXmlRequest =
    emptyRequest<&DravoMessage::mutable_download_product_info_xml_request>;
inline constexpr auto deployableProductsRequest = emptyRequest<&DravoMessage::mutable_deployable_products_request>;
inline constexpr auto availableUpdatesRequest = emptyRequest<&DravoMessage::mutable_available_updates_request>;
inline constexpr auto ownedProductsRequest = emptyRequest<&DravoMessage::mutable_owned_products_request>;
inline constexpr auto knownProductsRequest = emptyRequest<&DravoMessage::mutable_known_products_request>;
inline constexpr auto systemUpdatesRequest = emptyRequest<&DravoMessage::mutable_system_updates_request>;
inline constexpr auto deploySystemUpdateRequest = emptyRequest<&DravoMessage::mutable_deploy_system_update_request>;

template <auto Select>
[[nodiscard]] DravoMessage productRequest(ProductId const& product)
{
    auto message = qv::dravo::daemon::makeDravoMessage();
    (message.*Select)()->set_upid(product.get());
    return message;
}

inline constexpr auto startDeploymentRequest = productRequest<&DravoMessage::mutable_start_deployment_request>;
inline constexpr auto startUpdateRequest = productRequest<&DravoMessage::mutable_start_update_request>;
inline constexpr auto uninstallRequest = productRequest<&DravoMessage::mutable_uninstall_request>;

template <auto Select>
[[nodiscard]] DravoMessage deploymentRequest(DeploymentID const& deployment)
{
    auto message = qv::dravo::daemon::makeDravoMessage();
    (message.*Select)()->set_deployment_id(deployment.get());
    return message;
}

inline constexpr auto pauseDownloadRequest = deploymentRequest<&DravoMessage::mutable_pause_download_request>;
inline constexpr auto resumeDownloadRequest = deploymentRequest<&DravoMessage::mutable_resume_download_request>;
inline constexpr auto cancelDownloadRequest = deploymentRequest<&DravoMessage::mutable_cancel_download_request>;

template <typename Record, auto Select>
[[nodiscard]] DravoMessage recordRequest(Record const& record)
{
    auto message = qv::dravo::daemon::makeDravoMessage();
    *(message.*Select)() = toProto(record);
    return message;
}

inline constexpr auto soundSearchRequest =
    recordRequest<SoundSearchRequest, &DravoMessage::mutable_sound_search_request>;
inline constexpr auto syncEventsRequest = recordRequest<SyncEventsRequest, &DravoMessage::mutable_sync_events_request>;
inline constexpr auto syncApplicationRequest =
    recordRequest<SyncApplicationRequest, &DravoMessage::mutable_sync_application_request>;

[[nodiscard]] DravoMessage loginRequest(std::string const& username, std::string const& password);
[[nodiscard]] DravoMessage deviceCodeLoginRequest(std::string const& clientName);
[[nodiscard]] DravoMessage auth0LoginRequest(std::string const& authCode, std::string const& codeVerifier,
                                             std::string const& redirectUri);
[[nodiscard]] DravoMessage setPreferencesRequest(Preferences const& preferences);
[[nodiscard]] DravoMessage soundDownloadUrlRequest(std::uint64_t soundId);

} // namespace dravo::messenger::message_factory
