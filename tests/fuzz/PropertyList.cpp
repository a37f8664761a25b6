// Property lists: preference domains that other programs write, and the information property lists of bundles on a
// volume. What reads must write, and what is written must read back as the same values.

#include "platform/PropertyList.h"
#include "platform/detail/PropertyDocument.h"
#include "tests/fuzz/Harness.h"

using namespace qv::platform;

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

    auto const rewritten = detail::PropertyDocument::parse(document->toXml());
    FUZZ_CHECK(rewritten && rewritten->values() == *values);

    auto const written = toPropertyList(*values);
    FUZZ_CHECK(written.has_value());
    FUZZ_CHECK(parsePropertyList(*written) == values);
    return 0;
}
