#pragma once

#include "standins/cloud/Cloud.h"
#include "standins/cloud/Request.h"

#include <string>
#include <vector>

namespace standins::cloud {

/// A request that has found its endpoint and has the headers which that demands. The questions about its bearer throw
/// the `Refusal` or `Violation` that a wrong one earns.
struct Call
{
    Cloud& cloud;
    Request const& request;
    /// The variable segments of the path, from left to right.
    std::vector<std::string> arguments;

    void requireAppToken() const;
    /// The address of the account whose access token the request bears.
    std::string requireAccessToken() const;
    /// The address of the account whose refresh token the request bears.
    std::string requireRefreshToken() const;
};

} // namespace standins::cloud
