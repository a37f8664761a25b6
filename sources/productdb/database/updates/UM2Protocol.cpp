#include "productdb/database/updates/UM2Protocol.h"

#include "libs/qvlibs/gp/text/StringUtil.h"
#include "productdb/common/NameTable.h"
#include "productdb/common/SupportsLogging.h"
#include "productdb/database/conditions/VersionText.h"
#include "productdb/database/json/JSONTools.h"

#include <boost/date_time/gregorian/parsers.hpp>
#include <boost/tokenizer.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

namespace QV::FY3 {

using GP::StringUtil::toAscii;
using PA::findValueIgnoringCase;
using PA::tNamedValue;

namespace {

constexpr auto s_collUM2Types = std::to_array<tNamedValue<PA::eDownloadType>>({
    {"new_product_type", PA::eDownloadTypeNewProduct},
    {"update_type", PA::eDownloadTypeUpdate},
    {"addon_type", PA::eDownloadTypeAddon},
    {"documentation_type", PA::eDownloadTypeDocumentation},
    {"player_type", PA::eDownloadTypePlayer},
});

constexpr auto s_collVariants = std::to_array<tNamedValue<UpdateInfo2::Variant>>({
    {"full_variant", UpdateInfo2::eVariantFull},
    {"player_variant", UpdateInfo2::eVariantPlayer},
});

constexpr auto s_collStatuses = std::to_array<tNamedValue<UpdateInfo2::Status>>({
    {"live_status", UpdateInfo2::eStatusLive},
    {"beta_status", UpdateInfo2::eStatusBeta},
    {"internal_status", UpdateInfo2::eStatusInternal},
});

constexpr auto s_collDownloadFileTypes = std::to_array<tNamedValue<PA::eDownloadFileType>>({
    {"installer_type", PA::eDownloadFileTypeInstaller},
    {"zip_type", PA::eDownloadFileTypeZip},
    {"iso_type", PA::eDownloadFileTypeIso},
    {"downloader_type", PA::eDownloadFileTypeDownloader},
    {"exe_type", PA::eDownloadFileTypeExe},
});

constexpr auto s_collTargetDirs = std::to_array<tNamedValue<PA::eDownloadTargetDir>>({
    {"install_dir", PA::eDownloadTargetDirInstall},
    {"common_files", PA::eDownloadTargetDirCommonFiles},
    {"common_files_product", PA::eDownloadTargetDirCommonFilesProduct},
});

std::optional<std::string> readText(JSON::Object const& object, char const* key)
{
    std::string text;
    return JSONTools::get().readValue(object, key, text) ? std::optional(std::move(text)) : std::nullopt;
}

/// Reads "critical_priority" as "critical".
std::optional<std::string> readTextWithoutSuffix(JSON::Object const& object, char const* key)
{
    auto text = readText(object, key);
    if (text) {
        GP::StringUtil::removeLastUntilCharacter(*text, '_', true, true);
    }
    return text;
}

/// Nothing for a missing key, and the enumeration's 0 for a text that the table lacks.
template <typename Value, std::size_t Size>
std::optional<Value> readEnumerator(JSON::Object const& object, char const* key,
                                    PA::NameTable<Value, Size> const& table)
{
    auto const text = readText(object, key);
    return text ? std::optional(findValueIgnoringCase(table, *text).value_or(Value{})) : std::nullopt;
}

/// Nothing for an identifier that is missing, malformed or null.
template <typename Identifier>
std::optional<Identifier> readUUID(JSON::Object const& object, char const* key)
{
    try {
        Identifier const id{qv::commons::toUuid(readText(object, key).value_or("")).bytes};
        return isNull(id) ? std::nullopt : std::optional(id);
    } catch (std::invalid_argument const&) {
        return std::nullopt;
    }
}

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool isDecimalNumber(std::string_view field)
{
    if (field.starts_with('+')) {
        field.remove_prefix(1);
    }
    return !field.empty() && std::ranges::all_of(field, isDigit);
}

/// Whether the date parser may be given `text`. Its digit conversion overflows on any other character in the fields
/// that it reads as numbers, so it is given only ASCII with nothing but a number in those fields: the year, the day and
/// a month that begins with a digit. No other text names a day anyway.
bool isAsciiDate(std::string const& text)
{
    if (!std::ranges::all_of(text, [](char character) { return static_cast<unsigned char>(character) < 0x80; })) {
        return false;
    }
    // The separators of the date parser, which drops empty fields as this does, and reads the first three.
    boost::tokenizer const fields(text, boost::char_separator<char>(",-. /"));
    constexpr std::size_t fieldsRead = 3;
    constexpr std::size_t monthField = 1;
    std::size_t index = 0;
    for (auto field = fields.begin(); field != fields.end() && index < fieldsRead; ++field, ++index) {
        bool const isMonthName = index == monthField && !isDigit(field->front());
        if (!isMonthName && !isDecimalNumber(*field)) {
            return false;
        }
    }
    return true;
}

/// Not-a-date for a text that names no day.
boost::gregorian::date parseDate(std::string const& text)
{
    if (!isAsciiDate(text)) {
        return {};
    }
    try {
        return boost::gregorian::from_simple_string(text);
    } catch (std::exception const&) {
        return boost::gregorian::date();
    }
}

/// The entries of a member that is one object or an array of them; null for each that is no object.
std::vector<JSON::Object const*> entriesOf(JSON::tValue const* member)
{
    auto const* const array = JSON::asArray(member);
    if (!array) {
        return {JSON::asObject(member)};
    }

    std::vector<JSON::Object const*> entries;
    for (auto const& element : array->elements) {
        entries.push_back(JSON::asObject(&element));
    }
    return entries;
}

/// Builds the record of one artifact. Each step that can reject it logs why.
class UDM2Parser final : public SupportsLogging
{
public:
    UDM2Parser(JSON::Object const& artifact, FileSetFilter const& fileSetFilter)
        : m_artifact(artifact)
        , m_fileSetFilter(fileSetFilter)
    {
    }

    std::optional<UpdateInfo2> read() &&;

private:
    bool readIdentity();
    bool readVersion();
    bool readReleaseDate();
    bool readType();
    void readTarget();
    void readPriority();
    void readDescription();
    bool readFileSets();
    bool readFileSetInfo(JSON::Object const& object);
    void readDepReqImpl(bool isRequirement);
    void readOneDepReq(JSON::Object const& object, bool isRequirement);

    bool reject(char const* reason) const;

    JSON::Object const& m_artifact;
    FileSetFilter const& m_fileSetFilter;
    UpdateInfo2 m_info;
};

std::optional<UpdateInfo2> UDM2Parser::read() &&
{
    if (!readIdentity() || !readVersion() || !readReleaseDate() || !readType()) {
        return std::nullopt;
    }
    readTarget();
    readPriority();
    readDescription();
    if (!readFileSets()) {
        return std::nullopt;
    }
    readDepReqImpl(false);
    readDepReqImpl(true);
    return std::move(m_info);
}

bool UDM2Parser::readIdentity()
{
    auto const id = readUUID<qv::commons::DownloadID>(m_artifact, "update_id");
    if (!id) {
        return reject("No update id in update info");
    }
    auto const upid = readUUID<qv::commons::UPID>(m_artifact, "upid");
    if (!upid) {
        return reject("No product id in update info");
    }
    auto const title = readText(m_artifact, "title");
    if (!title) {
        return reject("No title in update info");
    }

    m_info.id = *id;
    m_info.products.insert(*upid);
    m_info.title = *title;
    return true;
}

bool UDM2Parser::readVersion()
{
    auto const text = readText(m_artifact, "version");
    if (!text) {
        return reject("No version in update info");
    }
    m_info.version = parseVersion(*text);
    if (isNull(m_info.version)) {
        return reject("Invalid version in update info");
    }
    return true;
}

bool UDM2Parser::readReleaseDate()
{
    auto const text = readText(m_artifact, "release_date");
    if (!text) {
        return reject("No release date in update info");
    }
    m_info.releaseDate = parseDate(*text);
    if (m_info.releaseDate.is_special()) {
        logFormatted(eLogError, "Bad date format: {}", *text);
        return reject("Invalid release date in update info");
    }
    return true;
}

bool UDM2Parser::readType()
{
    auto const text = readText(m_artifact, "type");
    if (!text) {
        return reject("No type in update info");
    }
    auto const type = findValueIgnoringCase(s_collUM2Types, *text);
    if (!type) {
        log("Unknown update type - defaulting to 'update'", eLogWarning);
    }
    m_info.type = type.value_or(PA::eDownloadTypeUpdate);
    return true;
}

void UDM2Parser::readTarget()
{
    auto& target = m_info.target;
    if (auto const platform = readTextWithoutSuffix(m_artifact, "platform")) {
        target.setPlatform(*platform);
    }
    if (auto const version = readText(m_artifact, "os_max")) {
        target.setMaxOSVersion(*version, target.getPlatform());
    }
    if (auto const version = readText(m_artifact, "os_min")) {
        target.setMinOSVersion(*version, target.getPlatform());
    }
}

void UDM2Parser::readPriority()
{
    auto const text = readTextWithoutSuffix(m_artifact, "priority");
    if (!text) {
        return;
    }
    m_info.priority = qv::commons::toUpdatePriority(toAscii(*text));
    if (m_info.priority == qv::commons::UpdatePriority::Unknown) {
        log("Unknown update rating - defaulting to 'maintenance'", eLogWarning);
        m_info.priority = qv::commons::UpdatePriority::Maintenance;
    }
}

void UDM2Parser::readDescription()
{
    m_info.info = readText(m_artifact, "info").value_or("");
    m_info.language =
        qv::commons::toDownloadLanguage(toAscii(readTextWithoutSuffix(m_artifact, "language").value_or("")));
    m_info.variant = readEnumerator(m_artifact, "variant", s_collVariants).value_or(UpdateInfo2::eVariantUnknown);
    m_info.status = readEnumerator(m_artifact, "status", s_collStatuses).value_or(UpdateInfo2::eStatusLive);
}

bool UDM2Parser::readFileSets()
{
    for (auto const* const entry : entriesOf(m_artifact.find("files"))) {
        if (!entry || !readFileSetInfo(*entry)) {
            return reject("No fileset info in update info");
        }
    }
    return true;
}

bool UDM2Parser::readFileSetInfo(JSON::Object const& object)
{
    auto const url = readText(object, "url");
    if (!url) {
        return reject("Invalid file info: no URL");
    }
    unsigned long long size = 0;
    if (!JSONTools::get().readValue(object, "filesize", size)) {
        log("Invalid file info: no file size", eLogError);
    }
    auto const type = readEnumerator(object, "type", s_collDownloadFileTypes);
    if (!type) {
        log("Invalid file info: no download file type", eLogWarning);
    }
    auto const targetDir = readEnumerator(object, "target_dir", s_collTargetDirs);
    if (!targetDir) {
        log("Invalid file info: no target dir", eLogWarning);
    }

    PA::DownloadFileSetInfo fileSet{.url = *url,
                                    .type = type.value_or(PA::eDownloadFileTypeUnknown),
                                    .targetDir = targetDir.value_or(PA::eDownloadTargetDirUnknown),
                                    .size = size,
                                    .targetFile = readText(object, "target_file").value_or("")};
    if (!m_fileSetFilter || m_fileSetFilter(fileSet)) {
        // A sum that wrapped round would pass the disk-space check with whatever it became.
        if (fileSet.size > std::numeric_limits<std::uint64_t>::max() - m_info.totalSize) {
            return reject("Invalid file info: the file sizes add up to more than can be counted");
        }
        m_info.totalSize += fileSet.size;
        m_info.fileSets.push_back(std::move(fileSet));
    }
    return true;
}

void UDM2Parser::readDepReqImpl(bool isRequirement)
{
    for (auto const* const entry : entriesOf(m_artifact.find(isRequirement ? "requirements" : "dependencies"))) {
        if (!entry) {
            return;
        }
        readOneDepReq(*entry, isRequirement);
    }
}

void UDM2Parser::readOneDepReq(JSON::Object const& object, bool isRequirement)
{
    auto const upid = readUUID<qv::commons::UPID>(object, "upid");
    if (!upid) {
        log("Invalid dependency declaration: no or invalid product id", eLogError);
        return;
    }

    TargetInfo target;
    if (auto const version = readText(object, "min_version")) {
        target.setMinVersion(*version);
    }
    if (auto const version = readText(object, "max_version"); version && isRequirement) {
        target.setMaxVersion(*version);
    }
    (isRequirement ? m_info.requirements : m_info.dependencies).push_back({*upid, target});
}

bool UDM2Parser::reject(char const* reason) const
{
    log(reason, eLogError);
    return false;
}

} // namespace

std::optional<UpdateInfo2> readUM2Protocol(JSON::Object const& artifact, FileSetFilter const& fileSetFilter)
{
    return UDM2Parser(artifact, fileSetFilter).read();
}

} // namespace QV::FY3
