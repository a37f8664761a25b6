// Property lists: preference domains that other programs write, and the information property lists of bundles on a
// volume. What reads must write, and what is written must read back as the same values.

#include "platform/PropertyList.h"
#include "platform/detail/PropertyDocument.h"
#include "tests/fuzz/Harness.h"

#include <algorithm>

using namespace qv::platform;

namespace {

bool holdsNul(std::string const& text)
{
    return text.find('\0') != std::string::npos;
}

/// What a `PropertyValue` promises of its strings.
bool stringsHoldNoNul(PropertyMap const& values)
{
    return std::ranges::none_of(values, [](auto const& entry) {
        auto const& value = entry.second;
        if (auto const* text = std::get_if<std::string>(&value)) {
            return holdsNul(*text);
        }
        auto const* list = std::get_if<StringList>(&value);
        return list && std::ranges::any_of(*list, holdsNul);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const xml = qv::fuzz::asText(data, size);
    auto const document = detail::PropertyDocument::parse(xml);
    auto const values = parsePropertyList(xml);
    FUZZ_CHECK(document.has_value() == values.has_value());
    if (!document) {
        return 0;
    }
    FUZZ_CHECK(document->values() == *values);

    auto const xmlAgain = document->toXml();
    FUZZ_CHECK(xmlAgain.has_value());
    auto const rewritten = detail::PropertyDocument::parse(*xmlAgain);
    FUZZ_CHECK(rewritten && rewritten->values() == *values);

    FUZZ_CHECK(stringsHoldNoNul(*values));
    auto const written = toPropertyList(*values);
    FUZZ_CHECK(written.has_value());
    FUZZ_CHECK(parsePropertyList(*written) == values);
    return 0;
}
