#include "installer/commands/Shell.h"

#include "helpertool/common/CommandAssembly.h"
#include "platform/process/Shell.h"

#include <array>
#include <cerrno>

namespace qv::installer::util {

namespace {

using cloud::helper::quote;

constexpr std::size_t chunkBufferBytes = 256;
constexpr std::string_view specialOutsideQuotes = " \t!\"#$&'()*;<=>?[\\]^`{|}~";

bool holds(std::string_view characters, char character)
{
    return characters.find(character) != std::string_view::npos;
}

/// False at the end of the stream. A signal that interrupts the read is no end.
bool readChunk(std::FILE* stream, std::array<char, chunkBufferBytes>& buffer)
{
    while (!std::fgets(buffer.data(), static_cast<int>(buffer.size()), stream)) {
        if (std::feof(stream) || errno != EINTR) {
            return false;
        }
        std::clearerr(stream);
    }
    return true;
}

} // namespace

std::string escapeForShell(std::string_view text)
{
    // An empty word would vanish, and a backslash before a newline only joins two lines.
    if (text.empty() || holds(text, '\n')) {
        return quote(text);
    }
    std::string word;
    for (auto const character : text) {
        if (holds(specialOutsideQuotes, character)) {
            word += '\\';
        }
        word += character;
    }
    return word;
}

std::optional<int> runInShell(std::string const& commandLine, LineCallback const& onOutput)
{
    auto const status =
        platform::runInShell(commandLine, [&](std::FILE* output) { detail::processFileStream(output, onOutput); });
    if (status == platform::shellFailure) {
        return std::nullopt;
    }
    return platform::exitCodeOf(status).value_or(-1);
}

void detail::processFileStream(std::FILE* stream, LineCallback const& onChunk)
{
    if (!stream) {
        return;
    }
    std::array<char, chunkBufferBytes> buffer{};
    if (!readChunk(stream, buffer)) {
        onChunk({});
        return;
    }
    do {
        onChunk(buffer.data());
    } while (readChunk(stream, buffer));
}

} // namespace qv::installer::util
