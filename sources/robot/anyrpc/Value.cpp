#include "robot/anyrpc/Value.h"

#include "robot/anyrpc/AnyRpcException.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace anyrpc {
namespace {

Value const invalidValue;

template <typename Wanted, typename Content>
Wanted const& contentAs(Content const& content, char const* kindName)
{
    if (auto const* const wanted = std::get_if<Wanted>(&content)) {
        return *wanted;
    }
    throw AnyRpcException(ValueAccess, std::string("Value is not ") + kindName);
}

[[noreturn]] void throwOutOfRange()
{
    throw AnyRpcException(ValueAccess, "Number is out of range");
}

template <typename Integer>
Integer narrow(std::int64_t integer)
{
    if (!std::in_range<Integer>(integer)) {
        throwOutOfRange();
    }
    return static_cast<Integer>(integer);
}

} // namespace

Value::Value(bool boolean)
    : m_content(boolean)
{
}

Value::Value(int integer)
    : Value(std::int64_t{integer})
{
}

Value::Value(unsigned integer)
    : Value(std::int64_t{integer})
{
}

Value::Value(std::int64_t integer)
    : m_content(integer)
{
}

Value::Value(double number)
    : m_content(number)
{
}

Value::Value(char const* text)
    : Value(std::string(text))
{
}

Value::Value(std::string text)
    : m_content(std::move(text))
{
}

Value::Value(Array elements)
    : m_content(std::move(elements))
{
}

Value::Value(Struct members)
    : m_content(std::move(members))
{
}

Value::Kind Value::GetKind() const
{
    // The alternatives stand in the order of the kinds.
    return static_cast<Kind>(m_content.index());
}

bool Value::GetBool() const
{
    return contentAs<bool>(m_content, "a boolean");
}

std::string const& Value::GetString() const
{
    return contentAs<std::string>(m_content, "a string");
}

Value::Array const& Value::GetArray() const
{
    return contentAs<Array>(m_content, "an array");
}

Value::Struct const& Value::GetStruct() const
{
    return contentAs<Struct>(m_content, "a struct");
}

double Value::GetDouble() const
{
    auto const* const integer = std::get_if<std::int64_t>(&m_content);
    return integer != nullptr ? static_cast<double>(*integer) : contentAs<double>(m_content, "a number");
}

int Value::GetInt() const
{
    return narrow<int>(GetInt64());
}

unsigned Value::GetUint() const
{
    return narrow<unsigned>(GetInt64());
}

std::int64_t Value::GetInt64() const
{
    if (auto const* const integer = std::get_if<std::int64_t>(&m_content)) {
        return *integer;
    }
    auto const number = GetDouble();
    if (std::isnan(number) || std::abs(number) >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        throwOutOfRange();
    }
    return static_cast<std::int64_t>(number);
}

std::size_t Value::Size() const
{
    return GetArray().size();
}

Value const& Value::operator[](std::size_t position) const
{
    auto const& elements = GetArray();
    return position < elements.size() ? elements[position] : invalidValue;
}

Value const& Value::GetMember(std::string_view name) const
{
    auto const& members = GetStruct();
    auto const found = std::ranges::find(members, name, &Member::name);
    return found != members.end() ? found->value : invalidValue;
}

bool Value::operator==(Value const& other) const
{
    return m_content == other.m_content;
}

} // namespace anyrpc
