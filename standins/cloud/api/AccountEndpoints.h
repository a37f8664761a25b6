#pragma once

#include "standins/cloud/Reply.h"
#include "standins/cloud/api/Call.h"

/// The endpoints that hand out tokens.
namespace standins::cloud::endpoints {

Reply logIn(Call const& call);
Reply refreshToken(Call const& call);
Reply createAccount(Call const& call);

} // namespace standins::cloud::endpoints
