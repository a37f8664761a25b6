/*
 * Translates the signals of a content installation into records of the installations model, keyed
 * by the artifact's UPID. A job arrives as enqueued, then started, then either succeeded or
 * failed. The first step writes a whole record, and the later ones only update it.
 */
#include "client/deployment/content/ContentInstallationConnector.h"

#include "client/deployment/content/ContentInstallation.h"
#include "client/productstate/installations/ProductInstallationsModel.h"

namespace qv::cloud::client {

ContentInstallationConnector::ContentInstallationConnector(ContentInstallation const& installation,
                                                           ProductInstallationsModel& model)
    : m_model(model)
{
    // The slots take fewer arguments than `succeeded` and `failed` carry; Qt drops the trailing
    // `isReinstall`. On a shared thread these connections are direct, so the model is up to date
    // when the emitting call goes on.
    connect(&installation, &ContentInstallation::enqueued, this, &ContentInstallationConnector::onEnqueued);
    connect(&installation, &ContentInstallation::started, this, &ContentInstallationConnector::onStarted);
    connect(&installation, &ContentInstallation::succeeded, this, &ContentInstallationConnector::onSucceeded);
    connect(&installation, &ContentInstallation::failed, this, &ContentInstallationConnector::onFailed);
}

void ContentInstallationConnector::onEnqueued(InstallableArtifact const& artifact)
{
    // The kind is set only here, so this must come before the updates of the same job.
    m_model.set(artifact.upid, {.artifact = artifact,
                                .status = ProductInstallation::Status::Queued,
                                .kind = ProductInstallation::Kind::ContentLibrary});
}

void ContentInstallationConnector::onStarted(InstallableArtifact const& artifact)
{
    m_model.update(artifact.upid, ProductInstallationsModel::SetActive{});
}

void ContentInstallationConnector::onSucceeded(InstallableArtifact const& artifact)
{
    m_model.update(artifact.upid, ProductInstallationsModel::SetSuccess{});
}

void ContentInstallationConnector::onFailed(InstallableArtifact const& artifact, Error const& error)
{
    // Only the text for the user goes into the record; the rest of the error is dropped.
    m_model.update(artifact.upid, ProductInstallationsModel::SetFailed{error.userMessage});
}

} // namespace qv::cloud::client
