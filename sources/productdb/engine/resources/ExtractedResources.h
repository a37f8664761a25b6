#pragma once

#include "libs/qvlibs/gp/files/FileName.h"

#include <string>

namespace QV::FY3 {

/// The resources of a container file, unpacked into a fresh private folder that lasts as long as this object.
/// Nothing in the container decides where that folder is, or reaches outside it.
class ExtractedResources
{
public:
    /// A container that cannot be opened counts as one without resources.
    ExtractedResources(GP::FileName const& container, GP::FileName const& workingFolder);
    ExtractedResources(ExtractedResources const&) = delete;
    ExtractedResources& operator=(ExtractedResources const&) = delete;
    ~ExtractedResources();

    /// Laid out like a product's folder. Empty when nothing needed extracting.
    [[nodiscard]] GP::FileName const& folder() const { return m_folder; }

    [[nodiscard]] std::size_t matchedCount() const { return m_matchedCount; }
    [[nodiscard]] std::size_t extractedCount() const { return m_extractedCount; }

private:
    [[nodiscard]] bool extract(GP::FileName item, std::string const& entryName) const;

    GP::FileName m_folder;
    std::size_t m_matchedCount = 0;
    std::size_t m_extractedCount = 0;
};

} // namespace QV::FY3
