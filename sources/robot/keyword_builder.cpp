/*
 * Carries a keyword through three stages, name, doc and bind, each moving the inserter and the
 * texts gathered so far into the next. A step consumes its stage, so a stage is spent afterwards.
 * Nothing is registered until `bind_raw` hands the finished keyword to the inserter.
 */
#include "robot/keyword_builder.h"

#include <stdexcept>

namespace qv::robot::detail {

keyword_build_data<name_tag>::keyword_build_data(keyword_inserter inserter)
    : insert(std::move(inserter))
{
    // Checked at the start of the chain, because `bind_raw` passes over an empty inserter without
    // an error.
    if (!insert) {
        throw std::runtime_error("Functor given to keyword_builder is empty!");
    }
}

keyword_builder<name_tag>::keyword_builder(keyword_build_data<name_tag> data)
    : m_data(std::move(data))
{
}

keyword_builder<doc_tag> keyword_builder<name_tag>::name(std::string const& name) &&
{
    if (name.empty()) {
        throw std::runtime_error("Can not create keyword with empty name");
    }
    return keyword_builder<doc_tag>({std::move(m_data.insert), name});
}

keyword_builder<doc_tag>::keyword_builder(keyword_build_data<doc_tag> data)
    : m_data(std::move(data))
{
}

keyword_builder<bind_tag> keyword_builder<doc_tag>::doc(std::string const& documentation,
                                                        std::initializer_list<std::string> argument_names) &&
{
    return keyword_builder<bind_tag>({std::move(m_data.insert), std::move(m_data.name), documentation, argument_names});
}

keyword_builder<bind_tag>::keyword_builder(keyword_build_data<bind_tag> data)
    : m_data(std::move(data))
{
}

void keyword_builder<bind_tag>::bind_raw(std::vector<std::string> argument_documentation, keyword_function function) &&
{
    if (m_data.insert) {
        // The keyword is a temporary, so the inserter must copy what it keeps. The two string
        // lists have the same type, and swapping them would still compile.
        m_data.insert(m_data.name, keyword{std::move(m_data.documentation), std::move(argument_documentation),
                                           std::move(m_data.argument_names), std::move(function)});
    }
}

} // namespace qv::robot::detail
