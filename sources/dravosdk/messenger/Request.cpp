#include "dravosdk/messenger/Request.h"

#include "definition/DRAVOMessage.pb.h"
#include "dravosdk/messenger/Exceptions.h"
#include "dravosdk/messenger/Serialization.h"
#include "dravosdk/messenger/Sockets.h"

#include <utility>

namespace dravo::messenger {
namespace {

std::shared_ptr<IConnection> connect(zmq::context_t& context, ConnectionFactory const& factory)
{
    try {
        if (auto connection = factory(context)) {
            return connection;
        }
    } catch (zmq::error_t const& error) {
        if (error.num() != ETERM) {
            throw;
        }
        // The client went away before this request had its socket. It ends like those that were already waiting.
        throw CommunicationException("ZMQMessenger::receive(): " + zmqError(ETERM));
    }
    throw CommunicationException("ZMQMessenger::request() invalid connection");
}

} // namespace

std::future<DravoMessage> request(std::shared_ptr<zmq::context_t> context, ConnectionFactory factory,
                                  DravoMessage const& message, std::chrono::milliseconds timeout,
                                  std::chrono::milliseconds relaunchTimeout, RelaunchPredicate const& relaunch)
{
    auto exchange = [context = std::move(context), factory = std::move(factory), message, timeout, relaunchTimeout,
                     relaunch] {
        auto const connection = connect(*context, factory);
        auto frame = serialize(message);
        connection->send(frame, false);
        try {
            return deserialize(connection->receive(timeout));
        } catch (TimeoutException const&) {
            if (!relaunch || !relaunch()) {
                throw;
            }
        }
        return deserialize(connection->receive(relaunchTimeout));
    };
    return std::async(std::launch::async, std::move(exchange));
}

} // namespace dravo::messenger
