/*
 * Builds the messages shown for deployments, content libraries and install media, and checks how
 * they treat text that comes from outside. The first test feeds one awkward name or reason through
 * each listed builder and expects the reader to see it literally. The second makes sure that this
 * escaping does not also destroy the links the messages bring along themselves.
 */
#include "client/deployment/content/ContentMessages.h"
#include "client/deployment/installation/InstallerQueue.h"
#include "client/deployment/orchestration/RealDeploymentOrchestrator.h"
#include "client/productstate/media/InstallMedium.h"
#include "libs/commons/CatalogueConstants.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/qt/RichText.h"

#include <gmock/gmock.h>

#include <functional>

namespace qv::cloud::client {
namespace {

using namespace testing;
using Orchestrator = RealDeploymentOrchestrator;

/// A name as a hostile catalogue might give it: an image to fetch from elsewhere, a link, and what markup escapes.
QString const hostile =
    R"(Lure <img src="http://attacker.example/x.png"> <a href="http://attacker.example/">here</a> & "more")";

// A medium's messages take no name as an argument, so the awkward name is supplied through the
// mocked product lookup instead. The message is chosen by a pointer to member, which lets one
// helper serve both detection and removal.
LogMessage mediumMessage(commons::UPID const& bundle, LogMessage (InstallMedium::*message)() const)
{
    NiceMock<MockEasyPAL> pal;
    ON_CALL(pal, getProductName(bundle, _)).WillByDefault([](auto const&, std::string& name) {
        name = hostile.toStdString();
        return QV::PA::ERROR_NO_ERROR;
    });
    // The result is dereferenced unchecked, so the bundle must be one that recognise accepts.
    auto const medium = InstallMedium::recognise({"/Volumes/Drive", {bundle, {}, {}}}, pal);
    return (*medium.*message)();
}

TEST(Messages, ShowANameOrAReasonFromOutsideAsItStands)
{
    constexpr auto ordinaryBundle = commons::s_bundlePlayers.front().bundle;
    constexpr auto workaroundBundle = commons::s_osx1015HddWorkaroundBundles.front();

    struct Case
    {
        // Names the failing row in the trace, since all rows share the same two expectations.
        char const* builder;
        std::function<LogMessage(QString const&)> build;
    };
    std::vector<Case> const cases{
        {"AVX required", &Orchestrator::avxRequiredMessage},
        {"download failed, name",
         [](auto const& name) { return Orchestrator::downloadFailedMessage(name, "no room"); }},
        {"download failed, reason",
         [](auto const& reason) { return Orchestrator::downloadFailedMessage("A", reason); }},
        {"install failed, name", [](auto const& name) { return Orchestrator::installFailedMessage(name, "refused"); }},
        {"install failed, reason", [](auto const& reason) { return Orchestrator::installFailedMessage("A", reason); }},
        {"installed",
         [](auto const& name) { return Orchestrator::successMessage(ProductDownload::FullProduct, name); }},
        {"updated", [](auto const& name) { return Orchestrator::successMessage(ProductDownload::Update, name); }},
        {"library installed", &content::installedMessage},
        {"library refused",
         [](auto const& name) { return content::refusalMessage(name, QV::PA::ERROR_INVALID_ARGUMENT); }},
        {"library failed",
         [](auto const& name) { return content::refusalMessage(name, QV::PA::ERROR_PRODUCT_NOT_FOUND); }},
        {"medium detected",
         [&](auto const&) { return mediumMessage(ordinaryBundle, &InstallMedium::detectionMessage); }},
        {"medium detected, content only",
         [&](auto const&) { return mediumMessage(workaroundBundle, &InstallMedium::detectionMessage); }},
        {"medium removed", [&](auto const&) { return mediumMessage(ordinaryBundle, &InstallMedium::removalMessage); }},
    };

    for (auto const& [builder, build] : cases) {
        SCOPED_TRACE(builder);
        auto const message = build(hostile);
        EXPECT_EQ(message.textFormat, Qt::RichText);
        // Looks at the text as rendered, not at the markup. An unescaped name would lose its tags
        // on the way and no longer contain the original string.
        EXPECT_THAT(test::asRead(message.text).toStdString(), HasSubstr(hostile.toStdString()));
    }
}

TEST(Messages, KeepTheirOwnLinks)
{
    auto const avx = Orchestrator::avxRequiredMessage("Corvane");
    EXPECT_THAT(avx.text.toStdString(),
                HasSubstr(R"(<a href="https://support.velmora.example/articles/avx">here</a>)"));
    EXPECT_THAT(test::asRead(avx.text).toStdString(), StartsWith("Corvane currently requires"));

    // This reason carries a link of its own and must keep it, whereas the plain reason in the
    // table above has its markup escaped.
    auto const removal = Orchestrator::installFailedMessage("Corvane", cfg::uninstallErrorMessage());
    EXPECT_THAT(removal.text.toStdString(), HasSubstr(">knowledge base</a>."));
}

} // namespace
} // namespace qv::cloud::client
