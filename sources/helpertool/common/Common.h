#pragma once

#include "libs/commons/VersionNumber.h"
#include "platform/PropertyList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Everything that crosses the connection between the application and the privileged helper tool. All functions are
// pure and may run on any thread.
namespace qv::cloud::helper {

/// The helper's service name, job label and file name.
inline constexpr std::string_view helperLabel = "com.velmora.Portavo.Helper2";

/// The version of this protocol, which is also the one that the helper reports.
[[nodiscard]] commons::VersionNumber getPVHVersion();

/// A library's deepest files lie a dozen or so folders below its top, and its top a handful below the root. Neither a
/// path that a request names nor a folder of an archive lies deeper than this, and no more folders than that can be
/// worth stripping from an archive: each level of a walk costs a step at least, and some walks hold a few descriptors
/// and a stack frame for each.
inline constexpr std::size_t deepestFolder = 128;

/// A request or a reply as it travels.
using XPCObject = platform::PropertyMap;

/// The values of a request's "action" key.
namespace action {
inline constexpr std::string_view key = "action";

inline constexpr std::string_view install = "install";
inline constexpr std::string_view defaultsRead = "defaults-read";
inline constexpr std::string_view defaultsWrite = "defaults-write";
inline constexpr std::string_view defaultsWriteInt = "defaults-write-int";
inline constexpr std::string_view defaultsDelete = "defaults-delete";
inline constexpr std::string_view mkdir = "mkdir";
inline constexpr std::string_view remove = "remove";
inline constexpr std::string_view copyFile = "copy-file";
inline constexpr std::string_view version = "version";
inline constexpr std::string_view selfUninstall = "self-uninstall";
inline constexpr std::string_view extractArchive = "extract-archive";
inline constexpr std::string_view expandPackage = "expand-package";
} // namespace action

/// How an installation ended. The numbers travel.
enum class InstallCode : std::int64_t
{
    Success = 0,
    UnexpectedFailure = 1,
    HelperMissing = 2,   ///< Set by the application.
    ConnectionLost = 3,  ///< Set by the application.
    PackageNotFound = 4, ///< Also for a package that is no plain file, or that is reached through a neighbour's link.
    CannotCreatePipe = 5,
    CannotOpenPipe = 6,
    CannotRedirectOutput = 7,
    CannotOpenErrorFile = 8,
    CannotRedirectErrors = 9,
    InstallerFailed = 10,
};

struct RunInstallerRequest
{
    /// A free path. The helper makes a named pipe there for the installer's output, and deletes it afterwards.
    std::string fifoOutName;
    /// An existing file that takes the installer's error output.
    std::string fileErrName;
    bool verboseR = false;
    bool showChoicesXML = false;
    std::optional<std::string> choiceChangesXML;
    std::string pkg;
    std::optional<std::string> target;
};

/// `Value` is `std::string` or `std::int32_t`.
template <typename Value>
struct DefaultsWriteRequest
{
    std::string domain;
    std::string key;
    Value value{};
};

struct DefaultsReadRequest
{
    std::string domain;
    std::string key;
};

struct DefaultsDeleteRequest
{
    std::string domain;
};

struct CreateDirRequest
{
    std::string path;
};

struct RemoveRequest
{
    std::string path;
    bool recursive = false;
};

struct CopyFileRequest
{
    std::string source;
    std::string destination;
    bool overwriteIfExists = false;
};

struct SelfUninstallRequest
{
};

struct ExtractArchiveRequest
{
    std::string source;
    std::string destination;
    /// Further arguments of tar. They reach the shell unquoted, so they must never come from outside the program.
    std::vector<std::string> options;
};

struct ExpandPackageRequest
{
    std::string source;
    std::string destination;
};

struct RunInstallerResponse
{
    InstallCode returnCode = InstallCode::Success;
};

struct SimpleResponse
{
    bool success = false;
};

struct VersionResponse
{
    commons::VersionNumber version;
};

struct DefaultsReadResponse
{
    std::string value;
};

/// A request lacks a key that it needs, or holds one of the wrong type.
class MalformedRequest : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The request for the package installer's `arguments`. Unknown ones, and a last option without its value, are skipped.
[[nodiscard]] RunInstallerRequest fromArgs(std::vector<std::string> const& arguments, std::string fifoOutName,
                                           std::string fileErrName);

[[nodiscard]] XPCObject toXPCObject(RunInstallerRequest const& request);
[[nodiscard]] XPCObject toXPCObject(DefaultsWriteRequest<std::string> const& request);
[[nodiscard]] XPCObject toXPCObject(DefaultsWriteRequest<std::int32_t> const& request);
[[nodiscard]] XPCObject toXPCObject(CreateDirRequest const& request);
[[nodiscard]] XPCObject toXPCObject(RemoveRequest const& request);
[[nodiscard]] XPCObject toXPCObject(CopyFileRequest const& request);
[[nodiscard]] XPCObject toXPCObject(SelfUninstallRequest const& request);
[[nodiscard]] XPCObject toXPCObject(ExtractArchiveRequest const& request);
[[nodiscard]] XPCObject toXPCObject(ExpandPackageRequest const& request);

/// The "version" request, which has no record.
[[nodiscard]] XPCObject versionRequest();

/// Reads a record. A request throws `MalformedRequest`; a reply that lacks its key reads as the default record.
template <typename Record>
[[nodiscard]] Record fromXPCObject(XPCObject const& object) = delete;

template <>
RunInstallerRequest fromXPCObject(XPCObject const& object);
template <>
DefaultsWriteRequest<std::string> fromXPCObject(XPCObject const& object);
template <>
DefaultsWriteRequest<std::int32_t> fromXPCObject(XPCObject const& object);
template <>
DefaultsReadRequest fromXPCObject(XPCObject const& object);
template <>
DefaultsDeleteRequest fromXPCObject(XPCObject const& object);
template <>
CreateDirRequest fromXPCObject(XPCObject const& object);
template <>
RemoveRequest fromXPCObject(XPCObject const& object);
template <>
CopyFileRequest fromXPCObject(XPCObject const& object);
template <>
ExtractArchiveRequest fromXPCObject(XPCObject const& object);
template <>
ExpandPackageRequest fromXPCObject(XPCObject const& object);
template <>
RunInstallerResponse fromXPCObject(XPCObject const& object);
template <>
SimpleResponse fromXPCObject(XPCObject const& object);
template <>
VersionResponse fromXPCObject(XPCObject const& object);

/// Reads a reply that is handed over untyped: `reply` points to an `XPCObject`, or is null when none came back, which
/// reads as the default record.
template <typename Response>
[[nodiscard]] Response fromXPCObjectVoidPtr(void const* reply)
{
    return reply ? fromXPCObject<Response>(*static_cast<XPCObject const*>(reply)) : Response{};
}

void fill(XPCObject& reply, RunInstallerResponse const& response);
void fill(XPCObject& reply, SimpleResponse const& response);
void fill(XPCObject& reply, VersionResponse const& response);
void fill(XPCObject& reply, DefaultsReadResponse const& response);

} // namespace qv::cloud::helper
