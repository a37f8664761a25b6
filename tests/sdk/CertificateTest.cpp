#include "libs/httptransport/Transport.h"
#include "tests/sdk/CloudTest.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryRoot.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <atomic>
#include <memory>
#include <thread>

namespace qv::cloud::sdk {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using X509Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

X509Certificate selfSigned(Key const& key, char const* hostName)
{
    constexpr long oneDay = 24 * 60 * 60;
    X509Certificate certificate{X509_new(), X509_free};
    auto* const name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<unsigned char const*>(hostName), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -oneDay);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), oneDay);
    X509_set_pubkey(certificate.get(), key.get());
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    return certificate;
}

/// Answers every metalink request over TLS, with a certificate of its own making.
class TlsServer
{
public:
    explicit TlsServer(char const* hostName)
        : m_certificate(selfSigned(m_key, hostName))
    {
        m_server.set_keep_alive_max_count(1);
        m_server.Get(".*", [this](auto const&, httplib::Response& response) {
            m_wasAsked = true;
            response.set_content("secret", "text/plain");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_listener = std::jthread{[this] { m_server.listen_after_bind(); }};
        EXPECT_TRUE(test::waitUntil([this] { return m_server.is_running(); }));
    }

    ~TlsServer() { m_server.stop(); }

    [[nodiscard]] test::ScopedEnvironment trust(boost::filesystem::path const& file) const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> const stream{BIO_new_file(file.c_str(), "w"), BIO_free};
        PEM_write_bio_X509(stream.get(), m_certificate.get());
        return {"SSL_CERT_FILE", file.string()};
    }

    [[nodiscard]] std::string call() const
    {
        Session session{"access", "refresh"};
        // Its own, since the trust that it checks is read as each request is prepared.
        httptransport::Transport transport;
        return failureOf(Client{"app", {.host = "localhost", .port = m_port, .transport = &transport}}.getMetalinkFile(
            "/x", session));
    }

    [[nodiscard]] bool wasAsked() const { return m_wasAsked; }

private:
    Key m_key{EVP_EC_gen("P-256"), EVP_PKEY_free};
    X509Certificate m_certificate;
    httplib::SSLServer m_server{m_certificate.get(), m_key.get()};
    std::atomic<bool> m_wasAsked = false;
    int m_port = 0;
    std::jthread m_listener;
};

TEST(Certificate, IsRefusedUntilItIsTrusted)
{
    test::TemporaryRoot const root;
    TlsServer server{"localhost"};

    EXPECT_EQ(server.call(), networkFailure);
    EXPECT_FALSE(server.wasAsked());

    auto const trusted = server.trust(root / "trusted.pem");
    EXPECT_EQ(server.call(), "no failure");
}

TEST(Certificate, OfAnotherHostIsRefused)
{
    test::TemporaryRoot const root;
    TlsServer server{"other.velmora.example"};
    auto const trusted = server.trust(root / "trusted.pem");

    EXPECT_EQ(server.call(), networkFailure);
    EXPECT_FALSE(server.wasAsked());
}

} // namespace

} // namespace qv::cloud::sdk
