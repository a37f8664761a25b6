#include "libs/commons/CatalogueConstants.h"
#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/database/info/ProductInfoDB.h"
#include "productdb/database/json/Parser.h"
#include "productdb/database/products/Product.h"
#include "productdb/database/updates/UM2Protocol.h"
#include "productdb/database/updates/UpdateDB.h"
#include "standins/catalogue/Catalogue.h"
#include "tests/support/Files.h"
#include "tests/support/RootWithTemporaryFolder.h"
#include "tests/support/enginelog/EngineLog.h"

#include <boost/date_time/gregorian/formatters.hpp>
#include <gmock/gmock.h>

#include <map>

namespace QV::FY3 {
namespace {

using namespace qv::commons;
using namespace testing;
namespace sandbox = standins::catalogue;

std::map<sandbox::ProductKind, PA::eProductType> const productTypes{
    {sandbox::ProductKind::Application, PA::eProductTypeApplication},
    {sandbox::ProductKind::Plugin, PA::eProductTypePlugin},
    {sandbox::ProductKind::Content, PA::eProductTypeContent},
    {sandbox::ProductKind::Bundle, PA::eProductTypeBundle},
};

std::map<sandbox::ArtifactType, PA::eDownloadType> const downloadTypes{
    {sandbox::ArtifactType::FullProduct, PA::eDownloadTypeNewProduct},
    {sandbox::ArtifactType::Update, PA::eDownloadTypeUpdate},
    {sandbox::ArtifactType::Player, PA::eDownloadTypePlayer},
};

unsigned int engineNamed(std::string const& name)
{
    auto const engine = std::ranges::find(s_engineNames, name, &EngineName::name);
    return engine != s_engineNames.end() ? static_cast<unsigned int>(engine->id) : 0;
}

/// What the sandbox's catalogue publishes, as the real readers understand it.
class SandboxCatalogue : public Test
{
protected:
    SandboxCatalogue()
    {
        GP::SystemInfo::init();
        catalogue.addGenerated(30);
        catalogue.add({.name = R"(Ölfass <12"> & a\b: c/d)", .kind = sandbox::ProductKind::Plugin});
    }

    void readProductInformation()
    {
        auto const file = qv::test::writeFile(root / "ProductHints.xml", catalogue.productInformationXml());
        ASSERT_TRUE(infos.readProductInfo(GP::FileName(file), ProductInfoDB::eReadModeFull));
    }

    std::vector<sandbox::Artifact> allArtifacts() const
    {
        std::vector<sandbox::Artifact> artifacts;
        for (auto const& product : catalogue.products()) {
            std::ranges::copy(catalogue.artifacts(product.upid), std::back_inserter(artifacts));
        }
        return artifacts;
    }

    void readDownloads()
    {
        JSON::Parser parser;
        ASSERT_TRUE(parser.processString(toDownloadJson(allArtifacts())));
        auto const* body = JSON::asObject(parser.getRootObject()->find("response_body"));
        ASSERT_NE(body, nullptr);
        auto const* artifacts = JSON::asArray(body->find("artifacts"));
        ASSERT_NE(artifacts, nullptr);
        for (auto const& artifact : artifacts->elements) {
            updates.addUpdateInfo(readUM2Protocol(*JSON::asObject(&artifact), {}).value());
        }
    }

    std::set<UPID> membersOf(ProductInfo const& bundle) const
    {
        std::set<UPID> members;
        for (auto const& member : bundle.getBundleMembers()) {
            auto const* info = infos.getKnownProduct(member.snpid);
            members.insert(info ? info->getUPID() : UPID());
        }
        return members;
    }

    qv::test::RootWithTemporaryFolder root;
    qv::test::EngineLog log{eLogWarning};
    sandbox::Catalogue catalogue{root / "packages"};
    ProductInfoDB infos;
    UpdateDB updates;
};

TEST_F(SandboxCatalogue, EveryProductIsReadAsItWasMeant)
{
    ASSERT_NO_FATAL_FAILURE(readProductInformation());
    EXPECT_THAT(log.messages(), Each("WARNING: No checksum found in product info"));
    EXPECT_THAT(infos.getKnownProductsByName(), SizeIs(catalogue.products().size()));

    for (auto const& meant : catalogue.products()) {
        SCOPED_TRACE(meant.name);
        auto const* info = infos.getKnownProduct(meant.upid);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getName(), meant.name);
        EXPECT_EQ(info->getType(), productTypes.at(meant.kind));
        EXPECT_EQ(info->getPIDString(), meant.snpid);
        EXPECT_EQ(info->getRegKey(), meant.regKey);
        EXPECT_EQ(info->getCompany(), meant.company);
        EXPECT_EQ(info->getWebsite(), meant.website);
        EXPECT_EQ(info->getBinaryNames().getValue(PA::eTargetVST3, {}, ""), meant.binName);
        EXPECT_EQ(info->getAuthAppID(), meant.engineId);
        EXPECT_EQ(info->getHostMode() == ProductInfo::eHostModeHost, meant.engineId != 0);
        EXPECT_EQ(info->getPoweredBy(), engineNamed(meant.poweredBy));
        EXPECT_THAT(membersOf(*info), UnorderedElementsAreArray(meant.members));
        if (meant.kind == sandbox::ProductKind::Content) {
            EXPECT_NE(infos.getKnownAuthApp(info->getPoweredBy(), 0), nullptr) << "nothing plays it";
        }
    }
}

TEST_F(SandboxCatalogue, EveryDownloadIsReadAsItWasMeant)
{
    ASSERT_NO_FATAL_FAILURE(readDownloads());
    EXPECT_THAT(log.messages(), IsEmpty());

    for (auto const& meant : allArtifacts()) {
        SCOPED_TRACE(meant.title);
        UpdateInfo2 const* info = nullptr;
        ASSERT_EQ(updates.getUpdate(meant.id, info), PA::ERROR_NO_ERROR);
        EXPECT_EQ(info->title, meant.title);
        EXPECT_EQ(info->type, downloadTypes.at(meant.type));
        EXPECT_EQ(info->version, meant.version);
        EXPECT_EQ(info->target.getPlatform(), TargetInfo::ePlatformMac);
        EXPECT_THAT(info->products, ElementsAre(meant.upid));
        EXPECT_THAT(meant.releaseDate, StartsWith(to_iso_extended_string(info->releaseDate)));
        EXPECT_THAT(info->fileSets,
                    ElementsAre(FieldsAre(meant.url, PA::eDownloadFileTypeInstaller, PA::eDownloadTargetDirUnknown,
                                          meant.fileSize, meant.fileName)));
    }
}

TEST_F(SandboxCatalogue, AFreshInstallationIsOfferedJustTheUpdatesThatItsInstallerLacks)
{
    ASSERT_NO_FATAL_FAILURE(readProductInformation());
    ASSERT_NO_FATAL_FAILURE(readDownloads());
    std::map<UPID, Product> installed;
    for (auto const& artifact : allArtifacts()) {
        if (artifact.type != sandbox::ArtifactType::Update) {
            auto& product = installed.try_emplace(artifact.upid, infos.getKnownProduct(artifact.upid)).first->second;
            product.setInstalledVersion(PA::eTargetStandalone, artifact.version);
        }
    }
    updates.postProcessUpdateList([&](UPID const& upid) { return &installed.at(upid); });

    auto const updateOf = [&](char const* name) {
        return catalogue.artifacts(catalogue.productNamed(name).upid).back().id;
    };
    std::vector<DownloadID> offered;
    updates.getAvailableDownloads(PA::eDownloadTypeUpdate, offered);
    EXPECT_THAT(offered, ElementsAre(updateOf("Lumbra"), updateOf("Nimbrel Reverb")));
}

} // namespace
} // namespace QV::FY3
