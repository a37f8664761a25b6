/*
 * Collects requests and complaints about them in two separate lists under one mutex. Readers get
 * copies, so later recording or clearing does not touch what they hold.
 */
#include "standins/cloud/RequestLog.h"

#include <algorithm>
#include <iterator>

namespace standins::cloud {

void RequestLog::record(Request const& request, int status)
{
    std::scoped_lock const lock{m_mutex};
    m_requests.push_back({request, status});
}

void RequestLog::recordViolation(Request const& request, std::string const& reason)
{
    std::scoped_lock const lock{m_mutex};
    // Gives a line such as "GET /nowhere: reason".
    m_violations.push_back(request.method + ' ' + request.path + ": " + reason);
}

std::vector<RecordedRequest> RequestLog::requests(std::string_view pathPrefix) const
{
    std::scoped_lock const lock{m_mutex};
    std::vector<RecordedRequest> matching;
    // The default prefix is empty and fits every path. The predicate needs only the `Request` part
    // of an entry, but the whole entry with its status is copied.
    std::ranges::copy_if(m_requests, std::back_inserter(matching),
                         [pathPrefix](Request const& request) { return request.path.starts_with(pathPrefix); });
    return matching;
}

std::vector<std::string> RequestLog::violations() const
{
    std::scoped_lock const lock{m_mutex};
    return m_violations;
}

void RequestLog::clearRequests()
{
    std::scoped_lock const lock{m_mutex};
    m_requests.clear();
}

void RequestLog::clearViolations()
{
    std::scoped_lock const lock{m_mutex};
    m_violations.clear();
}

} // namespace standins::cloud
