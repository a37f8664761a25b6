#pragma once

#include "client/common/LogMessage.h"
#include "productdb/common/Error.h"

/// What the user reads of a content library's installation. The product's name comes from outside, and reads as it
/// stands.
namespace qv::cloud::client::content {

inline constexpr char failureTitle[] = "Installation failed";
inline constexpr char noLibraryText[] = "Directory does not contain a valid library.";
inline constexpr char wrongLibraryText[] = "The selected library could not be installed";

/// `text` is rich text already.
[[nodiscard]] LogMessage failureMessage(QString const& text);

/// Why the product library would not take the library, as plain text.
[[nodiscard]] QString refusalText(QString const& productName, QV::PA::eError error);
[[nodiscard]] LogMessage refusalMessage(QString const& productName, QV::PA::eError error);

[[nodiscard]] LogMessage installedMessage(QString const& productName);

} // namespace qv::cloud::client::content
