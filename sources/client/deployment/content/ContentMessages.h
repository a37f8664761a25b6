#pragma once

#include "client/common/LogMessage.h"

/// What the user reads when a content library is turned down.
namespace qv::cloud::client::content {

inline constexpr char failureTitle[] = "Installation failed";
inline constexpr char noLibraryText[] = "Directory does not contain a valid library.";
inline constexpr char wrongLibraryText[] = "The selected library could not be installed";

[[nodiscard]] inline LogMessage failureMessage(QString const& text)
{
    return {LogMessage::Severity::Error, failureTitle, text, Qt::RichText};
}

} // namespace qv::cloud::client::content
