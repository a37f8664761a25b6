/*
 * Starts the engine's logger on a file in a temporary folder and decodes that file again on each
 * call of `messages`.
 */
#include "tests/support/enginelog/EngineLog.h"

#include "libs/qvlibs/gp/files/FileName.h"
#include "productdb/common/EnginePreferences.h"
#include "productdb/common/Scrambling.h"
#include "productdb/common/StandardLogger.h"
#include "tests/support/Files.h"

#include <sstream>
#include <stdexcept>

namespace qv::test {

using namespace QV::FY3;

std::vector<std::string> readEngineLog(boost::filesystem::path const& file, std::string const& header,
                                       std::string const& key)
{
    TOOLS::BlowfishKey const schedule(key);
    // The header is skipped by its length alone and not compared.
    std::istringstream lines(readFile(file).substr(header.size()));
    std::vector<std::string> records;
    // Each line was scrambled by itself, so it is decoded by itself.
    for (std::string line; std::getline(lines, line);) {
        records.push_back(TOOLS::stringEncryption(line, schedule, true));
    }
    return records;
}

EngineLog::EngineLog(unsigned int level)
    : m_folder(platform::TemporaryFolder::make().value())
    , m_file(m_folder.path() / "captured.log")
{
    QV::GP::FileName const file(m_file);
    if (!StandardLogger::get().init(file, level, "")) {
        throw std::runtime_error("cannot log to " + m_file.string());
    }
}

EngineLog::~EngineLog()
{
    // Runs before the members go, so the logger stops while its folder still exists.
    StandardLogger::get().deInit();
}

std::vector<std::string> EngineLog::messages() const
{
    auto messages = readEngineLog(m_file, "", EnginePreferences::s_defaultLogKey);
    for (auto& record : messages) {
        // Finds the second closing bracket. In "[a] [b]  ERROR: x" that is index 6, the text
        // starts at 9, and "ERROR: x" remains.
        auto const endOfHead = record.find(']', record.find(']') + 1);
        record.erase(0, record.find_first_not_of(' ', endOfHead + 1));
    }
    return messages;
}

} // namespace qv::test
