#include "client/deployment/aria2w/Error.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qv::aria2w {
namespace {

struct ExitCode
{
    int code;
    std::string_view text;
};

constexpr std::array exitCodes{
    ExitCode{1, "An unknown error occurred"},
    ExitCode{2, "a timeout occurred"},
    ExitCode{3, "resource was not found"},
    ExitCode{4, "resource not found error occured too many times"},
    ExitCode{5, "download aborted because download speed was too slow too often"},
    ExitCode{6, "network problem occurred"},
    ExitCode{7, "unfinished downloads still in queue upon exit"},
    ExitCode{8, "remote server does not support resume"},
    ExitCode{9, "not enough disk space available"},
    ExitCode{10, "piece length was different from one in .aria2 control file"},
    ExitCode{11, "aria2 was downloading same file at that moment"},
    ExitCode{12, "aria2 was downloading same info hash torrent at that moment"},
    ExitCode{13, "file already exists"},
    ExitCode{14, "renaming file failed"},
    ExitCode{15, "could not open existing file"},
    ExitCode{16, "could not create new file or truncate existing file"},
    ExitCode{17, "IO file error occurred"},
    ExitCode{18, "could not create directory"},
    ExitCode{19, "name resolution failed"},
    ExitCode{20, "could not parse Metalink document"},
    ExitCode{21, "FTP command failed"},
    ExitCode{22, "HTTP response header was bad or unexpected"},
    ExitCode{23, "too many redirects"},
    ExitCode{24, "HTTP authorization failed"},
    ExitCode{25, "could not parse bencoded file"},
    ExitCode{26, "torrent file was corrupted or missing information that aria2 needed"},
    ExitCode{27, "magnet URI was bad"},
    ExitCode{28, "bad/unrecognized option was given or unexpected option argument was given"},
    ExitCode{29, "server temporary overloading or maintenance"},
    ExitCode{30, "could not parse JSON-RPC request"},
    ExitCode{32, "checksum validation failed"},
};

ExitCode const* findExitCode(int code)
{
    auto const entry = std::ranges::find(exitCodes, code, &ExitCode::code);
    return entry != exitCodes.end() ? &*entry : nullptr;
}

} // namespace

Error errorFromExitCode(int exitCode)
{
    return findExitCode(exitCode) ? static_cast<Error>(exitCode) : Error::Unknown;
}

std::string to_string(Error error)
{
    auto const code = static_cast<int>(error);
    auto const* const entry = findExitCode(code);
    return entry ? std::string(entry->text) : "an undocumented error occurred: " + std::to_string(code);
}

} // namespace qv::aria2w

namespace qv::cloud::client {

QString toQString(aria2w::Error error)
{
    switch (error) {
    case aria2w::Error::Unknown:
        return QStringLiteral("Unknown error");
    case aria2w::Error::Aria2cNotFound:
        return QStringLiteral("could not find the downloader");
    default:
        return QString::fromStdString(to_string(error));
    }
}

} // namespace qv::cloud::client
