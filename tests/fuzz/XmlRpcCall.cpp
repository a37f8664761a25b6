// The XML-RPC calls that the automation server takes. A call that reads is answered with its own parameters by a
// method that echoes them, and what the answer says reads back as a value that writes the same answer again.

#include "robot/anyrpc/XmlCodec.h"
#include "tests/fuzz/EchoMethods.h"
#include "tests/fuzz/Harness.h"

#include <pugixml.hpp>

using namespace anyrpc;

namespace {

/// The value that an answer carries, read as the server reads the values of a call.
Value answered(std::string const& response)
{
    pugi::xml_document document;
    FUZZ_CHECK(document.load_string(response.c_str(), pugi::parse_default | pugi::parse_ws_pcdata));
    auto const value = document.child("methodResponse").child("params").child("param").child("value");
    FUZZ_CHECK(value);
    return xml::ReadValue(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    xml::Call call;
    try {
        call = xml::ReadCall(qv::fuzz::asText(data, size));
    } catch (AnyRpcException const&) {
        return 0;
    }

    Value result;
    try {
        result = qv::fuzz::echoMethods().Execute(call.methodName, Value(std::move(call.parameters)));
    } catch (AnyRpcException const& fault) {
        FUZZ_CHECK(!xml::WriteFault(fault).empty());
        return 0;
    }
    auto const response = xml::WriteResponse(result);
    FUZZ_CHECK(xml::WriteResponse(answered(response)) == response);
    return 0;
}
