#include "tests/sdk/CloudTest.h"

namespace qv::cloud::sdk {

namespace {

using namespace std::string_literals;
using standins::cloud::demoEmail;
using standins::cloud::demoPassword;
using testing::ElementsAre;
using testing::Field;

using Account = CloudTest;

AccountCreationData newAccount(std::string const& email, std::string const& password)
{
    return {email, email, password, password, "Ada", "Ünal", "ZZ", "en"};
}

TEST_F(Account, LogsInWithThePasswordAndAgainWithTheRefreshToken)
{
    auto first = client.logIn({demoEmail, demoPassword}).get();
    auto second = client.tokenLogIn(first.refreshToken()).get();

    EXPECT_EQ(lastRequest().header("authorization"), "Bearer " + first.refreshToken());
    EXPECT_NE(second.accessToken(), first.accessToken());
    EXPECT_FALSE(client.retrieveOwnedProducts(first).get().empty());
    EXPECT_FALSE(client.retrieveOwnedProducts(second).get().empty());
    EXPECT_EQ(requestCount(refreshPath), 1U);
}

// In bytes, since a stand-in that shares the client's schemas would agree with a wrong field number.
TEST_F(Account, TakesEachReplysTokensFromItsOwnFields)
{
    auto const head = "\x0a\x0e\x0a\x01i\x11\0\0\0\0\0\0\0\0\x18\0"s;
    auto const tokens = "\x0a\x03\x0a\x01"
                        "1"
                        "\x12\x03\x0a\x01"
                        "2"s;
    auto const tokensOf = [](Session const& result) { return result.accessToken() + result.refreshToken(); };

    answerWith(head + "\x12\x0a" + tokens);
    EXPECT_EQ(tokensOf(client.logIn({"u", ""}).get()), "21");
    EXPECT_EQ(lastRequest().body, "\x0a\x01u\x12\0"s);

    answerWith(head + "\x12\x0a" + tokens);
    EXPECT_EQ(tokensOf(client.tokenLogIn("r").get()), "12");

    answerWith(head + "\x12\x0c\x12\x0a" + tokens);
    EXPECT_EQ(tokensOf(client.createAccount({"s", "t", "u", "v", "", "x", "y", "z"}).get()), "21");
    EXPECT_EQ(lastRequest().body, "\x0a\x01s\x12\x01t\x1a\x01u\x22\x01v\x2a\0\x32\x01x\x3a\x01y\x42\x01z"s);

    answerWith(head + "\x12\0"s);
    EXPECT_EQ(tokensOf(client.logIn({}).get()), "");
}

TEST_F(Account, RefusesAWrongPasswordAndARevokedToken)
{
    EXPECT_EQ(
        failureOf(client.logIn({demoEmail, "wrong"})),
        apiFailure("auth-invalid_credentials", "The email address or the password is wrong.", ApiError::Target::User));

    cloud.accounts().revokeTokens();
    EXPECT_EQ(failureOf(client.tokenLogIn(session.refreshToken())), expiredFailure);
    EXPECT_EQ(requestCount(refreshPath), 1U);
}

TEST_F(Account, ANewAccountIsSignedInAndOwnsNothing)
{
    auto created = client.createAccount(newAccount("ada@velmora.example", "long enough")).get();

    EXPECT_THAT(client.retrieveOwnedProducts(created).get(), testing::IsEmpty());
    EXPECT_NO_THROW(client.logIn({"ada@velmora.example", "long enough"}).get());
}

TEST_F(Account, ARefusedAccountNamesItsFields)
{
    auto const refusedFields = [this](AccountCreationData const& data) {
        try {
            client.createAccount(data).get();
        } catch (ApiException const& error) {
            return error.fieldErrors() ? *error.fieldErrors() : std::vector<ApiFieldError>{};
        }
        return std::vector<ApiFieldError>{};
    };

    EXPECT_THAT(refusedFields(newAccount("nobody", "short")),
                ElementsAre(ApiFieldError{"users-invalid_email", "email", "Enter a valid email address.",
                                          ApiError::Target::User},
                            Field(&ApiFieldError::field, "password")));
    EXPECT_THAT(refusedFields(newAccount(demoEmail, "long enough")),
                ElementsAre(Field(&ApiFieldError::code, "users-email_taken")));
}

} // namespace

} // namespace qv::cloud::sdk
