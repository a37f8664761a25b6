#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace qv::cloud::client {

class ProductRelocationModel;
class ProductRelocationViewModel;

/// Judges the folders that the user chooses for a product on the spot, and leaves its relocation to the worker thread.
/// Lives on the GUI thread.
class ProductRelocationConnector final : public QObject
{
    Q_OBJECT

public:
    ProductRelocationConnector(ProductRelocationViewModel& viewModel, ProductRelocationModel const& model);

private:
    void validateContent(QString const& upid, QUrl const& folder);
    void validateInstall(QString const& upid, QUrl const& folder);
    void validateVst(QString const& upid, QUrl const& folder, QUrl const& vst64Folder);
    void validateVst64(QString const& upid, QUrl const& folder, QUrl const& vstFolder);

    /// Shows or clears one error text, as the model's `isValid` judges the folder.
    template <typename IsValid, typename SetError>
    void validate(QString const& upid, QUrl const& folder, IsValid isValid, SetError setError, QString const& error);

    void showSameVstFolders();

    ProductRelocationViewModel& m_viewModel;
    ProductRelocationModel const& m_model;
};

} // namespace qv::cloud::client
