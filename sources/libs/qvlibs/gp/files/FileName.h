#pragma once

#include "libs/qvlibs/gp/files/DirPartIterator.h"
#include "libs/qvlibs/gp/files/FileTypeManager.h"

#include <boost/filesystem/path.hpp>

#include <string>
#include <string_view>

namespace QV::GP {

/// Ends the volume and every folder level of a colon path.
inline constexpr char kStrDirSeparator[] = ":";

/// A path in colon notation (see `HfsPath.h`), as a value: "System:Users:Shared:Drums.qvcnt<.PAResources|icon.png".
///
/// Its parts are the volume ("System:"), the folder levels ("Users:Shared:"), the name, the extension (from the last
/// dot) and, for an item inside a container file, the sub-path: "<" and the entry's name.
///
/// Wherever a path text is taken, two more forms are understood, because preferences hold them: "/:" followed by a
/// colon path, and a POSIX path that begins with "/" and may have ":" appended.
class FileName
{
public:
    enum eKind
    {
        eKindNone = 0,
        eKindFile = 1,
        eKindFolder = 2, ///< A volume's root is a folder like any other.
    };

    enum eVolumeMode
    {
        eWithoutVolume = 0,
        eWithVolume = 1,
    };

    enum eExtensionMode
    {
        eWithoutExtension = 0,
        eWithExtension = 1,
    };

    FileName() = default;

    /// As `setFull`.
    explicit FileName(std::string const& fullPath);
    explicit FileName(char const* fullPath);

    /// From a POSIX path; the result never has a sub-path.
    explicit FileName(boost::filesystem::path const& posixPath);

    /// The colon form of a POSIX path; see `qv::filesystem::posix_to_hfs_path`.
    [[nodiscard]] static std::string POSIX2HFSPath(std::string const& posixPath);

    /// Replaces every part. A text that ends in ":" or names an existing folder gives a folder, any other a file.
    void setFull(std::string_view fullPath);

    /// Takes the whole text as folder levels, with or without a final ":", and keeps name and extension.
    void setPath(std::string_view path, eVolumeMode mode = eWithVolume);

    /// Makes this a file in the same folder and drops the sub-path. Without extension, the text keeps all its dots and
    /// the present extension stays.
    void setName(std::string_view name, eExtensionMode mode = eWithExtension);

    /// Takes the extension without its dot; an empty one removes it.
    void setExtension(std::string_view extension);

    /// Takes "<" followed by the entry's name, or the empty text for none.
    void setSubPath(std::string_view subPath);

    /// See `asWritten`.
    void setType(FileType const& type);

    void reset();
    void clear();

    /// The text form. A folder's always ends in ":".
    [[nodiscard]] std::string getFull() const;

    /// The volume with its ":"; empty when there is none.
    [[nodiscard]] std::string const& getVolume() const { return m_volume; }

    /// The text of the folder itself, or of the folder that holds the file.
    [[nodiscard]] std::string getPath(eVolumeMode mode = eWithVolume) const;

    [[nodiscard]] std::string getName(eExtensionMode mode) const;

    /// The extension with its leading dot; empty when there is none.
    [[nodiscard]] std::string const& getExtension() const { return m_extension; }

    /// Whether the extension is the given one (without its dot), ignoring letter case.
    [[nodiscard]] bool hasExtension(std::string_view extension) const;

    [[nodiscard]] std::string const& getSubPath() const { return m_subPath; }
    [[nodiscard]] bool hasSubPath() const { return !m_subPath.empty(); }

    [[nodiscard]] FileType const& getType() const { return m_type; }
    [[nodiscard]] eKind getKind() const { return m_kind; }
    [[nodiscard]] bool isFile() const { return m_kind == eKindFile; }
    [[nodiscard]] bool isFolder() const { return m_kind == eKindFolder; }
    [[nodiscard]] bool empty() const;

    /// False without a volume, and when a level or the name is "." or ".." or holds a NUL. Every file operation on
    /// such a name fails.
    [[nodiscard]] bool isValid() const;

    /// The folder that holds this file or folder; false, with `parent` untouched, when there is none.
    bool getParent(FileName& parent) const;

    /// Stands on the outermost folder level, and is good until this name changes.
    [[nodiscard]] DirPartIterator firstDirPart() const { return DirPartIterator(m_levels); }

    /// The last folder level, without ":": a folder's own name.
    [[nodiscard]] std::string lastDirPart() const;

    /// The name that a file gets when it is written: one without an extension takes its type's.
    [[nodiscard]] FileName asWritten() const;

    /// The POSIX path, without a trailing "/" and without the sub-path; empty for a name that is empty or not valid.
    /// File names are UTF-8 in both representations.
    [[nodiscard]] std::string getPosixPath(bool fileSystemRepresentation = true) const;

    /// As `getPosixPath`, with links resolved on request as far as the path exists.
    [[nodiscard]] std::string getSystemPath(bool resolve, bool fileSystemRepresentation) const;

    /// The POSIX path with links resolved.
    [[nodiscard]] boost::filesystem::path getFilesystemPath() const;

    /// Compares the text forms.
    bool operator==(FileName const& other) const;

private:
    void setLocation(std::string_view colonPath);
    void setLevels(std::string_view levels);
    void becomeFolderIfOneExists();

    std::string m_volume;
    std::string m_levels;
    std::string m_name;
    std::string m_extension;
    std::string m_subPath;
    eKind m_kind = eKindNone;
    FileType m_type;
};

} // namespace QV::GP
