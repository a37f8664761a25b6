#pragma once

#include "libs/commons/UPID.h"
#include "productdb/database/rules/ProductRelevance.h"
#include "productdb/database/rules/VersionedMap.h"

#include <string>

namespace QV::FY3 {

/// The content that comes with some versions of a host application.
struct FactoryLibraryItem
{
    enum eMode
    {
        /// `directory` lies below the application's content folder.
        eModeSubdirectory = 0,
        /// `directory` names the preference value that holds the folder.
        eModeRegistry = 1,
    };

    /// Reads the long form, which has child elements. False without a name, and for the registry mode without a
    /// directory.
    bool operator<<(pugi::xml_node const& node);

    /// Writes the content of the current element, in the form in which the item was read.
    void operator>>(QV::XML::OutArchive& archive) const;

    VersionSpecifier window;
    /// Random unless the file gives one.
    qv::commons::UPID upid = qv::commons::randomUPID();
    std::string name;
    std::string directory;
    eMode mode = eModeSubdirectory;
    ProductRelevance relevance;
    bool longForm = false;
};

/// The factory library of each version of a host application. A value.
class FactoryLibrary
{
public:
    static constexpr char nodeName[] = "FactoryLibrary";

    /// An item without a name when the version has no library.
    [[nodiscard]] FactoryLibraryItem const& getFactoryLibraryItem(qv::commons::VersionNumber const& version) const;

    /// Adds one element's item, replacing that of an equal window.
    bool operator<<(pugi::xml_node const& node);
    void operator>>(QV::XML::OutArchive& archive) const;

private:
    VersionedMap<FactoryLibraryItem> m_items;
};

/// Base of a record that can have a factory library.
class SupportsFactoryLibrary
{
public:
    [[nodiscard]] FactoryLibrary const& getFactoryLibrary() const { return m_factoryLibrary; }

protected:
    FactoryLibrary m_factoryLibrary;
};

} // namespace QV::FY3
