#pragma once

#include "dravosdk/messenger/Envelope.h"

/// One parser for each kind of reply. Each returns a copy of its payload, or throws `dravo::Exception`.
namespace dravo::messenger::response_parser {

/// Throws what a reply of an unexpected kind stands for: the daemon's own error, or a breach of the protocol.
[[noreturn]] void handleUnspecifiedResponse(DravoMessage const& reply);

/// Returns true, or throws.
bool isSuccessResponse(DravoMessage const& reply);

template <typename Payload>
constexpr PayloadParser<Payload, handleUnspecifiedResponse> parser(DravoMessage::MessageTypeCase messageCase,
                                                                   Payload const& (DravoMessage::*payload)() const)
{
    return {messageCase, payload};
}

// Session and account
inline constexpr auto toStatusResponse = parser(DravoMessage::kStatusResponse, &DravoMessage::status_response);
inline constexpr auto toGetLoginUiCommandResponse =
    parser(DravoMessage::kGetLoginUiCommandResponse, &DravoMessage::get_login_ui_command_response);
inline constexpr auto toDeviceCodeLoginResponse =
    parser(DravoMessage::kDeviceCodeLoginResponse, &DravoMessage::device_code_login_response);
inline constexpr auto toCheckForAccessResponse =
    parser(DravoMessage::kCheckForAccessResponse, &DravoMessage::check_for_access_response);
inline constexpr auto toUserInfoResponse = parser(DravoMessage::kUserInfoResponse, &DravoMessage::user_info_response);
inline constexpr auto toAuth0AccessTokenResponse =
    parser(DravoMessage::kAuth0AccessTokenResponse, &DravoMessage::auth0_access_token_response);
inline constexpr auto toApiConnectionStatusResponse =
    parser(DravoMessage::kApiConnectionStatusResponse, &DravoMessage::api_connection_status_response);
inline constexpr auto toGetPreferencesResponse =
    parser(DravoMessage::kGetPreferencesResponse, &DravoMessage::get_preferences_response);
inline constexpr auto toSetPreferencesResponse =
    parser(DravoMessage::kSetPreferencesResponse, &DravoMessage::set_preferences_response);

// Sound library
inline constexpr auto toSoundSearchResponse =
    parser(DravoMessage::kSoundSearchResponse, &DravoMessage::sound_search_response);
inline constexpr auto toGetDownloadPathResponse =
    parser(DravoMessage::kGetDownloadPathResponse, &DravoMessage::get_download_path_response);
inline constexpr auto toSoundDownloadUrlResponse =
    parser(DravoMessage::kSoundDownloadUrlResponse, &DravoMessage::sound_download_url_response);

// Products and deployments
inline constexpr auto toDownloadProductInfoXmlResponse =
    parser(DravoMessage::kDownloadProductInfoXmlResponse, &DravoMessage::download_product_info_xml_response);
inline constexpr auto toSyncEventsResponse =
    parser(DravoMessage::kSyncEventsResponse, &DravoMessage::sync_events_response);
inline constexpr auto toSyncApplicationResponse =
    parser(DravoMessage::kSyncApplicationResponse, &DravoMessage::sync_application_response);
inline constexpr auto toDeployableProductsResponse =
    parser(DravoMessage::kDeployableProductsResponse, &DravoMessage::deployable_products_response);
inline constexpr auto toAvailableUpdatesResponse =
    parser(DravoMessage::kAvailableUpdatesResponse, &DravoMessage::available_updates_response);
inline constexpr auto toOwnedProductsResponse =
    parser(DravoMessage::kOwnedProductsResponse, &DravoMessage::owned_products_response);
inline constexpr auto toKnownProductsResponse =
    parser(DravoMessage::kKnownProductsResponse, &DravoMessage::known_products_response);
inline constexpr auto toSystemUpdatesResponse =
    parser(DravoMessage::kSystemUpdatesResponse, &DravoMessage::system_updates_response);
inline constexpr auto toStartDeploymentResponse =
    parser(DravoMessage::kStartDeploymentResponse, &DravoMessage::start_deployment_response);
inline constexpr auto toStartUpdateResponse =
    parser(DravoMessage::kStartUpdateResponse, &DravoMessage::start_update_response);
inline constexpr auto toDeploySystemUpdateResponse =
    parser(DravoMessage::kDeploySystemUpdateResponse, &DravoMessage::deploy_system_update_response);

} // namespace dravo::messenger::response_parser
