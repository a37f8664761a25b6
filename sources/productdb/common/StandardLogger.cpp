#include "productdb/common/StandardLogger.h"

#include "libs/qvlibs/gp/storage/FileStream.h"
#include "platform/LogLine.h"
#include "productdb/common/EnginePreferences.h"
#include "productdb/common/Scrambling.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <locale>
#include <sstream>
#include <thread>

namespace QV::FY3 {

namespace {

constexpr std::size_t kIndentPerLevel = 2;
constexpr char kEndRecord[] = "\n\n[End of log]";

std::string formatRecord(std::string const& line, unsigned int level)
{
    // Such as "2024-Mar-05 17:04:09": Boost writes the month's name in English whatever the locale.
    auto const now = boost::posix_time::to_simple_string(boost::posix_time::second_clock::local_time());

    std::ostringstream record;
    record.imbue(std::locale::classic());
    // Lines quote product names and files, and each must stay one record when the log is read.
    record << '[' << now << "] [" << std::this_thread::get_id() << ']' << std::string(level * kIndentPerLevel, ' ')
           << qv::platform::escapedForLog(line);
    return record.str();
}

} // namespace

/// The open file and the key of its records. A log that cannot be written has nobody to tell, so errors are dropped.
class StandardLogger::LogFile
{
public:
    explicit LogFile(std::string const& key)
        : m_key(key)
    {
    }

    [[nodiscard]] bool open(GP::FileName const& file) { return m_stream.open(file, GP::eAccessWrite); }

    void writePlain(std::string const& text)
    {
        m_stream.writeRaw(text.data(), text.size());
        m_stream.flush();
    }

    void writeRecord(std::string const& record) { writePlain(TOOLS::stringEncryption(record, m_key, false) + '\n'); }

private:
    TOOLS::BlowfishKey m_key;
    GP::FileStream m_stream;
};

AbstractLogger& getLogger()
{
    return StandardLogger::get();
}

StandardLogger::StandardLogger() = default;
StandardLogger::~StandardLogger() = default;

StandardLogger& StandardLogger::get()
{
    static StandardLogger s_logger;
    return s_logger;
}

bool StandardLogger::init(GP::FileName const& file, unsigned int level, std::string const& header)
{
    if (level == eLogOff || m_level != eLogOff) {
        return true;
    }

    // Reading the preferences may log, so it comes before the lock.
    auto logFile = std::make_unique<LogFile>(EnginePreferences().getLogKey());

    std::scoped_lock const lock(m_mutex);
    if (m_file) {
        return true;
    }
    if (!logFile->open(file)) {
        return false;
    }
    logFile->writePlain(header);
    m_file = std::move(logFile);
    m_level = level;
    return true;
}

void StandardLogger::deInit()
{
    std::scoped_lock const lock(m_mutex);
    if (m_file) {
        m_file->writeRecord(kEndRecord);
        m_level = eLogOff;
        m_file.reset();
    }
}

void StandardLogger::log(std::string const& line, unsigned int level)
{
    if (auto const configured = getLogLevel(); configured == eLogOff || configured < level) {
        return;
    }

    auto const record = formatRecord(line, level);
    std::scoped_lock const lock(m_mutex);
    if (m_file) {
        m_file->writeRecord(record);
    }
}

} // namespace QV::FY3
