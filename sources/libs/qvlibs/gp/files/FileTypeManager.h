#pragma once

#include <string>
#include <string_view>

namespace QV::GP {

enum eStdFileType
{
    eFileTypeUnknown = 0,
    eFileTypeDirectory = 1,
    eFileTypeExecutable = 2,
    eFileTypeXML = 15,
};

/// Describes one kind of file. A default-constructed descriptor is the type Unknown.
struct FileType
{
    eStdFileType id = eFileTypeUnknown;
    std::string_view defaultExtension;

    bool operator==(FileType const&) const = default;
};

/// The registry of standard file types. Safe to call from any thread.
class FileTypeManager final
{
public:
    FileTypeManager() = delete;

    [[nodiscard]] static FileType getStdType(eStdFileType id);

    /// The extension without its dot; empty for a type that has none.
    [[nodiscard]] static std::string getDefaultExtension(FileType const& type);
};

} // namespace QV::GP
