// The JSON dialect of the product engine's files and of the cloud's update replies. Each node must know its parent,
// and the typed look-ups that the engine makes must hold on whatever tree the reader builds.

#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/json/JSONTools.h"
#include "productdb/database/json/Parser.h"
#include "tests/fuzz/Harness.h"

#include <vector>

using namespace QV::FY3;

namespace {

// Declared ahead because visit() and visitObject() call each other.
void visit(JSON::tValue const& value, JSON::ObjectBase const* parent, int depth);

void visitObject(JSON::Object const& object, JSON::ObjectBase const* parent, int depth)
{
    FUZZ_CHECK(object.parent == parent);
    FUZZ_CHECK(object.names.size() >= object.members.size());
    for (auto const& [name, member] : object.members) {
        // Compares addresses: find() must give the very member stored in the object, not an equal
        // one.
        FUZZ_CHECK(object.find(name) == &member);
        visit(member, &object, depth + 1);
    }
    std::string text;
    unsigned long long number = 0;
    // Each name is looked up both as text and as a number, whatever its value is, so look-ups of
    // the wrong type are exercised too.
    for (auto const& name : object.names) {
        (void)JSONTools::get().readValue(object, name, text);
        (void)JSONTools::get().readValue(object, name, number);
    }
    (void)JSONTools::get().isValueFeasible(object);
}

void visit(JSON::tValue const& value, JSON::ObjectBase const* parent, int depth)
{
    // Scalars count as a level as well: in [[1]] the outer array is at depth 1, the inner one at 2
    // and the number at 3.
    FUZZ_CHECK(depth <= JSON::Parser::s_maxDepth);
    if (auto const* object = JSON::asObject(&value)) {
        visitObject(*object, parent, depth);
    } else if (auto const* array = JSON::asArray(&value)) {
        FUZZ_CHECK(array->parent == parent);
        for (auto const& element : array->elements) {
            visit(element, array, depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QV::GP::SystemInfo::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    JSON::Parser fromText;
    JSON::Parser fromBytes;
    bool const read = fromText.processString(qv::fuzz::asText(data, size));
    // Both ways into the parser have to agree on whether the same bytes are valid.
    FUZZ_CHECK(fromBytes.processBuffer(std::vector(data, data + size)) == read);
    if (!read) {
        // A failed reading may not leave a partly built tree behind.
        FUZZ_CHECK(fromText.getRoot() == nullptr);
        return 0;
    }
    if (auto const* object = fromText.getRootObject()) {
        visitObject(*object, nullptr, 1);
    } else if (auto const* root = fromText.getRoot()) {
        auto const* array = dynamic_cast<JSON::Array const*>(root);
        // A root that is no object has to be an array; its elements start at depth 2 because it is
        // itself the first level.
        FUZZ_CHECK(array != nullptr);
        for (auto const& element : array->elements) {
            visit(element, array, 2);
        }
    }
    return 0;
}
