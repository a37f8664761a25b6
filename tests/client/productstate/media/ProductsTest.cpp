/*
 * Checks how product texts from the library and resources from the cloud become product lists, and
 * when the resources are fetched. The model tests change what the mocked library answers and
 * compare the lists published through a queued connection. The retrieval tests emit the cloud's
 * result signals by hand and look at the sorted resources and the refreshing flag. The connector
 * test uses fakes to count the retrievals that signing in and new product information set off.
 */
#include "client/productstate/products/AllProductResourcesRetrieval.h"
#include "client/productstate/products/ProductResourcesRetrievalConnector.h"
#include "client/productstate/products/ProductsModel.h"

#include "client/productstate/MetaTypes.h"
#include "tests/client/productstate/media/Fakes.h"
#include "tests/support/client/MockEasyPAL.h"
#include "tests/support/client/MockHalvexApiImpl.h"
#include "tests/support/qt/Events.h"
#include "tests/support/qt/Printers.h"

#include <QSignalSpy>

namespace qv::cloud::client {
namespace {

using namespace testing;

constexpr commons::UPID piano{{1}};
constexpr commons::UPID unknown{{2}};

class ProductsModelTest : public Test
{
protected:
    ProductsModelTest()
    {
        // Fills the result even for a product it does not know, so a model that ignored the error
        // code would show the piano's texts under another product.
        ON_CALL(pal, getProductInfo).WillByDefault([this](commons::UPID const& upid, ProductInfo& result) {
            result = info;
            return upid == info.upid ? QV::PA::ERROR_NO_ERROR : QV::PA::ERROR_PRODUCT_NOT_FOUND;
        });
        // Queued, as the product lists get them.
        registerProductStateMetaTypes();
        // The queued connection delivers the lists only when events are processed, and needs the
        // list's type registered to carry it. Both signals go into one vector, which keeps the
        // order between them.
        auto const keep = [this](ProductsList const& products) { published.push_back(products); };
        QObject::connect(&model, &ProductsModel::productsChanged, &model, keep, Qt::QueuedConnection);
        QObject::connect(&model, &ProductsModel::resourcesChanged, &model, keep, Qt::QueuedConnection);
    }

    NiceMock<MockEasyPAL> pal;
    // The library answers from this object at each call, so a test changes it to play a changed or
    // vanished product.
    ProductInfo info{piano, "Flügel", "Company", "Vendor", "https://velmora.example", "Tessaro"};
    ProductsModel model{pal};
    std::vector<ProductsList> published;
};

TEST_F(ProductsModelTest, JoinsTheLibrarysTextsWithTheResources)
{
    // The resources come before the model knows the product, and must still be joined to it when
    // update names it.
    model.updateResources({{piano, "list", "list2", "about", "header", "header2", "card", "card2", "#123456"}});
    model.update({piano, unknown});

    auto products = model.products();
    // The order of the list is no part of what is checked here; sorting puts the piano first, as
    // its UPID is the smaller.
    std::ranges::sort(products, {}, &Product::upid);
    ASSERT_EQ(products.size(), 2);
    auto const& p = products[0];
    EXPECT_THAT((QStringList{p.name(), p.company(), p.vendor(), p.website(), p.poweredBy()}),
                ElementsAre("Flügel", "Company", "Vendor", "https://velmora.example", "Tessaro"));
    EXPECT_THAT((QStringList{p.listIcon(), p.listIconHiRes(), p.descriptionShort(), p.headerImage(),
                             p.headerImageHiRes(), p.cardIcon(), p.cardIconHiRes(), p.headerBackgroundColor()}),
                ElementsAre("list", "list2", "about", "header", "header2", "card", "card2", "#123456"));
    // A product that the library does not know keeps its place in the list, with nothing but its
    // UPID.
    EXPECT_EQ(products[1], Product(unknown));
}

TEST_F(ProductsModelTest, PublishesOnlyChangesAndNeverAltersAPublishedList)
{
    // The first round publishes two lists, one with the texts and one with the icon added. The
    // second brings the same values and must publish nothing.
    for (int repeat = 0; repeat < 2; ++repeat) {
        model.update({piano});
        model.updateResources({{.upid = piano, .listIcon = "icon"}});
    }
    // Neither empty list takes anything away: the list published after them still holds the piano
    // with its icon.
    model.update({});
    model.updateResources({});
    info.poweredBy = "Lumbra";
    model.update({piano});
    // The library no longer finds the piano. The model keeps the texts it had and publishes
    // nothing, so three lists remain in all.
    info.upid = unknown;
    model.update({piano});
    // All the lists are delivered only now, after the last change. Had the model altered a list it
    // had already sent, the first would no longer show its early values.
    QCoreApplication::processEvents();

    auto const only = [](QString const& poweredBy, QString const& icon) {
        return ElementsAre(AllOf(Property(&Product::poweredBy, poweredBy), Property(&Product::listIcon, icon)));
    };
    EXPECT_THAT(published, ElementsAre(only("Tessaro", ""), only("Tessaro", "icon"), only("Lumbra", "icon")));
}

class ResourcesRetrievalTest : public Test
{
protected:
    ResourcesRetrievalTest()
    {
        QObject::connect(&retrieval, &ProductResourcesRetrieval::finished,
                         [this](QVector<ProductResource> const& resources) { results.push_back(resources); });
        QObject::connect(&retrieval, &ProductResourcesRetrieval::refreshingChanged,
                         [this](bool refreshing) { flags.push_back(refreshing); });
    }

    test::MockedHalvexApi cloud;
    AllProductResourcesRetrieval retrieval{cloud.api};
    std::vector<QVector<ProductResource>> results;
    std::vector<bool> flags;
};

TEST_F(ResourcesRetrievalTest, SortsTheResourcesIntoTheirFieldsByExactKey)
{
    auto const entry = [](std::string const& key, std::string const& value) {
        return sdk::ProductResource{{}, "portavo." + key, {}, {}, value};
    };
    Q_EMIT cloud.api.allProductResourcesRetrievalResult(
        {{unknown, {entry("LIST.icon.lores", "x"), entry("list.icon", "x")}},
         {piano,
          {entry("list.icon.lores", "replaced"), entry("list.icon.lores", "https://a/list"),
           entry("list.icon.hires", "https://a/list2"), entry("detail.description.short", "Flügel"),
           entry("detail.header.lores", "https://a/header"), entry("detail.header.hires", "http://a/header2"),
           entry("list.card.lores", "https://a/card"), entry("list.card.hires", "https://a/card2"),
           entry("detail.header.bg_color", "0a1b2c")}}});

    // Plain http is accepted for a picture as well as https, and the colour gains its hash sign,
    // from 0a1b2c to #0a1b2c.
    ProductResource const expected{piano,
                                   "https://a/list",
                                   "https://a/list2",
                                   "Flügel",
                                   "https://a/header",
                                   "http://a/header2",
                                   "https://a/card",
                                   "https://a/card2",
                                   "#0a1b2c"};
    EXPECT_THAT(results, ElementsAre(ElementsAre(expected, ProductResource{unknown})));
}

TEST_F(ResourcesRetrievalTest, TakesAPictureOnlyFromAnAddressOnTheNetwork)
{
    // The scene would open any of these itself, and a local file at whatever size it declares.
    for (auto const* address : {"file:///home/user/Downloads/card.png", "/etc/passwd", "card.png",
                                "qrc:/scene/components/Artwork.qml", "image://icon/close/ffffff",
                                "data:image/png;base64,iVBORw0KGgo=", "ftp://a/card.png", "https:///card.png", ""}) {
        SCOPED_TRACE(address);
        // The results pile up across the loop, and the comparison below expects exactly one.
        results.clear();
        Q_EMIT cloud.api.allProductResourcesRetrievalResult(
            {{piano, {sdk::ProductResource{{}, "portavo.list.card.lores", {}, {}, address}}}});

        // A refused address only leaves its field empty; the product itself is still reported.
        EXPECT_THAT(results, ElementsAre(ElementsAre(ProductResource{piano})));
    }
}

TEST_F(ResourcesRetrievalTest, RunsOneRetrievalAtATimeAndEndsAFailedOneEmpty)
{
    // Three calls of start make only two requests, since the second comes while the first is still
    // running.
    EXPECT_CALL(cloud.calls, startAllProductResourcesRetrieval).Times(2);

    retrieval.start();
    retrieval.start();
    // A failure must clear the refreshing flag, or the next start would be taken for a second one
    // and ignored. It also reports an empty result, so that whoever waits for the end gets one.
    Q_EMIT cloud.api.allProductResourcesRetrievalFailure();
    EXPECT_FALSE(retrieval.refreshing());
    retrieval.start();

    EXPECT_THAT(results, ElementsAre(IsEmpty()));
    EXPECT_THAT(flags, ElementsAre(true, false, true));
}

TEST(ProductResourcesRetrievalConnector, FetchesAtSignInAndForNewProductInformationWhileSignedIn)
{
    using enum ProductInfoDownload::DownloadStatus;
    FakeResourcesRetrieval retrieval;
    LogInModel logIn;
    FakeProductInfoDownload download;
    ProductResourcesRetrievalConnector const connector(retrieval, logIn, download);

    logIn.setAuthenticationState(LogInModel::AuthenticationState::authenticating);
    // Signing in has only begun, so new product information must not fetch anything yet.
    Q_EMIT download.statusChanged(Updated);
    EXPECT_EQ(retrieval.starts, 0);

    logIn.setAuthenticationState(LogInModel::AuthenticationState::authenticated);
    for (auto const status : {Checking, Failed, UpToDate}) {
        Q_EMIT download.statusChanged(status);
    }
    // The one start comes from signing in. The three statuses bring no new information and add
    // none.
    EXPECT_EQ(retrieval.starts, 1);

    Q_EMIT download.statusChanged(Updated);
    EXPECT_EQ(retrieval.starts, 2);
}

} // namespace
} // namespace qv::cloud::client
