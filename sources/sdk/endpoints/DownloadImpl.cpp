#include "sdk/endpoints/DownloadImpl.h"

#include "libs/httpreply/Inflater.h"
#include "platform/files/Files.h"
#include "platform/files/RegularFile.h"
#include "sdk/ApiException.h"
#include "sdk/HttpStatusCodeException.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace qv::cloud::sdk {

namespace {

using web::http::header_names;

ClientConfiguration withoutRequestVersion(ClientConfiguration configuration)
{
    configuration.requestVersion.clear();
    return configuration;
}

/// The file that receives the body beside the target, which it replaces only once it is whole: a reply that fails
/// half-way, or is cut off, leaves the previous copy as it was.
class PendingFile
{
public:
    explicit PendingFile(std::string target)
        : m_target(std::move(target))
    {
    }

    PendingFile(PendingFile const&) = delete;
    PendingFile& operator=(PendingFile const&) = delete;

    ~PendingFile() { discard(); }

    [[nodiscard]] platform::FileDescriptor create()
    {
        auto file = platform::createUniqueFile(m_target + ".");
        if (!file) {
            throw std::runtime_error{"Could not open file: " + m_target};
        }
        m_path = file->path;
        // As readable as the file that it replaces would have been made.
        std::error_code error;
        std::filesystem::permissions(m_path.string(), readableByAll, error);
        return std::move(file->descriptor);
    }

    /// A full disk may show only at the close, and a cut-off file must not pass for the one that the entity tag names.
    void commit(platform::FileDescriptor file, bool written)
    {
        if (!written || !file.close() || !replaceTarget()) {
            throw std::runtime_error{"Could not write to file: " + m_target};
        }
        m_path.clear();
    }

    void discard()
    {
        if (!m_path.empty()) {
            platform::removeFile(m_path);
            m_path.clear();
        }
    }

private:
    [[nodiscard]] bool replaceTarget() const
    {
        std::error_code error;
        std::filesystem::rename(m_path.string(), m_target, error);
        return !error;
    }

    static constexpr auto readableByAll = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                                          | std::filesystem::perms::group_read | std::filesystem::perms::others_read;

    std::string const m_target;
    boost::filesystem::path m_path;
};

constexpr auto undecodableMessage = "The reply is not in the compression that it names";

/// The HTTP layer would unpack a compressed body a whole chunk at a time, whatever that chunk unpacks to: the sink
/// does it instead, under its limit.
void decodeAsDeclared(web::http::http_response const& response, ReplySink& sink)
{
    auto coding = std::string{};
    response.headers().match(header_names::content_encoding, coding);
    if (!sink.decode(coding)) {
        throw std::runtime_error{"The reply's compression is not supported: " + coding};
    }
}

ApiException downloadError(std::exception const& error, ReplySink const& sink, std::string const& path)
{
    auto message = std::string{error.what()};
    if (sink.overflowed()) {
        message = tooLargeMessage(sink.limit());
    } else if (sink.writeFailed()) {
        message = "Could not write to file: " + path;
    } else if (sink.undecodable()) {
        message = undecodableMessage;
    }
    return ApiException{"download_error", message, ApiError::Target::Developer};
}

pplx::task<DownloadResponse> saveBody(web::http::http_response const& response, std::string const& path,
                                      IncomingBody const& sink, bool compressed)
{
    DownloadResponse result;
    result.filePath = path;
    response.headers().match(header_names::etag, result.eTag);
    result.contentType = response.headers().content_type();
    result.contentLength = response.headers().content_length();
    result.status = DownloadResponse::Status::Written;

    auto pending = std::make_shared<PendingFile>(path);
    pplx::task<void> arrival;
    try {
        auto file = pending->create();
        // Before the body's arrival becomes a task: a refusal after that would leave the task's failure unobserved,
        // which the task library reports by stopping the program.
        if (compressed) {
            decodeAsDeclared(response, *sink);
        }
        arrival = receiveBody(response, sink);
        // A failure here shows in the sink, which then takes no more, and so at the arrival.
        static_cast<void>(sink->divertTo(std::move(file)));
    } catch (std::exception const& error) {
        sink->refuse();
        pending->discard();
        throw downloadError(error, *sink, path);
    }
    return arrival.then([result, pending, sink](pplx::task<void> const& body) {
        try {
            body.get();
            if (sink->undecodable()) {
                throw std::runtime_error{undecodableMessage};
            }
            pending->commit(sink->takeFile(), !sink->writeFailed());
            auto written = result;
            written.bytesWritten = sink->received();
            return written;
        } catch (std::exception const& error) {
            // Before the caller learns of the failure, which may be before this step has been released.
            pending->discard();
            throw downloadError(error, *sink, result.filePath);
        }
    });
}

DownloadResponse unchanged(std::string const& path)
{
    DownloadResponse result;
    result.filePath = path;
    result.status = DownloadResponse::Status::Unchanged;
    return result;
}

} // namespace

DownloadImpl::DownloadImpl(ClientConfiguration const& configuration, std::string const& appToken)
    : SDKTaskHttpGet(withoutRequestVersion(configuration), appToken, "/static/phints", replyLimits::productHints)
{
}

void DownloadImpl::prepareRequestHeaders(web::http::http_request& httpRequest) const
{
    SDKTaskHttpGet::prepareRequestHeaders(httpRequest);
    auto& headers = httpRequest.headers();
    headers.remove(header_names::content_type);
    headers.remove(header_names::accept);
    headers.remove(header_names::authorization);
    if (!request().eTag.empty()) {
        headers[header_names::if_none_match] = request().eTag;
    }
    if (compressed()) {
        headers[header_names::accept_encoding] = std::string{httpreply::Inflater::acceptedCodings};
    }
}

bool DownloadImpl::compressed() const
{
    return request().compression == DownloadRequest::withCompression;
}

pplx::task<DownloadResponse> DownloadImpl::processResponse(web::http::http_response const& response) const
{
    switch (response.status_code()) {
    case web::http::status_codes::OK:
        return saveBody(response, request().targetPath, replySink(), compressed());
    case web::http::status_codes::NotModified:
        replySink()->refuse();
        return pplx::task_from_result(unchanged(request().targetPath));
    default:
        replySink()->refuse();
        throw HttpStatusCodeException{response.status_code()};
    }
}

} // namespace qv::cloud::sdk
