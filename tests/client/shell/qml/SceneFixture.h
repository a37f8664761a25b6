#pragma once

#include "client/common/Conversions.h"
#include "client/shell/qml/support/ImageNetworkAccess.h"
#include "client/viewmodels/ViewModels.h"
#include "tests/support/qt/Printers.h"

#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickView>

#include <gmock/gmock.h>

namespace qv::cloud::client {

/// The real scene over the real view models, driven with mouse and keys. Any warning fails the test.
class SceneFixture : public testing::Test
{
protected:
    using Row = DownloadListModel::Download;

    SceneFixture();
    ~SceneFixture() override;

    void SetUp() override;

    /// Passes the welcome and the self-update.
    void reachSignIn();
    /// Signs in as a user who has confirmed the installation folders.
    void reachLibrary();

    /// A product that can be downloaded. Its UPID and download ID follow from the number.
    static Row product(int number, QString const& name);

    /// The object of that `objectName`.
    QObject& named(QString const& name) const;
    bool isVisible(QString const& name) const;
    /// Like `isVisible`, but false for a screen or dialog that has not been made yet, as they are made when first
    /// shown.
    bool isShown(QString const& name) const;
    bool isEnabled(QString const& name) const;
    /// Every text that the user can read now.
    QStringList texts();
    /// The texts of the enabled buttons that show inside the named item.
    QStringList buttonsIn(QString const& name);
    /// The enabled buttons that show inside the named item, in painting order.
    QList<QQuickItem*> buttonItemsIn(QString const& name);
    /// Where the named item or popup lies in the window.
    QRectF placeOf(QString const& name) const;

    void click(QString const& name);
    /// Clicks the link to that address in the text that shows it.
    void clickLink(QString const& address);
    /// Clicks the topmost button with that text.
    void clickButton(QString const& text);
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    void type(QString const& text);
    /// Stands in for the system's folder dialog of the named field.
    void choose(QString const& fieldName, QString const& path);
    /// Lays the scene out and draws it.
    void settle();

    /// Notes each emission in `takeRequests()`, as the label followed by the arguments.
    template <typename Sender, typename... Arguments>
    void record(std::type_identity_t<Sender>& sender, void (Sender::*signal)(Arguments...), QString const& label)
    {
        QObject::connect(&sender, signal, [this, label](Arguments... arguments) {
            m_requests << QStringList{label, describe(arguments)...}.join('|');
        });
    }

    QStringList takeRequests() { return std::exchange(m_requests, {}); }

    DownloadListModel updates;
    DownloadListModel notInstalled;
    DownloadListModel installed;
    ViewModels models{updates, notInstalled, installed};
    QQmlPropertyMap backend;
    ImageNetworkAccess pictures;
    std::unique_ptr<QQuickView> view;

private:
    static QString describe(QVariant const& value) { return value.toString(); }
    static QString describe(commons::UPID const& upid) { return toQString(upid); }
    static QString describe(commons::DownloadID const& id) { return toQString(id); }

    void click(QQuickItem const& item);

    QStringList m_requests;
    QtMessageHandler m_previousHandler;
};

} // namespace qv::cloud::client
