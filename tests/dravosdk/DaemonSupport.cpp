/*
 * Builds envelopes from text and waits for requests to arrive, throwing in either case instead of
 * returning a partial result.
 */
#include "tests/dravosdk/DaemonSupport.h"

#include "tests/support/Wait.h"

#include <google/protobuf/text_format.h>

#include <stdexcept>

namespace dravo::test {

DravoMessage envelope(std::string const& text)
{
    DravoMessage message;
    if (!google::protobuf::TextFormat::ParseFromString(text, &message)) {
        throw std::invalid_argument("Not an envelope: " + text);
    }
    return message;
}

DravoMessage awaitRequest(Daemon const& daemon, std::size_t index)
{
    // The index counts from zero, so request 0 needs a list of at least one.
    if (!qv::test::waitUntil([&] { return daemon.requests().size() > index; })) {
        throw std::runtime_error("Request " + std::to_string(index) + " did not reach the daemon");
    }
    return daemon.requests()[index];
}

} // namespace dravo::test
