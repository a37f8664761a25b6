#include "sdk/endpoints/DownloadImpl.h"

#include "platform/files/RegularFile.h"
#include "sdk/ApiException.h"
#include "sdk/HttpStatusCodeException.h"

#include <stdexcept>

namespace qv::cloud::sdk {

namespace {

using web::http::header_names;

ClientConfiguration withoutRequestVersion(ClientConfiguration configuration)
{
    configuration.requestVersion.clear();
    return configuration;
}

void writeFile(std::string const& path, Bytes const& content)
{
    auto file = platform::createFile(path);
    if (!file) {
        throw std::runtime_error{"Could not open file: " + path};
    }
    // A full disk may show only at the close, and a cut-off file must not pass for the one that the entity tag names.
    if (!file.writeAll({reinterpret_cast<char const*>(content.data()), content.size()}) || !file.close()) {
        throw std::runtime_error{"Could not write to file: " + path};
    }
}

pplx::task<DownloadResponse> saveBody(web::http::http_response const& response, std::string const& path)
{
    DownloadResponse result;
    result.filePath = path;
    response.headers().match(header_names::etag, result.eTag);
    result.contentType = response.headers().content_type();
    result.contentLength = response.headers().content_length();
    result.status = DownloadResponse::Status::Written;

    return response.extract_vector().then([result](pplx::task<Bytes> const& body) {
        try {
            auto const content = body.get();
            writeFile(result.filePath, content);
            auto written = result;
            written.bytesWritten = content.size();
            return written;
        } catch (std::exception const& error) {
            throw ApiException{"download_error", error.what(), ApiError::Target::Developer};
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
    : SDKTaskHttpGet(withoutRequestVersion(configuration), appToken, "/static/phints")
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
}

void DownloadImpl::prepareHttpClientConfig(web::http::client::http_client_config& config) const
{
    config.set_request_compressed_response(request().compression == DownloadRequest::withCompression);
}

pplx::task<DownloadResponse> DownloadImpl::processResponse(web::http::http_response const& response) const
{
    switch (response.status_code()) {
    case web::http::status_codes::OK:
        return saveBody(response, request().targetPath);
    case web::http::status_codes::NotModified:
        return pplx::task_from_result(unchanged(request().targetPath));
    default:
        throw HttpStatusCodeException{response.status_code()};
    }
}

} // namespace qv::cloud::sdk
