/*
 * Builds product descriptions as values and turns them into XML. A factory fills in the usual
 * fields, the modifying methods each return a changed copy, and xml() assembles the element only
 * when it is asked. Calls can therefore be chained, and one description can serve as the base of
 * several variants. Extra elements and attributes are kept as raw text and are not checked, so
 * they have to be well-formed.
 */
#include "tests/support/products/TestProduct.h"

#include "libs/commons/CatalogueConstants.h"

#include <fmt/core.h>

namespace qv::test {
namespace {

/// Nothing for an empty text.
std::string element(std::string_view name, std::string_view text)
{
    // CDATA lets names such as "Bass & Keys" go in without escaping. The text must not contain
    // "]]>", which would end the section early.
    return text.empty() ? std::string() : fmt::format("<{0}><![CDATA[{1}]]></{0}>", name, text);
}

} // namespace

qv::commons::UPID testUPID(unsigned int number)
{
    // Pads the number with zeros to twelve decimal digits, so 7 ends in 000000000007. The fixed
    // width is what makes the text sort by number.
    return qv::commons::toUPID(fmt::format("00000000-0000-4000-8000-{:012}", number));
}

TestProduct TestProduct::with(std::string_view xml) const
{
    auto changed = *this;
    changed.elements += xml;
    return changed;
}

TestProduct TestProduct::withAttributes(std::string_view xml) const
{
    auto changed = *this;
    // The space in front separates the text from the tag name and from attributes added earlier:
    // version='2' gives <Product version='2'>.
    changed.attributes.append(" ").append(xml);
    return changed;
}

TestProduct TestProduct::withRegKey(std::string key) const
{
    auto changed = *this;
    changed.regKey = std::move(key);
    return changed;
}

TestProduct TestProduct::withoutUPID() const
{
    auto changed = *this;
    changed.upid = {};
    return changed;
}

TestProduct TestProduct::relevantFor(unsigned int hostId) const
{
    return with(fmt::format("<Relevance><Application halvexContent='true'>{}</Application></Relevance>", hostId));
}

TestProduct TestProduct::asHost(unsigned int hostId) const
{
    // The id appears in both elements: host 2 gets the id 2 and the file extension h2.
    return with(fmt::format("<AuthAppID>{0}</AuthAppID><FileExtension>h{0}</FileExtension>", hostId));
}

TestProduct TestProduct::superseding(TestProduct const& other) const
{
    // Takes the other product's UPID as it is now, so the other needs one when this is called.
    return with(fmt::format("<Supersession><UPID>{}</UPID></Supersession>", toString(other.upid)));
}

std::string TestProduct::xml() const
{
    // A null UPID or SNPID becomes an empty text, for which element() writes nothing, so the
    // product then lacks that element altogether.
    return "<Product" + attributes + ">" + elements + element("UPID", isNull(upid) ? "" : toString(upid))
           + element("Name", name) + element("Type", type) + element("SNPID", snpid.isNull() ? "" : snpid.toString())
           + element("Company", qv::commons::s_makerCompany) + element("RegKey", regKey) + element("BinName", name)
           + "</Product>\n";
}

TestProduct product(unsigned int number, std::string const& name, std::string const& type)
{
    return {.upid = testUPID(number), .snpid = QV::PA::SNPID(number), .name = name, .type = type, .regKey = name};
}

TestProduct application(unsigned int number, std::string const& name)
{
    return product(number, name, "App");
}

TestProduct plugin(unsigned int number, std::string const& name)
{
    return product(number, name, "Plugin");
}

TestProduct content(unsigned int number, std::string const& name)
{
    return product(number, name, "Content");
}

TestProduct bundle(unsigned int number, std::string const& name, std::vector<TestProduct> const& members)
{
    std::string declarations;
    for (auto const& member : members) {
        // Members are named by SNPID and not by UPID, so a member made with withoutUPID() can
        // still be listed.
        declarations += element("Member", member.snpid.toString());
    }
    return product(number, name, "Bundle").with("<Members>" + declarations + "</Members>");
}

std::string productHints(std::vector<TestProduct> const& products)
{
    std::string document = "<?xml version='1.0' encoding='UTF-8'?>\n<ProductHints spec='1.0.16'>\n";
    for (auto const& described : products) {
        document += described.xml();
    }
    return document + "</ProductHints>\n";
}

} // namespace qv::test
