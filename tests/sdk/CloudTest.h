#pragma once

#include "sdk/Client.h"
#include "tests/support/Wait.h"
#include "tests/support/cloud/StrictCloud.h"

#include <gmock/gmock.h>
#include <google/protobuf/text_format.h>

#include <string>

namespace qv::cloud::sdk {

inline constexpr auto someUpidText = "00112233-4455-6677-8899-aabbccddeeff";
inline constexpr auto someUpid = commons::toUPID(someUpidText);

inline constexpr auto ownedProductsPath = "/v1/users/me/products";
inline constexpr auto refreshPath = "/v1/auth/refresh_token";

inline std::string const okHead = R"(response_head { id: "1" timestamp: 1 status: OK } )";
inline std::string const errorHead = R"(response_head { id: "1" timestamp: 1 status: ERROR } )";

/// The wire form of a message that is given as text and may lack required fields.
template <class Message>
std::string wire(std::string const& text)
{
    google::protobuf::TextFormat::Parser parser;
    parser.AllowPartialMessage(true);
    Message message;
    EXPECT_TRUE(parser.ParseFromString(text, &message)) << text;
    return message.SerializePartialAsString();
}

/// The way a call failed, in a form that a table can hold.
inline std::string apiFailure(std::string const& code, std::string const& message,
                              ApiError::Target target = ApiError::Target::Developer)
{
    return code + (target == ApiError::Target::User ? " for the user: " : " for the developer: ") + message;
}

inline std::string statusFailure(int status)
{
    return "status " + std::to_string(status);
}

inline std::string failure(Exception::Type type, std::string const& message = {})
{
    return Exception{type, message}.what();
}

template <class Task>
std::string failureOf(Task const& task)
{
    try {
        task.get();
        return "no failure";
    } catch (ApiException const& error) {
        return apiFailure(error.code(), error.message(), error.target());
    } catch (HttpStatusCodeException const& error) {
        return statusFailure(error.statusCode());
    } catch (Exception const& error) {
        return error.what();
    }
}

inline std::string const networkFailure = failure(Exception::Type::NetworkError, "network error has occurred");
inline std::string const expiredFailure = failure(Exception::Type::SessionExpired);
inline std::string const unreadableFailure = failure(Exception::Type::ResponseDeserialization);

/// A client that is signed in to the stand-in cloud.
class CloudTest : public testing::Test
{
protected:
    /// Gives the next request this answer, whatever it asks for.
    void answerWith(std::string const& body, int status = 200)
    {
        cloud.faults().add({.times = 1, .status = status, .body = body});
    }

    std::size_t requestCount(std::string const& pathPrefix) { return cloud.log().requests(pathPrefix).size(); }

    bool waitForRequests(std::string const& pathPrefix, std::size_t count)
    {
        return test::waitUntil([&] { return requestCount(pathPrefix) >= count; });
    }

    standins::cloud::RecordedRequest lastRequest()
    {
        auto const requests = cloud.log().requests();
        return requests.at(requests.size() - 1);
    }

    test::StrictCloud cloud;
    Client client = cloud.client();
    Session session = cloud.demoSession();
};

} // namespace qv::cloud::sdk
