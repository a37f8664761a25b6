#include "platform/PreferenceDomain.h"

#include "platform/Root.h"
#include "platform/SystemLog.h"
#include "platform/detail/PropertyDocument.h"
#include "platform/files/Files.h"
#include "platform/files/RegularFile.h"
#include "platform/files/Trust.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

namespace qv::platform {

namespace {

using detail::PropertyDocument;

constexpr auto tooLarge = "it is larger than a preference file may be";

bool namesDomain(std::string_view name)
{
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool mayAccess(boost::filesystem::path const& file, int access)
{
    return ::access(file.c_str(), access) == 0;
}

/// A link in a domain's place could name another user's file, which a write would copy into the folder.
bool isRegularFile(boost::filesystem::path const& file)
{
    struct stat status = {};
    return ::lstat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string describe(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

/// A domain file as it was read, with the permission bits that a rewrite keeps.
struct DomainFile
{
    std::string text;
    unsigned mode = readableByAll;
};

/// Whether a domain file was there, and why it could not be read if it could not.
struct DomainFileRead
{
    std::optional<DomainFile> file;
    std::string refusal;
};

/// Reads a domain's file only as a regular file of its own, never through a link, and never past the size that a
/// reader takes, which is measured before a byte is read.
DomainFileRead readDomainFile(boost::filesystem::path const& path)
{
    auto read = readFileWithin(path, maximumPropertyListSize, Writers::Anyone, Links::Refused);
    if (!read.contents) {
        return {.refusal = read.tooLarge ? std::string(tooLarge) : std::move(read.refusal)};
    }
    // Whoever else could write the file could have chosen what it says, and could go on doing so after a rewrite.
    constexpr auto notKept = static_cast<unsigned>(S_ISUID | S_ISGID | S_IWGRP | S_IWOTH);
    return {.file = DomainFile{std::move(*read.contents), read.mode & ~notKept}};
}

/// Why a domain's file with `status` may not be trusted with settings that say where anything is sent; empty when it
/// may. Nobody but its owner may write it, as a rewrite leaves it.
std::string distrustOfDomainFile(struct stat const& status)
{
    auto const trust = trustOf(ownershipOf(status));
    if (trust == Trust::Link) {
        return std::string(distrustOf(trust));
    }
    if (!S_ISREG(status.st_mode)) {
        return "it is not a regular file";
    }
    if (static_cast<std::uint64_t>(status.st_size) > maximumPropertyListSize) {
        return tooLarge;
    }
    return std::string(distrustAsOursAlone(trust));
}

void logUnchanged(PreferenceDomain const& domain, std::string_view reason)
{
    writeSystemLog(LogPriority::Error, "Left " + domain.file().string() + " unchanged: " + std::string(reason));
}

/// The file as it was when an edit began, and the document that the edit starts from.
struct Stored
{
    std::optional<DomainFile> file;
    PropertyDocument document;
};

/// An empty document for a file that is missing or empty, and nothing for one that cannot be read, since replacing it
/// would drop whatever other writers put there.
std::optional<Stored> readForEditing(PreferenceDomain const& domain)
{
    auto read = readDomainFile(domain.file());
    if (!read.refusal.empty()) {
        logUnchanged(domain, read.refusal);
        return std::nullopt;
    }
    if (!read.file) {
        return Stored{};
    }
    auto document =
        read.file->text.empty() ? std::optional(PropertyDocument()) : PropertyDocument::parse(read.file->text);
    if (!document) {
        logUnchanged(domain, "it holds no property list that can be read");
        return std::nullopt;
    }
    return Stored{std::move(read.file), std::move(*document)};
}

/// The file as it was when an edit began, and its text after the edit.
struct Edited
{
    std::optional<DomainFile> file;
    std::string text;
};

/// Runs `edit`, which says whether the document is fit to be stored, on what the file holds. Call it under the lock.
std::optional<Edited> editedText(PreferenceDomain const& domain, std::function<bool(PropertyDocument&)> const& edit)
{
    auto stored = readForEditing(domain);
    if (!stored || !edit(stored->document)) {
        return std::nullopt;
    }
    auto text = stored->document.toXml();
    if (!text) {
        logUnchanged(domain, "the outcome would be more than a reader takes");
        return std::nullopt;
    }
    return Edited{std::move(stored->file), std::move(*text)};
}

/// Runs `edit` between reading and replacing the file.
bool editDocument(PreferenceDomain const& domain, std::function<bool(PropertyDocument&)> const& edit)
{
    auto const lock = domain.lock();
    if (!lock) {
        return false;
    }
    auto const edited = editedText(domain, edit);
    if (!edited) {
        return false;
    }
    if (edited->file && edited->text == edited->file->text) {
        return true;
    }
    // Replacing needs only the folder's permission, and would get round that of a read-only file.
    if (!edited->file) {
        return replaceFile(domain.file(), edited->text);
    }
    return domain.isWritable() && replaceFile(domain.file(), edited->text, edited->file->mode);
}

/// Lets `edit` change the values that a `PropertyMap` holds. The entries of other types are not among them, so they
/// stay as they are unless `edit` sets their keys.
bool editValues(PropertyDocument& document, std::function<void(PropertyMap&)> const& edit)
{
    auto const before = document.values();
    auto after = before;
    edit(after);
    for (auto const& entry : before) {
        if (!after.contains(entry.first)) {
            document.remove(entry.first);
        }
    }
    return std::ranges::all_of(after, [&](auto const& entry) { return document.set(entry.first, entry.second); });
}

} // namespace

PreferenceDomain::PreferenceDomain(std::string_view name, PreferenceScope scope)
{
    if (namesDomain(name)) {
        auto const folder =
            scope == PreferenceScope::User ? StandardFolder::UserPreferences : StandardFolder::Preferences;
        m_file = standardFolder(folder) / std::string(name).append(".plist");
    }
}

PreferenceDomain PreferenceDomain::inFile(boost::filesystem::path file)
{
    PreferenceDomain domain;
    domain.m_file = std::move(file);
    return domain;
}

bool PreferenceDomain::exists() const
{
    return isRegularFile(m_file) && mayAccess(m_file, R_OK);
}

bool PreferenceDomain::isWritable() const
{
    return isRegularFile(m_file) && mayAccess(m_file, R_OK | W_OK) && mayAccess(m_file.parent_path(), W_OK);
}

std::string PreferenceDomain::distrust() const
{
    struct stat status = {};
    if (::lstat(m_file.c_str(), &status) != 0) {
        return errno == ENOENT ? std::string() : describe(errno);
    }
    return distrustOfDomainFile(status);
}

std::string PreferenceDomain::distrust(int descriptor) const
{
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0) {
        return describe(errno);
    }
    if (auto distrust = distrustOfDomainFile(status); !distrust.empty()) {
        return distrust;
    }
    // Opened by the name, which may have led through a link: what that leads to is not the domain's own file.
    struct stat named = {};
    if (::lstat(m_file.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) {
        return std::string(distrustOf(Trust::Link));
    }
    return {};
}

bool PreferenceDomain::create() const
{
    return exists() || editDocument(*this, [](PropertyDocument&) { return true; });
}

bool PreferenceDomain::erase() const
{
    auto const held = lock();
    return held && (::unlink(m_file.c_str()) == 0 || errno == ENOENT);
}

PropertyMap PreferenceDomain::values() const
{
    auto const read = readDomainFile(m_file);
    if (!read.refusal.empty()) {
        writeSystemLog(LogPriority::Warning, "Read " + m_file.string() + " as empty: " + read.refusal);
    }
    return read.file ? parsePropertyList(read.file->text).value_or(PropertyMap()) : PropertyMap();
}

StringList PreferenceDomain::keys() const
{
    StringList keys;
    for (auto const& entry : values()) {
        keys.push_back(entry.first);
    }
    return keys;
}

std::optional<PropertyValue> PreferenceDomain::value(std::string_view key) const
{
    auto all = values();
    auto const entry = all.find(key);
    return entry == all.end() ? std::nullopt : std::optional(std::move(entry->second));
}

bool PreferenceDomain::setValue(std::string_view key, PropertyValue const& value) const
{
    return editDocument(*this, [&](PropertyDocument& document) { return document.set(std::string(key), value); });
}

bool PreferenceDomain::remove(std::string_view key) const
{
    if (!m_file.empty() && !mayAccess(m_file, F_OK) && errno == ENOENT) {
        return true;
    }
    return editDocument(*this, [&](PropertyDocument& document) {
        document.remove(std::string(key));
        return true;
    });
}

bool PreferenceDomain::update(std::function<void(PropertyMap&)> const& edit) const
{
    return editDocument(*this, [&](PropertyDocument& document) { return editValues(document, edit); });
}

std::optional<std::string> PreferenceDomain::updatedText(std::function<void(PropertyMap&)> const& edit) const
{
    auto edited = editedText(*this, [&](PropertyDocument& document) { return editValues(document, edit); });
    return edited ? std::optional(std::move(edited->text)) : std::nullopt;
}

FileDescriptor PreferenceDomain::lock() const
{
    // The file itself is replaced by every write, so a lock on it would not last.
    return m_file.empty() ? FileDescriptor() : lockFolder(m_file.parent_path());
}

} // namespace qv::platform
