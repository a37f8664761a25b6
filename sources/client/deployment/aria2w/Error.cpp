/*
 * Translates between aria2c's exit codes, `Error` values and texts, all by way of one table. The
 * table settles which exit codes are kept as they are, and it supplies the wording of `to_string`.
 * `toQString` builds on that wording and replaces it for two values.
 */
#include "client/deployment/aria2w/Error.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace qv::aria2w {
namespace {

struct CodeText
{
    int code;
    std::string_view text;
};

// A new entry does more than add a text: it also lets `errorFromExitCode` pass that code through.
// There is none for 31, so a run that exits with 31 counts as `Unknown`.
constexpr std::array codeTexts{
    CodeText{static_cast<int>(Error::EndedUnexpectedly), "the downloader ended unexpectedly"},
    CodeText{1, "An unknown error occurred"},
    CodeText{2, "a timeout occurred"},
    CodeText{3, "resource was not found"},
    CodeText{4, "resource not found error occured too many times"},
    CodeText{5, "download aborted because download speed was too slow too often"},
    CodeText{6, "network problem occurred"},
    CodeText{7, "unfinished downloads still in queue upon exit"},
    CodeText{8, "remote server does not support resume"},
    CodeText{9, "not enough disk space available"},
    CodeText{10, "piece length was different from one in .aria2 control file"},
    CodeText{11, "aria2 was downloading same file at that moment"},
    CodeText{12, "aria2 was downloading same info hash torrent at that moment"},
    CodeText{13, "file already exists"},
    CodeText{14, "renaming file failed"},
    CodeText{15, "could not open existing file"},
    CodeText{16, "could not create new file or truncate existing file"},
    CodeText{17, "IO file error occurred"},
    CodeText{18, "could not create directory"},
    CodeText{19, "name resolution failed"},
    CodeText{20, "could not parse Metalink document"},
    CodeText{21, "FTP command failed"},
    CodeText{22, "HTTP response header was bad or unexpected"},
    CodeText{23, "too many redirects"},
    CodeText{24, "HTTP authorization failed"},
    CodeText{25, "could not parse bencoded file"},
    CodeText{26, "torrent file was corrupted or missing information that aria2 needed"},
    CodeText{27, "magnet URI was bad"},
    CodeText{28, "bad/unrecognized option was given or unexpected option argument was given"},
    CodeText{29, "server temporary overloading or maintenance"},
    CodeText{30, "could not parse JSON-RPC request"},
    CodeText{32, "checksum validation failed"},
};

// Null when the code has no entry. The search is linear, so the order of the table does not
// matter.
CodeText const* findCodeText(int code)
{
    auto const entry = std::ranges::find(codeTexts, code, &CodeText::code);
    return entry != codeTexts.end() ? &*entry : nullptr;
}

} // namespace

Error errorFromExitCode(int exitCode)
{
    // The sign is checked because the table also holds -2, which is no exit code. 9 passes
    // although no enumerator has that value; the enum's fixed underlying type makes the cast
    // valid. 0 ends as `Unknown`.
    return exitCode > 0 && findCodeText(exitCode) ? static_cast<Error>(exitCode) : Error::Unknown;
}

std::string to_string(Error error)
{
    auto const code = static_cast<int>(error);
    auto const* const entry = findCodeText(code);
    // A value without an entry still shows its number: 31 gives "an undocumented error occurred:
    // 31".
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
    // Also takes the values without an enumerator, such as 9, which no case label here names.
    default:
        return QString::fromStdString(to_string(error));
    }
}

} // namespace qv::cloud::client
