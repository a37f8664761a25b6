// The release notes of a product, which the cloud sends as HTML for the window's text items. Whatever comes, what is
// left is valid text within the bounds, with no script or style, and its elements are balanced and nested no deeper
// than the bound.

#include "client/common/OutsideMarkup.h"
#include "tests/fuzz/Harness.h"

#include <QRegularExpression>
#include <QString>

#include <array>

using namespace qv::cloud::client;

namespace {

constexpr std::array elementsWithoutEnd{"br", "hr", "img"};

bool isBalancedWithinTheBound(QString const& markup)
{
    static QRegularExpression const tags{QStringLiteral("<(/?)([a-z0-9]+)")};
    int depth = 0;
    for (auto match = tags.globalMatch(markup); match.hasNext();) {
        auto const tag = match.next();
        if (std::find(elementsWithoutEnd.begin(), elementsWithoutEnd.end(), tag.captured(2))
            != elementsWithoutEnd.end()) {
            continue;
        }
        depth += tag.captured(1).isEmpty() ? 1 : -1;
        if (depth < 0 || depth > OutsideMarkup::deepestNesting) {
            return false;
        }
    }
    return depth == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto const html = QString::fromUtf8(reinterpret_cast<char const*>(data), static_cast<int>(size));
    auto const cleaned = OutsideMarkup::cleaned(html);
    FUZZ_CHECK(cleaned.size() <= OutsideMarkup::longestMarkup);
    FUZZ_CHECK(QStringView(cleaned).isValidUtf16());
    FUZZ_CHECK(!cleaned.contains(QLatin1String("<script")) && !cleaned.contains(QLatin1String("<style")));
    FUZZ_CHECK(isBalancedWithinTheBound(cleaned));
    return 0;
}
