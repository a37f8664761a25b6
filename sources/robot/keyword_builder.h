#pragma once

#include "robot/keyword.h"
#include "robot/parameters.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace qv::robot::detail {

struct name_tag
{
};
struct doc_tag
{
};
struct bind_tag
{
};

/// What a chain has gathered when it reaches a stage.
template <typename Stage>
struct keyword_build_data;

template <>
struct keyword_build_data<name_tag>
{
    /// Throws `std::runtime_error` for an empty function.
    explicit keyword_build_data(keyword_inserter inserter);

    keyword_inserter insert;
};

template <>
struct keyword_build_data<doc_tag>
{
    keyword_inserter insert;
    std::string name;
};

template <>
struct keyword_build_data<bind_tag>
{
    keyword_inserter insert;
    std::string name;
    std::string documentation;
    std::vector<std::string> argument_names;
};

/// Makes one keyword in one chain, each stage offering only the next step:
///
///     server.make_keyword().name("is_owned").doc("Whether it is owned", {"product"}).bind([](std::string const& name)
///     {
///         return owned.contains(name);
///     });
template <typename Stage>
class keyword_builder;

template <>
class [[nodiscard]] keyword_builder<bind_tag>
{
public:
    explicit keyword_builder(keyword_build_data<bind_tag> data);

    /// Registers the keyword; throws what the inserting function throws. A `std::exception` from the callable later
    /// fails the keyword with its text.
    template <typename Callable>
    void bind(Callable callable) &&
    {
        using signature = signature_of<Callable>;
        std::move(*this).bind_raw(parameter_documentation<signature>::apply(),
                                  bind_parameters<signature>::impl(std::move(callable)));
    }

    void bind_raw(std::vector<std::string> argument_documentation, keyword_function function) &&;

private:
    keyword_build_data<bind_tag> m_data;
};

template <>
class [[nodiscard]] keyword_builder<doc_tag>
{
public:
    explicit keyword_builder(keyword_build_data<doc_tag> data);

    keyword_builder<bind_tag> doc(std::string const& documentation,
                                  std::initializer_list<std::string> argument_names = {}) &&;

private:
    keyword_build_data<doc_tag> m_data;
};

template <>
class [[nodiscard]] keyword_builder<name_tag>
{
public:
    explicit keyword_builder(keyword_build_data<name_tag> data);

    /// Throws `std::runtime_error` for an empty name.
    keyword_builder<doc_tag> name(std::string const& name) &&;

private:
    keyword_build_data<name_tag> m_data;
};

} // namespace qv::robot::detail
