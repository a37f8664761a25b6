// The lines that aria2c prints, which name the files that a download has written and may remove. A path that comes
// out is a piece of its own line, without the line's end.

#include "client/deployment/aria2w/Output.h"
#include "tests/fuzz/Harness.h"

#include <cctype>
#include <functional>
#include <optional>

using namespace qv::aria2w;

namespace {

bool isPieceOf(std::string_view piece, std::string_view line)
{
    return std::less_equal<>()(line.data(), piece.data())
           && std::less_equal<>()(piece.data() + piece.size(), line.data() + line.size());
}

void checkPath(std::optional<std::string_view> const& path, std::string_view line)
{
    if (path) {
        FUZZ_CHECK(isPieceOf(*path, line));
        FUZZ_CHECK(path->empty() || !std::iscntrl(static_cast<unsigned char>(path->back())));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto text = qv::fuzz::asText(data, size);
    while (!text.empty()) {
        auto const end = std::min(text.find('\n'), text.size() - 1) + 1;
        auto const line = text.substr(0, end);
        text.remove_prefix(end);

        (void)progressIn(line);
        auto const transferred = transferredPathIn(line);
        checkPath(transferred, line);
        auto const artifact = artifactPathIn(line);
        checkPath(artifact, line);
        FUZZ_CHECK(!transferred || artifact);
        checkPath(unfinishedPathIn(line), line);
    }
    return 0;
}
