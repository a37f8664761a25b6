/*
 * Turns a callable into a `keyword_function` by way of its signature, which is deduced at compile
 * time and also yields one documentation text per parameter. On a call, the wrapper reads the
 * arguments into a tuple, applies the callable to it and packs the result as a value. Unsupported
 * parameter or result types do not compile.
 */
#pragma once

#include "robot/keyword.h"

#include <concepts>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

/// Adapts a plain callable to a keyword function. It may take strings and return nothing, a bool or an int.
namespace qv::robot::detail {

template <typename T>
concept keyword_parameter = std::same_as<std::remove_cvref_t<T>, std::string>;

// Exact types only: a callable that returns a double or a string is refused instead of converted.
template <typename T>
concept keyword_result = std::is_void_v<T> || std::same_as<T, bool> || std::same_as<T, int>;

struct anyrpc_parameter
{
    /// Throws `anyrpc::AnyRpcException` for an argument that is missing or of another kind.
    template <keyword_parameter T>
    [[nodiscard]] static std::string as(anyrpc::Value& arguments, std::size_t position)
    {
        return arguments[position].GetString();
    }

    template <keyword_parameter T>
    static constexpr char const* documentation = "string";
};

template <keyword_result Result>
struct to_anyrpc_value
{
    [[nodiscard]] static value_ptr get(Result result) { return make_value(result); }
};

template <>
struct to_anyrpc_value<void>
{
    [[nodiscard]] static value_ptr get() { return make_value(); }
};

template <typename Signature>
struct parameter_documentation;

template <typename Result, typename... Parameters>
struct parameter_documentation<Result(Parameters...)>
{
    [[nodiscard]] static std::vector<std::string> apply()
    {
        return {std::string(anyrpc_parameter::documentation<Parameters>)...};
    }
};

template <typename Signature>
struct bind_parameters;

template <typename Result, typename... Parameters>
struct bind_parameters<Result(Parameters...)>
{
    /// Surplus arguments are ignored.
    template <typename Callable>
    [[nodiscard]] static keyword_function impl(Callable callable)
    {
        // `mutable` lets the callable change its own state, which lasts from call to call. As
        // `std::function` holds the wrapper, the callable must be copyable.
        return [callable = std::move(callable)](anyrpc::Value& arguments) mutable {
            // All arguments are read first, so a bad one throws before the callable has run.
            auto values = read(arguments, std::index_sequence_for<Parameters...>());
            if constexpr (std::is_void_v<Result>) {
                std::apply(callable, std::move(values));
                return to_anyrpc_value<void>::get();
            } else {
                return to_anyrpc_value<Result>::get(std::apply(callable, std::move(values)));
            }
        };
    }

private:
    // Two parameters give positions 0 and 1. The tuple holds strings by value, even for a
    // `std::string const&` parameter, so the callable's references stay valid during the call.
    template <std::size_t... positions>
    static auto read([[maybe_unused]] anyrpc::Value& arguments, std::index_sequence<positions...>)
    {
        // Braces read the arguments in order.
        return std::tuple<std::remove_cvref_t<Parameters>...>{
            anyrpc_parameter::as<Parameters>(arguments, positions)...};
    }
};

// Used in `decltype` only, so it needs no body. `std::function` must be able to deduce a single
// signature, which rules out generic lambdas and overloaded call operators.
template <typename Signature>
std::type_identity<Signature> deduce_signature(std::function<Signature> const&);

/// The call signature of a function or lambda.
template <typename Callable>
using signature_of = typename decltype(deduce_signature(std::function(std::declval<Callable>())))::type;

} // namespace qv::robot::detail
