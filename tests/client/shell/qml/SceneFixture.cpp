/*
 * Loads the application's QML scene into a real window over view models that the test sets
 * directly, and works it with synthetic mouse and key events. Single objects are found by
 * `objectName`, while texts and buttons are gathered by walking the tree of visible items. Those
 * walks and the clicks wait in `settle` for a fresh frame first, because QML positions items only
 * when a frame is due; plain queries such as `isVisible` and `placeOf` read the properties as they
 * stand. While the fixture lives, a process-wide message handler turns Qt's messages into test
 * failures.
 */
#include "tests/client/shell/qml/SceneFixture.h"

#include "client/shell/qml/Scene.h"
#include "client/viewmodels/MetaTypes.h"
#include "client/viewmodels/QmlBackend.h"
#include "tests/support/qt/Events.h"

#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace qv::cloud::client {

namespace {

// Info messages count as well, since only debug output and the one exempt text pass. The failure
// is non-fatal, so the test runs on and can report more.
void failOnWarning(QtMsgType type, QMessageLogContext const&, QString const& message)
{
    // The offscreen platform says this of every window that has a minimum size.
    if (type != QtDebugMsg && !message.contains("propagateSizeHints")) {
        ADD_FAILURE() << message.toStdString();
    }
}

/// In painting order. A view keeps the delegates that it will reuse as children, but out of sight.
void collectShown(QQuickItem& item, char const* className, QList<QQuickItem*>& found)
{
    // A delegate kept for reuse has index -1. Items without an `index` property give an invalid
    // variant and must not be judged by it, as `toInt` would make it 0.
    auto const position = item.property("index");
    if (!item.isVisible() || (position.isValid() && position.toInt() < 0)) {
        // Leaves out the whole subtree, not just this item.
        return;
    }
    if (item.inherits(className)) {
        found << &item;
    }
    for (auto* child : item.childItems()) {
        collectShown(*child, className, found);
    }
}

QList<QQuickItem*> shown(QQuickItem& root, char const* className)
{
    QList<QQuickItem*> found;
    collectShown(root, className, found);
    return found;
}

} // namespace

SceneFixture::SceneFixture()
    : m_previousHandler(qInstallMessageHandler(failOnWarning))
{
    // Each test builds its own fixture, but type registration is global to the process, so it runs
    // for the first one only.
    static std::once_flag registered;
    std::call_once(registered, [] {
        registerViewModelsMetaTypes();
        registerQmlTypes();
    });
    // Numbers and dates then read the same on each machine, whatever its regional settings.
    QLocale::setDefault(QLocale::c());
    fillBackend(backend, models);
}

SceneFixture::~SceneFixture()
{
    // The scene goes while the failing handler is still installed, so warnings from its teardown
    // count too. It also has to go before the models and `backend` that its bindings read.
    view.reset();
    qInstallMessageHandler(m_previousHandler);
}

void SceneFixture::SetUp()
{
    view = std::make_unique<QQuickView>();
    // Set before the scene is loaded, because bindings look up `backend` when they are first
    // evaluated.
    view->rootContext()->setContextProperty("backend", &backend);
    loadScene(*view, pictures);
    ASSERT_EQ(view->status(), QQuickView::Ready);
    view->show();
    // Items gain active focus only in an active window, so keys sent earlier would not reach their
    // field.
    ASSERT_TRUE(test::processEventsUntil([this] { return view->isActive(); }));
}

void SceneFixture::reachSignIn()
{
    models.preferences.setHideWelcomeScreen(true);
    models.selfUpdate.setUpToDate(true);
}

void SceneFixture::reachLibrary()
{
    reachSignIn();
    // Confirmed before the state changes, so that whatever reacts to the sign-in already finds it
    // set.
    models.preferences.setFirstInstallationConfirmed(true);
    models.login.setAuthenticationState(LogInViewModel::Authenticated);
}

SceneFixture::Row SceneFixture::product(int number, QString const& name)
{
    // Pads to 31 digits, which the leading letter makes 32: number 7 gives "a", 30 zeros and "7"
    // for the UPID, and the same with "d" for the download ID. The number must not be negative, or
    // its sign would land among the digits.
    auto const digits = QString::number(number).rightJustified(31, '0').toStdString();
    return {.upid = commons::toUPID('a' + digits),
            .downloadID = commons::toDownloadID('d' + digits),
            .name = name,
            .version = "1.2.0",
            .downloadBytes = 2'000'000'000};
}

QObject& SceneFixture::named(QString const& name) const
{
    // Searches all levels below the root object, but not the root itself. A missing name throws,
    // so a misspelt one fails the test instead of reading as hidden or disabled.
    auto* object = view->rootObject()->findChild<QObject*>(name);
    if (!object) {
        throw std::out_of_range("nothing is named " + name.toStdString());
    }
    return *object;
}

bool SceneFixture::isVisible(QString const& name) const
{
    return named(name).property("visible").toBool();
}

bool SceneFixture::isShown(QString const& name) const
{
    // Looks the object up itself, because `named` would throw for one that does not exist yet.
    auto const* object = view->rootObject()->findChild<QObject*>(name);
    return object && object->property("visible").toBool();
}

bool SceneFixture::isEnabled(QString const& name) const
{
    return named(name).property("enabled").toBool();
}

QStringList SceneFixture::texts()
{
    settle();
    QStringList result;
    for (auto const* item : shown(*view->contentItem(), "QQuickText")) {
        result << item->property("text").toString();
    }
    return result;
}

QStringList SceneFixture::buttonsIn(QString const& name)
{
    QStringList result;
    for (auto const* item : buttonItemsIn(name)) {
        result << item->property("text").toString();
    }
    return result;
}

QList<QQuickItem*> SceneFixture::buttonItemsIn(QString const& name)
{
    settle();
    // The cast throws for an object that is no item, such as a popup. The named item is itself in
    // the result if it is a button.
    auto buttons = shown(dynamic_cast<QQuickItem&>(named(name)), "QQuickAbstractButton");
    // `isEnabled` also takes in the parents, so a button inside a disabled panel is dropped
    // although its own property may be true.
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(), [](auto const* item) { return !item->isEnabled(); }),
                  buttons.end());
    return buttons;
}

QRectF SceneFixture::placeOf(QString const& name) const
{
    auto& object = named(name);
    if (auto const* item = qobject_cast<QQuickItem const*>(&object)) {
        return item->mapRectToScene(item->boundingRect());
    }
    // A popup is no item, and tells its place in its parent's terms.
    auto const* parent = object.property("parent").value<QQuickItem*>();
    // A popup at (10, 20) whose parent lies unscaled at (100, 50) in the window comes out at (110,
    // 70).
    QRectF const place{object.property("x").toReal(), object.property("y").toReal(), object.property("width").toReal(),
                       object.property("height").toReal()};
    return parent ? parent->mapRectToScene(place) : place;
}

void SceneFixture::click(QString const& name)
{
    settle();
    ASSERT_TRUE(isVisible(name)) << name.toStdString();
    click(dynamic_cast<QQuickItem&>(named(name)));
}

void SceneFixture::clickLink(QString const& address)
{
    settle();
    // Probes the middle of each 2 by 2 cell: a text 5 wide is asked at x = 1 and 3. A smaller step
    // would multiply the calls, a larger one could jump over a short link.
    constexpr qreal step = 2;
    for (auto const* item : shown(*view->contentItem(), "QQuickText")) {
        for (qreal y = step / 2; y < item->height(); y += step) {
            for (qreal x = step / 2; x < item->width(); x += step) {
                QString link;
                // `linkAt` belongs to the QML Text type and is reached by name, through the
                // meta-object, which wants a non-const object.
                QMetaObject::invokeMethod(const_cast<QQuickItem*>(item), "linkAt", Q_RETURN_ARG(QString, link),
                                          Q_ARG(qreal, x), Q_ARG(qreal, y));
                auto const point = item->mapToScene({x, y}).toPoint();
                // A link may be scrolled out of the window, where a click would hit nothing, so
                // the search goes on. The window's geometry is in screen coordinates, hence the
                // mapping of the point.
                if (link == address && view->geometry().contains(view->mapToGlobal(point))) {
                    QTest::mouseClick(view.get(), Qt::LeftButton, {}, point);
                    return;
                }
            }
        }
    }
    ADD_FAILURE() << "no text shows a link to " << address.toStdString();
}

void SceneFixture::clickButton(QString const& text)
{
    settle();
    auto const buttons = shown(*view->contentItem(), "QQuickAbstractButton");
    // Searches from the back because what is painted last lies on top: with two "Cancel" buttons
    // the dialog's is found before that of the page beneath. Unlike `buttonItemsIn`, this also
    // finds disabled buttons.
    auto const button = std::find_if(buttons.rbegin(), buttons.rend(),
                                     [&](auto const* item) { return item->property("text") == text; });
    ASSERT_NE(button, buttons.rend()) << text.toStdString();
    click(**button);
}

void SceneFixture::click(QQuickItem const& item)
{
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, item.mapToScene(item.boundingRect().center()).toPoint());
}

void SceneFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    settle();
    QTest::keyClick(view.get(), key, modifiers);
}

void SceneFixture::type(QString const& text)
{
    for (auto const character : text) {
        // A character outside Latin-1 becomes a null character here, so the text must keep to
        // Latin-1.
        QTest::keyClick(view.get(), character.toLatin1());
    }
}

void SceneFixture::choose(QString const& fieldName, QString const& path)
{
    ASSERT_TRUE(isVisible(fieldName)) << fieldName.toStdString();
    // Invokes the field's `chosen` with a file URL, so no dialog opens. The call returns false,
    // and fails the test, if the field has no such signal or method.
    ASSERT_TRUE(QMetaObject::invokeMethod(&named(fieldName), "chosen", Q_ARG(QUrl, QUrl::fromLocalFile(path))));
}

void SceneFixture::settle()
{
    // The spy is in place before the frame is requested, so that frame cannot be missed.
    QSignalSpy const frames(view.get(), &QQuickWindow::frameSwapped);
    // An unchanged scene would draw no new frame, and the wait would time out.
    view->update();
    ASSERT_TRUE(test::processEventsUntil([&] { return !frames.isEmpty(); }));
}

} // namespace qv::cloud::client
