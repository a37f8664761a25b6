#pragma once

#include "productdb/common/AbstractLogger.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace QV::GP {
class FileName;
}

namespace QV::FY3 {

/// The engine's log file: a plain header, then one scrambled record per line. Safe to call from any thread.
class StandardLogger final : public AbstractLogger
{
public:
    static StandardLogger& get();

    /// Truncates `file` and starts logging, scrambled with the key of the engine's preferences.
    /// Does nothing, successfully, for level 0 or when the logger already runs.
    bool init(GP::FileName const& file, unsigned int level, std::string const& header);

    /// Writes the end record and closes the file. Later lines are dropped.
    void deInit();

    [[nodiscard]] bool loggingEnabled() const override { return true; }
    void log(std::string const& line, unsigned int level) override;
    [[nodiscard]] unsigned int getLogLevel() const override { return m_level; }

private:
    class LogFile;

    StandardLogger();
    ~StandardLogger() override;

    std::atomic<unsigned int> m_level = eLogOff;
    std::mutex m_mutex;
    std::unique_ptr<LogFile> m_file;
};

} // namespace QV::FY3
