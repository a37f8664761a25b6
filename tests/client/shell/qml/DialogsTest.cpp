/*
 * Drives the dialogs of the real QML scene the way a user would, with clicks, keys and folder
 * choices, while the view models stand in for the services behind them. A test sets a model's
 * state, acts on the scene, then compares the texts on screen and the requests that the models
 * have signalled. record() gives a signal a short label, and takeRequests() hands back what was
 * signalled since the last call as "label|argument|argument" and starts afresh. The order of steps
 * matters, because a dialog left open or a request left untaken would show up in the next
 * expectation.
 */
#include "tests/client/shell/qml/SceneFixture.h"

#include "client/common/OutsideMarkup.h"
#include "standins/common/LoopbackServer.h"
#include "tests/client/shell/qml/SystemOpener.h"
#include "tests/support/qt/CapturedLog.h"
#include "tests/support/qt/Events.h"

#include <httplib.h>

#include <QBuffer>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtEndian>

namespace qv::cloud::client {

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

class Dialogs : public SceneFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, as reachLibrary() works on the scene that it sets up. The
        // dialogs here are tested from the library screen.
        SceneFixture::SetUp();
        reachLibrary();
    }

    // Tests change this row's fields before they put it in a list. It has to stay declared above
    // upid, which is initialised from it.
    Row sivort = product(1, "Sivort");
    QString const upid = toQString(sivort.upid);

    /// Shows these release notes in Sivort's details, as the cloud sent them.
    void showNotes(QString const& html)
    {
        notInstalled.set({sivort});
        clickButton("Sivort");
        clickButton("Changelog");
        // The answer to the request is played by hand: first the text, then the state that says it
        // has arrived, so the page never shows the retrieved state without its notes.
        models.changelog.setChangelog(html);
        models.changelog.setState(ChangelogViewModel::RetrievedState);
        settle();
    }

    /// The text that shows the release notes.
    QQuickItem& notes()
    {
        // Looks the item up afresh on each call, because the scene owns it and may make another
        // for the next dialog. An item without a "markup" property yields an empty string and is
        // passed over.
        auto const texts = view->rootObject()->findChildren<QQuickItem*>();
        auto const found = std::find_if(texts.begin(), texts.end(), [](auto const* item) {
            return item->isVisible() && !item->property("markup").toString().isEmpty();
        });
        if (found == texts.end()) {
            throw std::out_of_range("no notes are shown");
        }
        return **found;
    }
};

/// A picture of this height, as a PNG file.
QByteArray tallPicture(int height)
{
    // Four pixels wide is enough, since the tests tell a shown picture from a missing one by the
    // height of the text around it.
    QImage picture{4, height, QImage::Format_RGB32};
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer{&png};
    picture.save(&buffer, "PNG");
    return png;
}

TEST_F(Dialogs, DetailsFollowTheirProductThroughARefresh)
{
    record(models.usageLog, &UsageLogViewModel::productDetailViewOpened, "opened");
    record(models.downloader, &DeploymentOrchestratorViewModel::pauseRequested, "pause");
    sivort.descriptionShort = "A synthesizer.";
    notInstalled.set({sivort});
    clickButton("Sivort");

    // An empty list in the middle of a refresh must not close or blank the details, so the
    // description has to remain.
    notInstalled.clear();
    EXPECT_THAT(texts(), Contains("A synthesizer."));
    // Sivort returns as the second row instead of the first. Details that remembered the row
    // number would now pause "Another", whereas the expected request carries Sivort's upid.
    // "opened" is expected once, so the return of the row does not count as a new visit.
    notInstalled.set({product(2, "Another"), sivort});
    notInstalled.refreshDownload(sivort.upid, DownloadListModel::FullProductDownloadActiveStatus, 0, 0, 0, {});
    clickButton("Pause");
    EXPECT_THAT(takeRequests(), ElementsAre("opened", "pause|" + upid));

    // Signing out takes away the library that the details belong to, so they have to close with
    // it.
    models.login.setAuthenticationState(LogInViewModel::NotAuthenticated);
    EXPECT_FALSE(isVisible("detailDialog"));
}

TEST_F(Dialogs, AMessageLiesOverAnOpenDialog)
{
    LogMessage const refusal{LogMessage::Severity::Error, "Refused", "The disk is full"};
    notInstalled.set({sivort});
    clickButton("Sivort");
    models.errorWarningModel.setLogMessage(refusal);
    click("dismissMessageButton");
    EXPECT_FALSE(isVisible("messageBanner"));
    EXPECT_TRUE(isVisible("detailDialog"));

    // Escape works from the dialog outwards: the first press closes the details and leaves the
    // error standing, and the second removes the banner. The button above takes the opposite
    // order, as it belongs to the banner alone.
    models.errorWarningModel.setLogMessage(refusal);
    press(Qt::Key_Escape);
    EXPECT_FALSE(isVisible("detailDialog"));
    EXPECT_TRUE(isVisible("messageBanner"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(isVisible("messageBanner"));
}

TEST_F(Dialogs, GoodNewsThatArrivesAsTheLastAnimationEndsLeavesByItselfWithoutAWarning)
{
    // Messages come from the services' threads as queued calls. This one starts the banner's countdown between the end
    // of the last animation and the start of another that ends at once: the order of events in which a countdown on the
    // animation clock made Qt stop that clock twice, with a warning.
    QQmlComponent component(view->engine());
    // The durations of a minute leave it to end() and flicker() to stop the animations, not to
    // their running out.
    component.setData("import QtQuick 2.15\n"
                      "Item {\n"
                      "    NumberAnimation on x { id: last; to: 1; duration: 60000 }\n"
                      "    NumberAnimation on y { id: brief; to: 1; duration: 60000; running: false }\n"
                      "    function end() { last.stop() }\n"
                      "    function flicker() { brief.start(); brief.stop() }\n"
                      "}",
                      {});
    std::unique_ptr<QObject> const animations{component.create()};
    ASSERT_TRUE(animations) << component.errorString().toStdString();
    settle();

    // Both calls to the animations run at once, as the object lives in this thread, while the
    // message waits in the event queue. Its place in that queue, between whatever the two calls
    // post themselves, is what the test depends on, so these three statements must keep their
    // order.
    QMetaObject::invokeMethod(animations.get(), "end");
    QMetaObject::invokeMethod(
        &models.errorWarningModel,
        [this] {
            models.errorWarningModel.setLogMessage({LogMessage::Severity::Information, "Done", "All is well"});
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(animations.get(), "flicker");
    ASSERT_TRUE(test::processEventsUntil([this] { return isVisible("messageBanner"); }));
    EXPECT_TRUE(test::processEventsUntil([this] { return !isVisible("messageBanner"); }));
}

TEST_F(Dialogs, ChangelogAsksForTheNotesThatAreNewToTheUser)
{
    record(models.changelog, &ChangelogViewModel::changelogRetrievalStarted, "notes");
    sivort.installedVersion = "1.0.9";
    sivort.offersUpdate = true;
    struct Case
    {
        // A reference, so that set() below fills the fixture's own list and not a copy that the
        // scene never sees.
        DownloadListModel& list;
        char const* button;
        char const* range;
    };
    // The range is the first and last version asked for. A product that is not installed gets the
    // notes up to the offered 1.2.0. An update from 1.0.9 starts one patch later, at 1.0.10, which
    // also shows that the last part is counted as a number and not as a digit. An installed
    // product stops at its own 1.0.9.
    for (auto const& [list, button, range] :
         {Case{notInstalled, "notInstalledButton", "||1.2.0"}, Case{updates, "availableUpdatesButton", "|1.0.10|1.2.0"},
          Case{installed, "installedProductsButton", "||1.0.9"}}) {
        SCOPED_TRACE(button);
        list.set({sivort});
        click(button);
        clickButton("Sivort");
        clickButton("Changelog");
        EXPECT_THAT(takeRequests(), ElementsAre("notes|" + upid + range));

        models.changelog.setState(ChangelogViewModel::FailedState);
        EXPECT_THAT(texts(), Contains("There is no change information for this release/version."));
        // Closing the dialog has to bring the model back to idle, or the next round would open on
        // this failure.
        press(Qt::Key_Escape);
        EXPECT_EQ(models.changelog.state(), ChangelogViewModel::IdleState);
    }
}

TEST_F(Dialogs, OpensOnlyLinksToTheWebOrToAMailAddress)
{
    SystemOpener opener;
    // The last address has two recipients and a capitalised "Body": several recipients are fine,
    // and parameter names are compared without regard to case.
    QStringList const opened{"https://www.velmora.example/notes", "http://velmora.example/",
                             "mailto:help@velmora.example",
                             "mailto:help@velmora.example,sales@velmora.example?subject=Portavo&Body=Thanks"};
    // Besides foreign schemes, these cover web links without a host, mail links without a
    // recipient, and mail parameters that name a file to attach, in either case.
    QStringList const refused{"file:///usr/bin/xterm",
                              "file:///usr/share/applications/xterm.desktop",
                              "smb://server/share/tool.exe",
                              "ftp://velmora.example/tool",
                              "velmora-helper://install?package=tool",
                              "javascript:alert(1)",
                              "--manual",
                              "https:///no-host",
                              "mailto:",
                              "mailto:@velmora.example",
                              "mailto:help@velmora.example?attach=/etc/passwd",
                              "mailto:help@velmora.example?subject=Logs&Attachment=%2Fhome"};
    // Written by hand, with blanks around it that a browser would drop as well.
    QString const blanked = " https://www.velmora.example/blanks\t";
    QStringList html;
    for (auto const& link : opened + refused + QStringList{blanked}) {
        // Escaping turns the "&" of a mail link into "&amp;" for the markup. The parser undoes it,
        // so clickLink() looks for the plain link.
        html << QStringLiteral("<a href=\"%1\">%1</a>").arg(link.toHtmlEscaped());
    }
    // A product's website comes from outside as well and is opened by a button on another page, so
    // it gets an address that has to be refused there too.
    sivort.website = "file:///usr/bin/xterm";
    showNotes("<p>" + html.join(" ") + "</p>");

    test::CapturedLog const log;
    for (auto const& link : opened + refused + QStringList{blanked}) {
        SCOPED_TRACE(link.toStdString());
        clickLink(link);
    }
    clickButton("Overview");
    clickButton(sivort.website);
    // Five entries in the order of the clicks: the four allowed links and the blanked one without
    // its blanks. The website button must add nothing.
    EXPECT_EQ(opener.takeOpened(), opened + QStringList{blanked.trimmed()});
    for (auto const& link : refused) {
        EXPECT_THAT(log.text(), testing::HasSubstr("The link \"" + link.toStdString() + "\" is not opened"));
    }
}

TEST_F(Dialogs, ChangelogShowsPicturesOnlyFromTheNetworkWithinTheirLimit)
{
    constexpr int height = 400;
    auto const picture = tallPicture(height);
    // The copy shares its bytes with the original until data() is called for writing below, which
    // gives it bytes of its own and leaves the good picture intact.
    auto oversized = picture;
    // The header's width and height, which the loader reads before it hands anything to the decoder.
    constexpr int sizeInHeader = 16;
    // PNG numbers are big-endian. The width takes bytes 16 to 19 and the height bytes 20 to 23,
    // hence the second write four bytes on.
    qToBigEndian<quint32>(8000, oversized.data() + sizeInHeader);
    qToBigEndian<quint32>(8000, oversized.data() + sizeInHeader + 4);
    standins::LoopbackServer server;
    server.routes().Get("/(.+)\\.png", [&](httplib::Request const& request, httplib::Response& response) {
        auto const& body = request.matches[1] == "oversized" ? oversized : picture;
        response.set_content(body.constData(), static_cast<std::size_t>(body.size()), "image/png");
    });
    QTemporaryDir const folder;
    auto const local = folder.filePath("picture.png");
    QFile file{local};
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(picture) == picture.size());
    // Closing writes out what is still buffered. Otherwise the picture might be missing from the
    // notes because its file is incomplete, and not because it was refused.
    file.close();
    QStringList const elsewhere{QUrl::fromLocalFile(local).toString(),
                                "data:image/png;base64," + QString::fromLatin1(picture.toBase64())};
    // The number in the path picks the target: /moved/0 leads to the local file and /moved/1 to
    // the data address.
    server.routes().Get("/moved/(\\d+)", [&](httplib::Request const& request, httplib::Response& response) {
        response.set_redirect(elsewhere.at(std::stoi(request.matches[1])).toStdString());
    });
    // The routes are all in place before the server starts to answer requests from them.
    server.start();
    auto const web = QStringLiteral("http://%1:%2/").arg(standins::LoopbackServer::host).arg(server.port());

    for (auto const& address : QStringList{QUrl::fromLocalFile(local).toString(),
                                           "data:image/png;base64," + QString::fromLatin1(picture.toBase64()),
                                           "qrc:/scene/theme/icons/close.svg"}) {
        SCOPED_TRACE(address.left(60).toStdString());
        showNotes(QStringLiteral("<p>Before</p><img src=\"%1\"><p>After</p>").arg(address));
        // The picture alone is 400 high, so two short paragraphs that stay below that prove it
        // takes up no room.
        EXPECT_LT(notes().property("contentHeight").toReal(), height);
        press(Qt::Key_Escape);
    }

    // One that declares more than the artwork may, in a header that no decoder would take, is refused by the loader
    // that bounds the artwork.
    {
        test::CapturedLog const log;
        showNotes(QStringLiteral("<p>Before</p><img src=\"%1\"><p>After</p>").arg(web + "oversized.png"));
        // The refusal comes only after the download has begun, so the test waits for its log entry
        // before it measures the height. Measured at once, a picture still on its way would pass
        // for a refused one.
        EXPECT_TRUE(test::processEventsUntil([&] { return log.text().find("oversized.png\" ") != std::string::npos; }))
            << log.text();
        EXPECT_THAT(log.text(), testing::HasSubstr("it is not shown"));
        EXPECT_LT(notes().property("contentHeight").toReal(), height);
        press(Qt::Key_Escape);
    }

    // The loaders follow a redirect by themselves, to wherever it leads.
    for (qsizetype moved = 0; moved < elsewhere.size(); ++moved) {
        SCOPED_TRACE(elsewhere[moved].left(60).toStdString());
        test::CapturedLog const log;
        showNotes(QStringLiteral("<p>Before</p><img src=\"%1moved/%2\"><p>After</p>").arg(web).arg(moved));
        EXPECT_TRUE(test::processEventsUntil([&] {
            return log.text().find("is not on the network") != std::string::npos;
        })) << log.text();
        EXPECT_LT(notes().property("contentHeight").toReal(), height);
        press(Qt::Key_Escape);
    }

    // The counterpart to the refusals: the same picture straight from the server does push the
    // text beyond 400. Without it, a page that never shows pictures would pass everything above.
    showNotes(QStringLiteral("<p>Before</p><img src=\"%1\"><p>After</p>").arg(web + "picture.png"));
    EXPECT_TRUE(test::processEventsUntil([this] { return notes().property("contentHeight").toReal() > height; }));
}

TEST_F(Dialogs, ChangelogReachesItsTextOnlyAsCleanedMarkup)
{
    // Twelve nested tables that are never closed, an enormous font, an event handler, a script and
    // a style sheet. Of all this only the paragraph and its word may remain; the script and the
    // style lose their contents along with their tags.
    auto const hostile = QString("<table><tr><td>").repeated(12) + "<p style=\"font-size:400px\" onclick=\"x()\">Fixed"
                         + "<script>document.write('x')</script><style>p { display: none }</style></p>";
    showNotes(hostile);
    // Reads what the text item was really given, so the test fails if the page passes the notes on
    // without cleaning them. The next line checks the cleaning by itself.
    EXPECT_EQ(notes().property("markup").toString(), "<p>Fixed</p>");
    EXPECT_EQ(OutsideMarkup::cleaned(hostile), "<p>Fixed</p>");
}

TEST_F(Dialogs, AddsOrLocatesALibraryOnlyFromAValidFolder)
{
    using Content = ContentInstallationViewModel;
    record(models.contentInstallation, &Content::validateLibraryPathWithUpid, "validate");
    record(models.contentInstallation, &Content::installLibraryByUpid, "install");
    sivort.productIsImportable = true;
    sivort.artifactAvailable = false;
    notInstalled.set({sivort});

    clickButton("Add library");
    EXPECT_FALSE(isEnabled("libraryDialogAcceptButton"));
    choose("libraryFolderField", "/wrong");
    // The model's verdict on the chosen folder. Return must then send nothing, so the validation
    // remains the only request.
    models.contentInstallation.setError(Content::WrongLibrary);
    press(Qt::Key_Return);
    EXPECT_THAT(takeRequests(), ElementsAre("validate|" + upid + "|file:///wrong"));
    press(Qt::Key_Escape);

    clickButton("Add library");
    // In a URL "%" and "#" have a meaning of their own, so this name gets through only if it is
    // encoded and decoded exactly once. Nobody takes back the earlier error here, so it must not
    // hold up this second attempt either.
    choose("libraryFolderField", "/100% #1");
    EXPECT_THAT(texts(), IsSupersetOf({"Add Sivort", "/100% #1"}));
    press(Qt::Key_Return);
    // Contains, because choosing the folder has also asked for a validation. The folder goes out
    // as a plain path, and the final flag is true for adding and false for locating below.
    EXPECT_THAT(takeRequests(), Contains("install|" + upid + "|/100% #1|true"));

    sivort.status = DownloadListModel::InstallationBrokenStatus;
    installed.set({sivort});
    click("installedProductsButton");
    clickButton("Locate");
    choose("libraryFolderField", "/moved");
    press(Qt::Key_Return);
    EXPECT_THAT(takeRequests(), Contains("install|" + upid + "|/moved|false"));
}

TEST_F(Dialogs, RelocatesOnlyTheFoldersThatWereChosen)
{
    using Relocation = ProductRelocationViewModel;
    auto& relocation = models.productRelocation;
    record(relocation, &Relocation::libraryPathValidationRequested, "content");
    record(relocation, &Relocation::installPathValidationRequested, "application");
    record(relocation, &Relocation::vstPathValidationRequested, "vst");
    record(relocation, &Relocation::vst64PathValidationRequested, "vst64");
    record(relocation, &Relocation::relocateProductRequested, "relocate");
    sivort.status = DownloadListModel::InstallationBrokenStatus;
    sivort.contentDir = QUrl("file:///content");
    sivort.installDirVst = QUrl("file:///gone");
    sivort.installDirVstBroken = true;
    sivort.installDirVst64 = QUrl("file:///64");
    installed.set({sivort});
    // An error from an earlier relocation. Nothing in this test clears it, yet the request at the
    // end has to go out.
    relocation.setInstallError("Left over");

    click("installedProductsButton");
    clickButton("Relocate");
    // On opening, only the folder marked as broken is checked. The request names that folder first
    // and the other VST folder second, so that the two can be compared.
    EXPECT_THAT(takeRequests(), ElementsAre("vst|" + upid + "|file:///gone|file:///64"));

    // The same folder for both marks the other field too, which the next choice has to clear.
    relocation.setVstError("Must be different");
    relocation.setVst64Error(" ");
    choose("relocationVstField", "/32");
    relocation.setVstError({});
    press(Qt::Key_Return);
    // One choice has both fields checked again, each with its own folder first. There is no
    // "relocate" yet, because the 64-bit field still carries its error, even though that is just a
    // blank.
    EXPECT_THAT(takeRequests(),
                ElementsAre("vst|" + upid + "|file:///32|file:///64", "vst64|" + upid + "|file:///64|file:///32"));

    relocation.setVst64Error({});
    press(Qt::Key_Return);
    // Of the four folders after the upid only the third is filled, the one that was chosen. The
    // others stay empty, including the 64-bit one, although it has a known location.
    EXPECT_THAT(takeRequests(), ElementsAre("relocate|" + upid + "|||file:///32|"));
}

TEST_F(Dialogs, BatchRelocationReportsAndCanBeClosedWhileItRuns)
{
    using Batch = ProductBatchRelocationViewModel;
    auto& batch = models.productBatchRelocation;
    record(batch, &Batch::verifyBatchRelocateContentPathRequested, "verify");
    record(batch, &Batch::batchRelocateProductRequested, "relocate");
    // With no relocatable products there is nothing to offer, so the button appears only once the
    // count is above zero.
    EXPECT_FALSE(isVisible("relocateAllButton"));
    batch.setNumberOfRelocatableProducts(3);

    click("relocateAllButton");
    choose("batchRelocationFolderField", "/libraries");
    press(Qt::Key_Return);
    EXPECT_THAT(takeRequests(), ElementsAre("verify|file:///libraries", "relocate|file:///libraries"));
    batch.setNumberOfSuccessfulRelocations(2);
    batch.setNumberOfFailedRelocations(1);
    batch.setState(Batch::PartialSuccess);
    EXPECT_THAT(texts(), Contains("2 relocated, 1 not relocated"));

    batch.setState(Batch::InProgress);
    // Closing hides the dialog and sets the model to idle, but sends no request: the batch itself
    // is not called off and may still report its end later.
    clickButton("Close");
    EXPECT_FALSE(isVisible("batchRelocationDialog"));
    EXPECT_EQ(batch.state(), Batch::Idle);
    EXPECT_THAT(takeRequests(), IsEmpty());

    // The end of the abandoned batch is not the next one's outcome.
    batch.setState(Batch::PartialSuccess);
    click("relocateAllButton");
    EXPECT_TRUE(isVisible("batchRelocationFolderField"));

    // A folder that has vanished fails with both counts at zero.
    batch.setState(Batch::Failure);
    EXPECT_TRUE(named("batchRelocationOutcome").property("alarming").toBool());
}

TEST_F(Dialogs, PreferencesWriteEachSetting)
{
    using Preferences = PreferencesViewModel;
    record(models.preferences, &Preferences::downloadLocationChanged, "download");
    record(models.preferences, &Preferences::appLocationChanged, "application");
    record(models.preferences, &Preferences::contentLocationChanged, "content");
    record(models.preferences, &Preferences::usageDataEnabledChanged, "usage");

    click("preferencesButton");
    choose("preferredFoldersDownloadField", "/d");
    choose("preferredFoldersApplicationField", "/a");
    choose("preferredFoldersContentField", "/c");
    // A single click is expected to yield true, so the option starts switched off. Each change is
    // signalled at once, without a step to save it.
    click("usageDataOption");
    EXPECT_THAT(takeRequests(),
                ElementsAre("download|file:///d", "application|file:///a", "content|file:///c", "usage|true"));
    EXPECT_THAT(texts(), IsSupersetOf({"/d", "/a", "/c"}));
}

TEST_F(Dialogs, DeveloperPageCountsOnlyWhenSaved)
{
    record(models.featureToggles, &FeatureTogglesViewModel::saveRequested, "ignore");
    record(models.preferences, &PreferencesViewModel::additionalOwnedUpidsChanged, "owned");
    record(models.i18n, &I18nViewModel::languageChanged, "language");

    press(Qt::Key_F10);
    // This choice is dropped when the second F10 closes the page.
    click("ignoreFeatureTogglesOption");
    press(Qt::Key_F10);
    EXPECT_FALSE(isVisible("developerDialog"));
    EXPECT_THAT(takeRequests(), IsEmpty());

    press(Qt::Key_F10);
    // Tab comes before the typing, as the page opens with the focus ahead of its first field.
    for (auto const* value : {"abc", "de"}) {
        press(Qt::Key_Tab);
        type(value);
    }
    // Had the dropped choice survived, this click would switch the option off again and
    // "ignore|false" or nothing would be sent.
    click("ignoreFeatureTogglesOption");
    press(Qt::Key_Return);
    EXPECT_THAT(takeRequests(), ElementsAre("ignore|true", "owned|abc", "language|de"));
}

TEST_F(Dialogs, AboutAndWelcomeOpenWhenTheApplicationAsks)
{
    models.about.setVersion("1.13.2 (R135)");
    Q_EMIT models.about.showAboutDialog();
    EXPECT_THAT(texts(), Contains("Version 1.13.2 (R135)"));
    press(Qt::Key_Escape);

    // Either key has to close the welcome and also reset the model, as it is the model that opens
    // the dialog again for the second key.
    for (auto const key : {Qt::Key_Escape, Qt::Key_Return}) {
        models.welcomePopup.onPopupEnabledChanged(true);
        EXPECT_TRUE(isVisible("welcomeDialog"));
        press(key);
        EXPECT_FALSE(models.welcomePopup.popupEnabled());
    }
}

} // namespace

} // namespace qv::cloud::client
