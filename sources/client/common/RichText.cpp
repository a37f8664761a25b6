/*
 * Escapes angle brackets, ampersands and double quotes; line breaks pass unchanged.
 */
#include "client/common/RichText.h"

namespace qv::cloud::client {

QString escapedForRichText(QString const& text)
{
    return text.toHtmlEscaped();
}

} // namespace qv::cloud::client
