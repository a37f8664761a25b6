#include "libs/qvlibs/gp/files/FileName.h"

#include "libs/filesystem/HfsPath.h"
#include "libs/qvlibs/gp/storage/FileContainer.h"
#include "libs/qvlibs/gp/text/StringUtil.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace QV::GP {
namespace {

constexpr char kSeparator = kStrDirSeparator[0];
constexpr auto npos = std::string_view::npos;

bool equalIgnoringCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size() && StringUtil::countMatchingCharacters(left, right, 0, true) == left.size();
}

/// Brings the forms that preferences hold into the colon form. Their readers append ":" to whatever they find.
std::string toColonForm(std::string_view text)
{
    constexpr std::string_view rootPrefix = "/:";
    if (!text.starts_with('/')) {
        return std::string(text);
    }
    if (text.starts_with(rootPrefix) && qv::filesystem::is_hfs_path(text.substr(rootPrefix.size()))) {
        return std::string(text.substr(rootPrefix.size()));
    }
    auto const posixPath = text.substr(0, text.find_last_not_of(kSeparator) + 1);
    auto colonPath = qv::filesystem::posix_to_hfs_path(posixPath);
    if (posixPath.size() < text.size()) {
        colonPath += kSeparator;
    }
    return colonPath;
}

/// Splits after the last ":". Without one, `npos + 1` is 0 and everything is the name.
std::pair<std::string_view, std::string_view> splitOffName(std::string_view colonPath)
{
    auto const nameStart = colonPath.rfind(kSeparator) + 1;
    return {colonPath.substr(0, nameStart), colonPath.substr(nameStart)};
}

/// Only a mark directly after the container extension starts a sub-path, so ordinary names may contain one.
std::size_t findSubPath(std::string_view colonPath)
{
    auto const marker = '.' + std::string(FileContainer::kExtension) + FileContainer::kSubPathMark;
    for (auto start = splitOffName(colonPath).first.size(); start + marker.size() <= colonPath.size(); ++start) {
        if (equalIgnoringCase(colonPath.substr(start, marker.size()), marker)) {
            return start + marker.size() - 1;
        }
    }
    return npos;
}

/// A ":" would start a new level; "/" is how the colon form spells that character.
std::string toSingleLevel(std::string_view text)
{
    std::string level(text);
    std::ranges::replace(level, kSeparator, '/');
    return level;
}

} // namespace

FileName::FileName(std::string const& fullPath)
{
    setFull(fullPath);
}

FileName::FileName(char const* fullPath)
{
    setFull(fullPath);
}

FileName::FileName(boost::filesystem::path const& posixPath)
{
    setLocation(POSIX2HFSPath(posixPath.string()));
    becomeFolderIfOneExists();
}

std::string FileName::POSIX2HFSPath(std::string const& posixPath)
{
    return qv::filesystem::posix_to_hfs_path(posixPath);
}

void FileName::setFull(std::string_view fullPath)
{
    auto const colonPath = toColonForm(fullPath);
    auto const subPathStart = findSubPath(colonPath);
    reset();
    setLocation(std::string_view(colonPath).substr(0, subPathStart));
    if (subPathStart != npos) {
        m_subPath = colonPath.substr(subPathStart);
    } else {
        becomeFolderIfOneExists();
    }
}

void FileName::setPath(std::string_view path, eVolumeMode mode)
{
    if (mode == eWithoutVolume) {
        setLevels(path);
    } else {
        auto const colonPath = toColonForm(path) + kSeparator;
        auto const volumeEnd = colonPath.find(kSeparator);
        m_volume = volumeEnd > 0 ? colonPath.substr(0, volumeEnd + 1) : std::string();
        setLevels(std::string_view(colonPath).substr(volumeEnd));
    }
    if (m_kind == eKindNone && !empty()) {
        m_kind = eKindFolder;
    }
}

void FileName::setName(std::string_view name, eExtensionMode mode)
{
    auto level = toSingleLevel(name);
    if (mode == eWithExtension) {
        auto const dot = std::min(level.rfind('.'), level.size());
        m_extension = level.substr(dot);
        level.erase(dot);
    }
    m_name = std::move(level);
    m_subPath.clear();
    m_kind = eKindFile;
}

void FileName::setExtension(std::string_view extension)
{
    m_extension = extension.empty() ? std::string() : '.' + toSingleLevel(extension);
}

void FileName::setSubPath(std::string_view subPath)
{
    m_subPath = subPath;
}

void FileName::setType(FileType const& type)
{
    m_type = type;
}

void FileName::reset()
{
    *this = FileName();
}

void FileName::clear()
{
    reset();
}

std::string FileName::getFull() const
{
    return getPath() + getName(eWithExtension) + m_subPath;
}

std::string FileName::getPath(eVolumeMode mode) const
{
    return mode == eWithVolume ? m_volume + m_levels : m_levels;
}

std::string FileName::getName(eExtensionMode mode) const
{
    return mode == eWithExtension ? m_name + m_extension : m_name;
}

bool FileName::hasExtension(std::string_view extension) const
{
    return !m_extension.empty() && equalIgnoringCase(std::string_view(m_extension).substr(1), extension);
}

bool FileName::empty() const
{
    return m_volume.empty() && m_levels.empty() && m_name.empty() && m_extension.empty() && m_subPath.empty();
}

bool FileName::isValid() const
{
    return !getPosixPath().empty();
}

bool FileName::getParent(FileName& parent) const
{
    bool const hasName = !m_name.empty() || !m_extension.empty();
    if (m_volume.empty() || (!hasName && m_levels.empty())) {
        return false;
    }
    FileName folder;
    folder.m_volume = m_volume;
    folder.m_levels = hasName ? m_levels : m_levels.substr(0, m_levels.size() - lastDirPart().size() - 1);
    folder.m_kind = eKindFolder;
    parent = std::move(folder);
    return true;
}

std::string FileName::lastDirPart() const
{
    std::string_view last;
    for (auto level = firstDirPart(); level != std::default_sentinel; ++level) {
        last = *level;
    }
    return std::string(last);
}

FileName FileName::asWritten() const
{
    auto written = *this;
    if (isFile() && m_extension.empty()) {
        written.setExtension(m_type.defaultExtension);
    }
    return written;
}

std::string FileName::getPosixPath(bool /*fileSystemRepresentation*/) const
{
    if (m_volume.empty()) {
        return {};
    }
    auto path = qv::filesystem::hfs_to_posix_path(getPath() + getName(eWithExtension));
    if (path.size() > 1 && path.ends_with('/')) {
        path.pop_back();
    }
    return path;
}

std::string FileName::getSystemPath(bool resolve, bool fileSystemRepresentation) const
{
    auto path = getPosixPath(fileSystemRepresentation);
    if (!resolve || path.empty()) {
        return path;
    }
    std::error_code error;
    auto const resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path : resolved.string();
}

boost::filesystem::path FileName::getFilesystemPath() const
{
    return getSystemPath(true, true);
}

bool FileName::operator==(FileName const& other) const
{
    return getFull() == other.getFull();
}

void FileName::setLocation(std::string_view colonPath)
{
    auto const [folder, name] = splitOffName(colonPath);
    setPath(folder);
    if (!name.empty()) {
        setName(name);
    }
}

void FileName::setLevels(std::string_view levels)
{
    std::string normalised;
    for (char const character : std::string(levels) + kSeparator) {
        bool const endsEmptyLevel = character == kSeparator && (normalised.empty() || normalised.back() == kSeparator);
        if (!endsEmptyLevel) {
            normalised += character;
        }
    }
    m_levels = std::move(normalised);
}

void FileName::becomeFolderIfOneExists()
{
    std::error_code error;
    if (isFile() && std::filesystem::is_directory(getPosixPath(), error)) {
        m_levels += getName(eWithExtension) + kSeparator;
        m_name.clear();
        m_extension.clear();
        m_kind = eKindFolder;
    }
}

} // namespace QV::GP
