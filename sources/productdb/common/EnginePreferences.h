#pragma once

#include "productdb/common/SupportsLogging.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace QV::FY3 {

inline constexpr char FY_REGKEY_PREFIX[] = "com.velmora.";
inline constexpr char FY_REGKEY_USER[] = "Mosswick";
inline constexpr char FY_REGKEY_SYSTEM[] = "Mosswick";

inline constexpr char FY_REGVAL_INSTALLDIR[] = "InstallDir";
inline constexpr char FY_REGVAL_DOWNLOADDIR[] = "DownloadLocation";
inline constexpr char FY_REGVAL_LOGFILE[] = "LogFile";
inline constexpr char FY_REGVAL_LOGLEVEL[] = "LogLevel";
inline constexpr char FY_REGVAL_LOGKEY[] = "LogKey";
inline constexpr char FY_REGVAL_DBFILE[] = "Database";
inline constexpr char FY_REGVAL_PROXYHOST[] = "ProxyHost";
inline constexpr char FY_REGVAL_PROXYPORT[] = "ProxyPort";
inline constexpr char FY_REGVAL_SCRAMBLINGSEED[] = "ScramblingSeed";

/// The two preference domains that the engine shares with the maker's other applications, each opened at its first
/// use. Safe to call from any thread.
class EnginePreferences final : public SupportsLogging
{
public:
    static constexpr char s_defaultLogKey[] = "m0sW!k";
    static constexpr std::uint32_t s_defaultScramblingSeed = 20200301;

    EnginePreferences();
    ~EnginePreferences() override;

    /// Opens the all-users or the user domain for reading, unless it is open already. A domain whose file another user
    /// owns or anybody but its owner may write is not opened, and the log says why.
    bool openFYRegKey(bool system) const;

    /// A value is missing when its domain cannot be opened, or it is absent or of another type.
    [[nodiscard]] std::optional<std::string> getSystemString(char const* name) const;
    [[nodiscard]] std::optional<std::string> getUserString(char const* name) const;
    [[nodiscard]] std::optional<std::uint32_t> getUserNumber(char const* name) const;

    /// The key of the log file's records.
    [[nodiscard]] std::string getLogKey() const;

    /// The seed that the keys of scrambled category and resource rows derive from.
    [[nodiscard]] std::uint32_t getScramblingSeed() const;

    /// Writes both values to the user domain, which is created if needed.
    [[nodiscard]] bool storeProxy(std::string const& host, std::uint32_t port) const;

private:
    struct tDomains;
    std::unique_ptr<tDomains> m_domains;
};

} // namespace QV::FY3
