#pragma once

#include <string>
#include <string_view>

namespace qv::platform {

/// `text` as one line of a log, whoever writes that log: every control character (below 0x20, and 0x7f) becomes an
/// escape, `\n`, `\r` and `\t` for the common ones and `\x1b` and the like for the rest, and so do the controls
/// that UTF-8 spells from U+0080 to U+009F and the line and paragraph separators, as `\u009b` and `\u2028`. Logs quote
/// what servers, files and peers send, and such a text must neither start a line of its own, which could pass for an
/// entry, nor reach a terminal that shows the log as a control sequence. Every other byte stays as it is. Safe to call
/// from any thread.
[[nodiscard]] std::string escapedForLog(std::string_view text);

} // namespace qv::platform
