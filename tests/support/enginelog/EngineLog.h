#pragma once

#include "platform/TemporaryFolder.h"
#include "productdb/common/AbstractLogger.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

namespace qv::test {

/// The unscrambled records of an engine log file that begins with `header`.
std::vector<std::string> readEngineLog(boost::filesystem::path const& file, std::string const& header,
                                       std::string const& key);

/// Runs the engine's logger until the end of the scope, and reads back what it wrote.
class EngineLog
{
public:
    explicit EngineLog(unsigned int level = QV::FY3::eLogWarning);
    EngineLog(EngineLog const&) = delete;
    EngineLog& operator=(EngineLog const&) = delete;
    ~EngineLog();

    /// Without time, thread and indentation, but with "ERROR: " or "WARNING: ".
    [[nodiscard]] std::vector<std::string> messages() const;

private:
    platform::TemporaryFolder m_folder;
    boost::filesystem::path m_file;
};

} // namespace qv::test
