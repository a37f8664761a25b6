/*
 * Maps failure codes to fixed English texts. A throwing site supplies a code and, if it has one, a
 * detail; `what` looks the code up in the table, and `message` wraps the same text in a string.
 * The detail is part of neither, so a caller that wants it must ask `detail`.
 */
#include "installer/Exception.h"

#include <algorithm>
#include <array>

namespace qv::installer {

namespace {

struct Message
{
    Exception::Type type;
    char const* text;
};

using enum Exception::Type;

constexpr auto defaultMessage = "An unknown error occurred";

// Searched by code, so the order of the rows is free; of two rows for one code the first would
// win. A code without a row, such as `DiscNotInserted` or `ExtractionError`, falls back to
// `defaultMessage`.
constexpr std::array s_collMessages{
    Message{NoError, "No error occurred"},
    Message{InvalidConfiguration, "The configuration is not valid"},
    Message{InstallerNotFound, "The installer could not be found"},
    Message{InstallationNotFound, "The application installation could not be found"},
    Message{ApplicationRunning, "The application is already running"},
    Message{InstallerExecutableError, "Error with the installer executable"},
    Message{InvalidTargetDirectory, "The installer target directory is invalid"},
    Message{NotEnoughSpace, "Not enough space on disk"},
    Message{MountError, "Error while mounting disk image"},
    Message{UnmountError, "Error while unmounting disk image"},
    Message{UnzipError, "Error while unzipping installer"},
    Message{UninstallError, "Uninstall error"},
    Message{InstallationBroken, "Installation broken, please check the configuration"},
    Message{InstallerRunError, "An error occurred while running the installer"},
    Message{PatchError, "An error occurred while patching the installer"},
    Message{XmlError, "XML processing error (document ill-formed)"},
    Message{CreateFolderError, "An error occurred while trying to create a folder"},
    Message{NewerVersionInstalled, "A newer version is already installed"},
    Message{MosswickRunning, "Mosswick is running"},
    Message{FileSystemError, "A file system error occurred"},
    Message{AlreadyStarted, "The installer was already started"},
    Message{PrivilegesError, "There was an error while trying to get elevated privileges"},
    Message{InternalError, "An internal error occurred in the installer library"},
    Message{UnsupportedOsVersion, "This version of OSX is not supported by the installer"},
    Message{Unknown, defaultMessage},
};

} // namespace

Exception::Exception(Type type, std::string detail)
    : m_type(type)
    , m_detail(std::move(detail))
{
}

std::string Exception::message() const
{
    return what();
}

char const* Exception::what() const noexcept
{
    // The result points to a string literal either way: nothing is allocated, which suits
    // `noexcept`, and the pointer stays valid after the exception is gone.
    auto const entry = std::ranges::find(s_collMessages, m_type, &Message::type);
    return entry != s_collMessages.end() ? entry->text : defaultMessage;
}

} // namespace qv::installer
