#pragma once

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/files/FileTypeManager.h"

#include <string>
#include <vector>

namespace QV::GP {

/// Walks a folder in the order of the names, each sub-folder's content directly after the sub-folder itself. Names that
/// begin with "." are passed over, and links to folders are listed but not entered. For one thread at a time.
class FileSearch final
{
public:
    enum eOption : unsigned
    {
        eThisFolderOnly = 0,
        eRecursive = 1,
    };

    /// The type Unknown matches every file and folder, Directory only folders, any other the files with its extension.
    FileSearch(FileType const& type, FileName const& folder, unsigned options = eThisFolderOnly);

    /// False when the search is exhausted. The depth of the folder's own items is 0.
    [[nodiscard]] bool findNext(FileName& item, unsigned* depth = nullptr);

private:
    struct tItem
    {
        std::string name;
        FileName file;
        unsigned depth = 0;
        bool isLink = false;
    };

    void enter(FileName const& folder, unsigned depth);
    [[nodiscard]] bool matches(FileName const& item) const;

    FileType m_type;
    bool m_recursive;
    std::vector<tItem> m_pending; ///< The next item is the last.
};

} // namespace QV::GP
