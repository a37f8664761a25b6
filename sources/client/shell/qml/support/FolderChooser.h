#pragma once

#include <QObject>
#include <QUrl>

#include <memory>

class QFileDialog;

namespace qv::cloud::client {

/// Opens the desktop's folder dialog, or Qt's own where there is none. It stands in for `FolderDialog` of
/// Qt.labs.platform, which in the second case answers with the folder being browsed, not the one that was chosen.
/// Needs a `QApplication` once it is opened. GUI thread only.
class FolderChooser : public QObject
{
    Q_OBJECT

public:
    explicit FolderChooser(QObject* parent = nullptr);
    ~FolderChooser() override;

    /// Returns at once. Starts as near to `start` as still exists.
    Q_INVOKABLE void open(QString const& title, QUrl const& start);

Q_SIGNALS:
    void chosen(QUrl const& folder);

private:
    std::unique_ptr<QFileDialog> m_dialog;
};

} // namespace qv::cloud::client
