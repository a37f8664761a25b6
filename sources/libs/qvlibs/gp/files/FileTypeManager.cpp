#include "libs/qvlibs/gp/files/FileTypeManager.h"

#include <algorithm>
#include <array>

namespace QV::GP {
namespace {

constexpr std::array collStdTypes{
    FileType{eFileTypeDirectory, ""},
    FileType{eFileTypeExecutable, "app"},
    FileType{eFileTypeXML, "xml"},
};

} // namespace

FileType FileTypeManager::getStdType(eStdFileType id)
{
    auto const found = std::ranges::find(collStdTypes, id, &FileType::id);
    return found != collStdTypes.end() ? *found : FileType{};
}

std::string FileTypeManager::getDefaultExtension(FileType const& type)
{
    return std::string(type.defaultExtension);
}

} // namespace QV::GP
