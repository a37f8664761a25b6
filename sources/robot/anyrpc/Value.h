#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace anyrpc {

/// One XML-RPC value. Reading it as a kind that it is not throws an `AnyRpcException` with the code `ValueAccess`.
class Value final
{
public:
    /// These numbers appear in fault texts.
    enum class Kind
    {
        Invalid = 0,
        Boolean = 1,
        Integer = 2,
        Double = 3,
        String = 4,
        Array = 5,
        Struct = 6,
    };

    struct Member;
    using Array = std::vector<Value>;
    using Struct = std::vector<Member>; ///< In the order in which the members are sent.

    Value() = default;
    Value(bool boolean);
    Value(int integer);
    Value(unsigned integer);
    Value(std::int64_t integer);
    Value(double number);
    Value(char const* text);
    Value(std::string text);
    Value(Array elements);
    Value(Struct members);

    [[nodiscard]] Kind GetKind() const;
    [[nodiscard]] bool IsValid() const { return GetKind() != Kind::Invalid; }
    [[nodiscard]] bool IsBool() const { return GetKind() == Kind::Boolean; }
    [[nodiscard]] bool IsNumber() const { return GetKind() == Kind::Integer || GetKind() == Kind::Double; }
    [[nodiscard]] bool IsString() const { return GetKind() == Kind::String; }
    [[nodiscard]] bool IsArray() const { return GetKind() == Kind::Array; }

    [[nodiscard]] bool GetBool() const;
    [[nodiscard]] std::string const& GetString() const;
    [[nodiscard]] Array const& GetArray() const;
    [[nodiscard]] Struct const& GetStruct() const;

    // Each takes either kind of number. The integer forms drop a fraction and throw for a number that does not fit.
    [[nodiscard]] double GetDouble() const;
    [[nodiscard]] int GetInt() const;
    [[nodiscard]] unsigned GetUint() const;
    [[nodiscard]] std::int64_t GetInt64() const;

    /// The number of elements of an array.
    [[nodiscard]] std::size_t Size() const;

    /// An element of an array; a position past the end reads as invalid.
    [[nodiscard]] Value const& operator[](std::size_t position) const;

    /// A member of a struct; a missing one reads as invalid.
    [[nodiscard]] Value const& GetMember(std::string_view name) const;

    bool operator==(Value const& other) const;

private:
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Struct> m_content;
};

struct Value::Member
{
    std::string name;
    Value value;

    bool operator==(Member const&) const = default;
};

} // namespace anyrpc
