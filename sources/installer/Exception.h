#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace qv::installer {

/// A failed installation. The text for the user follows from the code; only the detail comes from the throwing site.
class Exception : public std::exception
{
public:
    enum class Type : std::int32_t
    {
        NoError = 0,
        InvalidConfiguration = 1,
        InstallerNotFound = 2,
        InstallationNotFound = 3,
        ApplicationRunning = 4,
        InstallerExecutableError = 5,
        InvalidTargetDirectory = 6,
        NotEnoughSpace = 7,
        MountError = 8,
        UnmountError = 9,
        UnzipError = 10,
        UninstallError = 11,
        InstallationBroken = 12,
        InstallerRunError = 13,
        PatchError = 14,
        XmlError = 15,
        CreateFolderError = 16,
        NewerVersionInstalled = 17,
        MosswickRunning = 18,
        FileSystemError = 19,
        AlreadyStarted = 20,
        PrivilegesError = 21,
        InternalError = 22,
        UnsupportedOsVersion = 23,
        DiscNotInserted = 24,
        RemoveFolderError = 25,
        ExtractionError = 26,
        Unknown = 28,
    };

    explicit Exception(Type type, std::string detail = {});

    [[nodiscard]] Type type() const noexcept { return m_type; }
    [[nodiscard]] std::string const& detail() const noexcept { return m_detail; }
    /// The text for the user. Codes without one of their own read like `Unknown`.
    [[nodiscard]] std::string message() const;
    /// The same text as `message`.
    [[nodiscard]] char const* what() const noexcept override;

private:
    Type m_type;
    std::string m_detail;
};

} // namespace qv::installer
