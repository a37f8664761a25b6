#include "client/viewmodels/relocation/ProductRelocationConnector.h"

#include "client/deployment/relocation/ProductRelocationModel.h"
#include "client/viewmodels/Identifiers.h"
#include "client/viewmodels/relocation/ProductRelocationViewModel.h"

#include <functional>

namespace qv::cloud::client {

namespace {

using Model = ProductRelocationModel;
using ViewModel = ProductRelocationViewModel;

} // namespace

ProductRelocationConnector::ProductRelocationConnector(ProductRelocationViewModel& viewModel,
                                                       ProductRelocationModel const& model)
    : m_viewModel(viewModel)
    , m_model(model)
{
    using Self = ProductRelocationConnector;

    connect(&viewModel, &ViewModel::relocateProductRequested, &model, &Model::relocateProduct);
    connect(&viewModel, &ViewModel::libraryPathValidationRequested, this, &Self::validateContent, Qt::DirectConnection);
    connect(&viewModel, &ViewModel::installPathValidationRequested, this, &Self::validateInstall, Qt::DirectConnection);
    connect(&viewModel, &ViewModel::vstPathValidationRequested, this, &Self::validateVst, Qt::DirectConnection);
    connect(&viewModel, &ViewModel::vst64PathValidationRequested, this, &Self::validateVst64, Qt::DirectConnection);
}

void ProductRelocationConnector::validateContent(QString const& upid, QUrl const& folder)
{
    validate(upid, folder, &Model::isValidContentLocation, &ViewModel::setContentError,
             tr("The content location is invalid. Does it exist? Does the folder name contain the product name?"));
}

void ProductRelocationConnector::validateInstall(QString const& upid, QUrl const& folder)
{
    validate(upid, folder, &Model::isValidInstallLocation, &ViewModel::setInstallError,
             tr("The install location is invalid. Does it exist? Does the folder contain the application?"));
}

void ProductRelocationConnector::validateVst(QString const& upid, QUrl const& folder, QUrl const& vst64Folder)
{
    if (m_model.areSameVstDirectories(folder, vst64Folder)) {
        return showSameVstFolders();
    }

    validate(upid, folder, &Model::isValidVstLocation, &ViewModel::setVstError,
             tr("The VST location is invalid. Does it exist? Does the folder contain the VST?"));
}

void ProductRelocationConnector::validateVst64(QString const& upid, QUrl const& folder, QUrl const& vstFolder)
{
    if (m_model.areSameVstDirectories(folder, vstFolder)) {
        return showSameVstFolders();
    }

    validate(upid, folder, &Model::isValidVst64Location, &ViewModel::setVst64Error,
             tr("The VST64 location is invalid. Does it exist? Does the folder contain the 64bit VST?"));
}

template <typename IsValid, typename SetError>
void ProductRelocationConnector::validate(QString const& upid, QUrl const& folder, IsValid isValid, SetError setError,
                                          QString const& error)
{
    if (auto const product = parseUpid(upid)) {
        std::invoke(setError, m_viewModel, std::invoke(isValid, m_model, *product, folder) ? QString{} : error);
    }
}

void ProductRelocationConnector::showSameVstFolders()
{
    m_viewModel.setVstError(tr("VST 32 and VST 64 directories must be different"));
    // A blank marks the second field as invalid without saying the same twice.
    m_viewModel.setVst64Error(tr(" "));
}

} // namespace qv::cloud::client

#include "moc_ProductRelocationConnector.cpp"
