#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace QV::FY3::JSON {

struct Array;
struct Object;

struct tNULLValue
{
};

/// What the reader does with a name or a value that is well-formed JSON outside the dialect (an escape other than its
/// two, a number too large for a double) or that holds a zero byte.
enum eUnreadable
{
    /// The whole document fails, as the dialect has it.
    eRejectDocument,
    /// The name or value is left out, and the nodes that held it are marked, so that a reader can leave out just them.
    eMarkHolders,
};

/// Objects and arrays are shared, so copying a value never copies a subtree.
using tValue = std::variant<std::string, double, bool, tNULLValue, std::shared_ptr<Object>, std::shared_ptr<Array>>;

struct ObjectBase
{
    virtual ~ObjectBase() = default;

    /// The name of the innermost member that holds this node; empty when there is none.
    [[nodiscard]] std::string_view name() const { return sharedName ? *sharedName : std::string_view(); }

    /// Null for the root.
    ObjectBase* parent = nullptr;
    /// A copy in each element of an array would let a small document with a long name use up all memory.
    std::shared_ptr<std::string const> sharedName;
    /// Whether this node or one below it held a name or a value that the reader left out (`eMarkHolders`).
    bool holdsUnreadable = false;
};

struct Object final : ObjectBase
{
    /// The first value of a name stays.
    void setValue(std::string const& memberName, tValue value);

    /// Null when there is no such member.
    [[nodiscard]] tValue const* find(std::string_view memberName) const;

    /// In document order, with repetitions.
    std::vector<std::string> names;
    std::map<std::string, tValue, std::less<>> members;
};

struct Array final : ObjectBase
{
    std::vector<tValue> elements;
};

/// Each gives null when `value` is null or holds something else, so they chain with `Object::find`.
[[nodiscard]] std::string const* asText(tValue const* value);
[[nodiscard]] Object const* asObject(tValue const* value);
[[nodiscard]] Array const* asArray(tValue const* value);

} // namespace QV::FY3::JSON
