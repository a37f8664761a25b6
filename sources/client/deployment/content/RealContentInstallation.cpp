/*
 * Finds the library file for a product at a path, registers it with the product library and
 * reports how that went. `findLibrary` does the search for both the validity queries and
 * `installLibrary`, which goes on to `addProduct` only when a library was accepted. Job signals
 * are emitted from `addProduct` alone, so a failed search ends in a message and an outcome event.
 * The outcome event starts as a success, and each failure path rewrites it through
 * `reportFailure`.
 */
#include "client/deployment/content/RealContentInstallation.h"

#include "client/common/Conversions.h"
#include "client/common/LogModel.h"
#include "client/deployment/DisplayName.h"
#include "client/deployment/content/ContentMessages.h"
#include "libs/qvlibs/gp/files/FileName.h"
#include "uret/application/tracking/EventContext.h"
#include "uret/application/tracking/EventGuard.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <array>
#include <string_view>

namespace fs = boost::filesystem;

namespace qv::cloud::client {
namespace {

constexpr std::array<std::string_view, 3> s_validLibraryExtensions{".qvcnt", ".wqs", ".wqx"};

struct LibrarySearch
{
    QV::PA::eProductLocationValidity validity = QV::PA::eLocationInvalid;
    /// Meaningful when the location is valid.
    fs::path libraryFile{};
};

bool isLibraryFile(fs::path const& path)
{
    boost::system::error_code ignored;
    // The extension is compared with its dot and in the case given above. It's tested first, which
    // spares the disk lookup for other files. A lookup that fails counts as no library.
    return std::ranges::count(s_validLibraryExtensions, path.extension().string()) > 0
           && fs::is_regular_file(path, ignored);
}

QV::GP::FileName qvcntPathToGpFileName(fs::path const& libraryFile)
{
    return QV::GP::FileName(libraryFile);
}

// Works for a UPID as for an SNPID. When the check itself fails, whatever it left in `validity` is
// ignored and the location counts as invalid.
template <typename ProductId>
QV::PA::eProductLocationValidity checkLibraryFile(IEasyPAL const& pal, ProductId const& id, fs::path const& file)
{
    auto validity = QV::PA::eLocationInvalid;
    auto const error = pal.checkProductLocation(id, qvcntPathToGpFileName(file).getFull(), validity);
    return error == QV::PA::ERROR_NO_ERROR ? validity : QV::PA::eLocationInvalid;
}

// Takes a library file as it is, or looks through the folder's direct entries, without descending
// into subfolders. The first accepted file wins: with a rejected a.qvcnt and an accepted b.wqx,
// the result is valid and names b.wqx.
template <typename ProductId>
LibrarySearch findLibrary(IEasyPAL const& pal, ProductId const& id, fs::path const& path)
{
    if (isLibraryFile(path)) {
        return {checkLibraryFile(pal, id, path), path};
    }

    LibrarySearch search;
    boost::system::error_code error;
    // A path that can't be opened as a folder sets `error` at once, and the result stays invalid.
    // An error midway ends the search with what was found so far.
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        if (!isLibraryFile(entry->path())) {
            continue;
        }
        if (checkLibraryFile(pal, id, entry->path()) == QV::PA::eLocationValid) {
            return {QV::PA::eLocationValid, entry->path()};
        }
        // Any rejected library file makes the folder a wrong product, even if its own check said
        // invalid. Invalid is thus left for a folder without library files, and the user reads a
        // different text for each.
        search.validity = QV::PA::eLocationWrongProduct;
    }
    return search;
}

} // namespace

RealContentInstallation::RealContentInstallation(IEasyPAL const& pal, LogModel& logModel,
                                                 tracking::Sender<LocateAttemptEvent> sendAttempt,
                                                 tracking::Sender<LocateLibraryEvent> sendOutcome)
    : m_pal(pal)
    , m_logModel(logModel)
    , m_sendAttempt(std::move(sendAttempt))
    , m_sendOutcome(std::move(sendOutcome))
{
}

QV::PA::eProductLocationValidity RealContentInstallation::libraryPathIsValid(commons::UPID const& upid,
                                                                             fs::path const& path) const
{
    return findLibrary(m_pal, upid, path).validity;
}

QV::PA::eProductLocationValidity RealContentInstallation::libraryPathIsValid(QV::PA::SNPID const& snpid,
                                                                             fs::path const& path) const
{
    return findLibrary(m_pal, snpid, path).validity;
}

// `eventContext` must not be null, as it is read without a check.
void RealContentInstallation::installLibrary(commons::UPID const& upid, QV::PA::SNPID const& snpid, QString const& path,
                                             std::shared_ptr<EventContext> eventContext)
{
    auto const name = displayNameOf(m_pal, upid);
    auto const installationId = eventContext->installationId;
    // Sent before the search, so that a request which finds nothing is counted as well.
    m_sendAttempt({name.toStdString(), eventContext->locateType, installationId});
    tracking::EventGuard outcome(LocateLibraryEvent{name.toStdString(), true, std::nullopt, installationId},
                                 m_sendOutcome);

    auto const [validity, libraryFile] = findLibrary(m_pal, upid, toBoostFilesystemPath(path));
    if (validity == QV::PA::eLocationInvalid) {
        reportFailure(content::noLibraryText, outcome.event());
    } else if (validity == QV::PA::eLocationWrongProduct || name.isEmpty()) {
        // The name goes into the job and the messages, so a product without one is refused even
        // when its library is valid.
        reportFailure(content::wrongLibraryText, outcome.event());
    } else {
        // `path` stays what the user chose, perhaps a folder; the file found in it travels
        // separately as `libraryFile`.
        InstallableArtifact const artifact{.upid = upid,
                                           .name = name,
                                           .type = ProductDownload::Content,
                                           .hasLocalInstallMedia = true,
                                           .path = path,
                                           .eventContext = std::move(eventContext)};
        addProduct(artifact, snpid, libraryFile, outcome.event());
    }
}

void RealContentInstallation::addProduct(InstallableArtifact const& artifact, QV::PA::SNPID const& snpid,
                                         fs::path const& libraryFile, LocateLibraryEvent& outcome)
{
    // There's no queue to wait in, so both signals follow at once. They are still needed, because
    // listeners expect the same steps as from the installer queue.
    Q_EMIT enqueued(artifact);
    Q_EMIT started(artifact);

    auto const error = m_pal.addProduct(snpid, qvcntPathToGpFileName(libraryFile).getFull());
    if (error == QV::PA::ERROR_NO_ERROR) {
        Q_EMIT succeeded(artifact);
        return;
    }
    // The plain text serves the usage event and the error, while `refusalMessage` builds its own
    // with the name escaped for rich text.
    auto const text = content::refusalText(artifact.name, error);
    reportFailure(content::refusalMessage(artifact.name, error), text, outcome);
    // Comes last, so the message is logged and the outcome is set before listeners learn of the
    // failure.
    Q_EMIT failed(artifact, makeError(content::failureTitle, text));
}

void RealContentInstallation::reportFailure(QString const& text, LocateLibraryEvent& outcome)
{
    // One text can serve as rich text and as plain text here, because our own texts contain no
    // markup.
    reportFailure(content::failureMessage(text), text, outcome);
}

void RealContentInstallation::reportFailure(LogMessage const& message, QString const& text, LocateLibraryEvent& outcome)
{
    m_logModel.log(message);
    outcome.success = false;
    outcome.failure_reason = text.toStdString();
}

} // namespace qv::cloud::client

#include "moc_RealContentInstallation.cpp"
