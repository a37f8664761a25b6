#include "client/shell/qml/support/FolderChooser.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QWindow>

namespace qv::cloud::client {

namespace {

QString nearestExistingFolder(QUrl const& url)
{
    QFileInfo folder(url.toLocalFile());
    if (!folder.isAbsolute()) {
        return QDir::homePath();
    }
    while (!folder.isDir()) {
        folder.setFile(folder.path());
    }
    return folder.filePath();
}

} // namespace

FolderChooser::FolderChooser(QObject* parent)
    : QObject(parent)
{
}

FolderChooser::~FolderChooser() = default;

void FolderChooser::open(QString const& title, QUrl const& start)
{
    m_dialog = std::make_unique<QFileDialog>(nullptr, title, nearestExistingFolder(start));
    m_dialog->setFileMode(QFileDialog::Directory);
    m_dialog->setOption(QFileDialog::ShowDirsOnly);
    m_dialog->setModal(true);
    connect(m_dialog.get(), &QDialog::accepted, this, [this] { Q_EMIT chosen(m_dialog->selectedUrls().value(0)); });

    // The scene's window is no widget, so it can only be named as the parent of the dialog's own window.
    m_dialog->winId();
    m_dialog->windowHandle()->setTransientParent(QGuiApplication::focusWindow());
    m_dialog->show();
}

} // namespace qv::cloud::client

#include "moc_FolderChooser.cpp"
