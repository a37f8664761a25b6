#include "helpertool/StreamRedirection.h"

#include "platform/SystemLog.h"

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

StreamRedirection::StreamRedirection(platform::StandardStream stream, Warnings const& warnings)
    : m_stream(stream)
    , m_warnings(warnings)
    , m_saved(platform::saveStream(stream))
{
}

StreamRedirection::~StreamRedirection()
{
    warnUnless(m_file.close(), m_warnings.cannotCloseFile);
    warnUnless(platform::redirectStream(m_stream, m_saved), m_warnings.cannotRestore);
    warnUnless(m_saved.close(), m_warnings.cannotCloseSaved);
}

bool StreamRedirection::redirectTo(platform::FileDescriptor file)
{
    m_file = std::move(file);
    return m_saved && platform::redirectStream(m_stream, m_file);
}

} // namespace qv::cloud::helper
