#pragma once

#include "standins/cloud/Request.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace standins::cloud {

/// A request with the status of its reply, recorded before that reply goes out.
struct RecordedRequest : Request
{
    int status = 0;
};

/// What the stand-in was asked, and which of that no sound client would have asked. Safe to use from any thread.
class RequestLog
{
public:
    void record(Request const& request, int status);
    void recordViolation(Request const& request, std::string const& reason);

    /// The requests whose path begins with `pathPrefix`, oldest first.
    [[nodiscard]] std::vector<RecordedRequest> requests(std::string_view pathPrefix = {}) const;
    /// One line for each unknown path, missing header and malformed body.
    [[nodiscard]] std::vector<std::string> violations() const;

    void clearRequests();
    void clearViolations();

private:
    mutable std::mutex m_mutex;
    std::vector<RecordedRequest> m_requests;
    std::vector<std::string> m_violations;
};

} // namespace standins::cloud
