/*
 * Forwards the public calls to a hidden implementation object that is created and destroyed with
 * the server.
 */
#include "robot/server.h"

#include "robot/server_implementation.h"

namespace qv::robot {

server::server()
    : m_implementation(std::make_unique<implementation>())
{
}

// Defaulted here, where `implementation` is a complete type, because `std::unique_ptr` needs that
// to delete it.
server::~server() = default;

void server::start(int port)
{
    m_implementation->start(port);
}

int server::port() const
{
    return m_implementation->port();
}

void server::process(std::chrono::milliseconds budget)
{
    m_implementation->process(budget);
}

detail::keyword_builder<detail::name_tag> server::make_keyword()
{
    // The inserter holds a plain pointer to the implementation, so a chain must end before the
    // server is destroyed.
    detail::keyword_build_data<detail::name_tag> data(std::bind_front(&implementation::define, m_implementation.get()));
    return detail::keyword_builder<detail::name_tag>(std::move(data));
}

void server::bind(QQmlPropertyMap const& objects)
{
    m_implementation->bind(objects);
}

void server::bind(QString const& group, QObject* object)
{
    m_implementation->bind(group, object);
}

} // namespace qv::robot
