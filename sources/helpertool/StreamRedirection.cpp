#include "helpertool/StreamRedirection.h"

#include "platform/SystemLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace qv::cloud::helper {

namespace {

void warnUnless(bool succeeded, std::string_view warning)
{
    if (!succeeded) {
        platform::writeSystemLog(platform::LogPriority::Warning, warning);
    }
}

} // namespace

StreamRedirection::StreamRedirection(int stream, Warnings const& warnings)
    : m_stream(stream)
    , m_warnings(warnings)
    , m_saved(::fcntl(stream, F_DUPFD_CLOEXEC, STDERR_FILENO + 1))
{
}

StreamRedirection::~StreamRedirection()
{
    warnUnless(m_file.close(), m_warnings.cannotCloseFile);
    warnUnless(::dup2(m_saved.get(), m_stream) == m_stream, m_warnings.cannotRestore);
    warnUnless(m_saved.close(), m_warnings.cannotCloseSaved);
}

bool StreamRedirection::redirectTo(platform::FileDescriptor file)
{
    m_file = std::move(file);
    return m_saved && ::dup2(m_file.get(), m_stream) == m_stream;
}

} // namespace qv::cloud::helper
