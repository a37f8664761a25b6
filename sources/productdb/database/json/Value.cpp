#include "productdb/database/json/Value.h"

#include <utility>

namespace QV::FY3::JSON {

namespace {

template <typename Node>
Node const* asNode(tValue const* value)
{
    auto const* const node = std::get_if<std::shared_ptr<Node>>(value);
    return node ? node->get() : nullptr;
}

} // namespace

void Object::setValue(std::string const& memberName, tValue value)
{
    names.push_back(memberName);
    members.try_emplace(memberName, std::move(value));
}

tValue const* Object::find(std::string_view memberName) const
{
    auto const member = members.find(memberName);
    return member != members.end() ? &member->second : nullptr;
}

std::string const* asText(tValue const* value)
{
    return std::get_if<std::string>(value);
}

Object const* asObject(tValue const* value)
{
    return asNode<Object>(value);
}

Array const* asArray(tValue const* value)
{
    return asNode<Array>(value);
}

} // namespace QV::FY3::JSON
