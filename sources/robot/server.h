#pragma once

#include "robot/keyword_builder.h"

#include <QString>

#include <chrono>
#include <memory>

class QObject;
class QQmlPropertyMap;

namespace qv::robot {

/// A remote library for Robot Framework: lets a test runner list and run keywords over XML-RPC.
///
/// For one thread, on which every keyword runs inside `process`. Keywords may be added at any time. Whoever reaches the
/// port can run them; there is no login.
class server final
{
public:
    server();
    server(server const&) = delete;
    server& operator=(server const&) = delete;
    ~server();

    /// Listens on every IPv4 address; port 0 takes any free one. Throws `std::runtime_error` when it cannot, and may
    /// then be tried again.
    void start(int port);

    /// 0 until it is started.
    [[nodiscard]] int port() const;

    /// Serves requests until the budget has passed, or a keyword that outlasts it has returned.
    void process(std::chrono::milliseconds budget);

    /// The chain's last step throws `std::runtime_error` when the name is taken.
    detail::keyword_builder<detail::name_tag> make_keyword();

    /// Binds each object in the map under its key.
    void bind(QQmlPropertyMap const& objects);

    /// Adds these keywords for the object, which may be null, leaving out every name that is taken:
    ///
    ///     group.slot  group.slot(QString)      invoke a slot
    ///     group.property  group.property =     read and write a property
    ///     group:row_count  group:role          read an item model
    ///
    /// Once the object is destroyed they answer with a fault.
    void bind(QString const& group, QObject* object);

private:
    class implementation;

    std::unique_ptr<implementation> m_implementation;
};

} // namespace qv::robot
