/*
 * Fills the product database from XML, either from the files of a folder or from the info block
 * inside a container file. Both paths parse through loadAsWritten and end in readProductInfosImpl,
 * which checks the document, takes records from m_pool and hands them to addProductInfo. The
 * folder path compares modification times with m_fileTimes, so an unchanged file is not parsed
 * again in update mode. m_hintFileRead, set while a folder is scanned, helps decide whether the
 * shared folder is read after the client folder.
 */
#include "productdb/database/info/ProductInfoDB.h"

#include "libs/qvlibs/gp/files/FileManager.h"
#include "libs/qvlibs/gp/files/FileSearch.h"
#include "libs/qvlibs/gp/storage/FileContainerStorage.h"
#include "libs/qvlibs/gp/text/StringUtil.h"
#include "platform/files/RegularFile.h"
#include "productdb/common/EngineVersion.h"
#include "productdb/common/ProductInformationFile.h"
#include "productdb/database/conditions/XMLValues.h"

#include <pugixml.hpp>

#include <utility>

namespace QV::FY3 {
namespace {

GP::FileType xmlFileType()
{
    return GP::FileTypeManager::getStdType(GP::eFileTypeXML);
}

bool isHintFile(GP::FileName const& file)
{
    auto const name = file.getName(GP::FileName::eWithExtension);
    return name == "ProductHints.xml" || name == "Portavo.xml";
}

ProductInfo::tFileTime modificationTime(GP::FileName const& file)
{
    GP::FileAttributes attributes;
    return GP::FileManager::getFileAttributes(file, attributes) ? attributes.modificationTime : std::nullopt;
}

/// Gives every text and attribute value the form in which the writer will write it.
class TextsAsWritten final : public pugi::xml_tree_walker
{
public:
    bool for_each(pugi::xml_node& node) override
    {
        for (auto attribute : node.attributes()) {
            keepAsWritten(attribute);
        }
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            keepAsWritten(node);
        }
        // Returning false would end the traversal here and leave the later nodes unconverted.
        return true;
    }

private:
    // Works on nodes and attributes alike, since pugixml gives both value() and set_value(). The
    // value is replaced only if toXmlText changed it.
    static void keepAsWritten(auto& holder)
    {
        if (auto const written = GP::StringUtil::toXmlText(holder.value()); written != holder.value()) {
            holder.set_value(written.c_str());
        }
    }
};

/// The writer leaves out of a text what XML cannot hold, so two products whose names differ only there would meet
/// under one registry key when a written file is read again, and one of them would be lost. Read as it will be
/// written, such a product meets the other at once, under the rules for two infos with one key.
bool loadAsWritten(pugi::xml_document& document, void const* bytes, std::size_t size)
{
    // load_buffer copies the bytes, so the document stays usable after the caller's buffer is
    // gone.
    if (!document.load_buffer(bytes, size)) {
        return false;
    }
    TextsAsWritten texts;
    document.traverse(texts);
    return true;
}

} // namespace

bool ProductInfoDB::loadProductInfoDB(GP::FileName const& database)
{
    logFormatted(eLogStep, "ProductInfoDB::loadProductInfoDB {}", database.getFull());
    // The shared folder is skipped only when the client folder gave at least one readable file and
    // a hint file has been read. With nothing but Piano.xml in the client folder the scan
    // succeeds, but m_hintFileRead is still false, so the shared folder is read too. The outcome
    // of that second scan does not affect the return value.
    if (!(loadProductInfosFromLocation(eFYLocationClientDir) && m_hintFileRead)) {
        loadProductInfosFromLocation(eFYLocationSharedDir);
    }
    return true;
}

bool ProductInfoDB::loadProductInfosFromLocation(eFYLocation location)
{
    GP::FileName folder;
    return m_locations.getFYFileLocation(location, folder) && loadProductInfosFromDirectory(folder, eReadModeUpdate);
}

bool ProductInfoDB::loadProductInfosFromDirectory(GP::FileName const& folder, eReadMode mode)
{
    logFormatted(eLogStep, "ProductInfoDB::loadProductInfosFromDirectory: {}", folder.getFull());
    if (!GP::FileManager::existsDir(folder)) {
        return false;
    }

    bool anyRead = false;
    GP::FileSearch search(xmlFileType(), folder);
    for (GP::FileName file; search.findNext(file);) {
        if (readProductInfo(file, mode)) {
            anyRead = true;
            m_hintFileRead = m_hintFileRead || isHintFile(file);
        }
    }
    return anyRead;
}

bool ProductInfoDB::readProductInfo(GP::FileName const& file, eReadMode mode)
{
    logFormatted(eLogStep, "ProductInfoDB::readProductInfo - File: {}", file.getFull());
    // The check stands first because it also records the current time. With the operands swapped,
    // any other mode would skip it and leave m_fileTimes out of date for the next update.
    if (checkProductInfoFileKnown(file) && mode == eReadModeUpdate) {
        log("Update mode - info file already known", eLogEvent);
        return true;
    }
    if (parseProductInfoFile(file)) {
        return true;
    }

    // Otherwise the next update would find the file unchanged and count it as read.
    m_fileTimes.erase(file.getFull());
    return false;
}

bool ProductInfoDB::checkProductInfoFileKnown(GP::FileName const& file)
{
    auto const [entry, isNew] = m_fileTimes.try_emplace(file.getFull());
    if (isNew) {
        log("Product info file unknown", eLogDetail);
    }

    auto const time = modificationTime(file);
    // std::exchange stores the new time and returns the old one, so one step both compares and
    // updates. A new entry holds no time and therefore differs from a file whose time can be read.
    bool const unchanged = std::exchange(entry->second, time) == time;
    log(unchanged ? "Known info file w/ unchanged timestamp" : "Updating file info", eLogDetail);
    return unchanged;
}

bool ProductInfoDB::parseProductInfoFile(GP::FileName const& file)
{
    if (!file.hasExtension(GP::FileTypeManager::getDefaultExtension(xmlFileType()))) {
        log("not a valid product info file!", eLogError);
        return false;
    }

    auto const read = qv::platform::readFileWithin(file.getFilesystemPath(), kMaximumProductInformationFileSize);
    if (!read.refusal.empty()) {
        logFormatted(eLogError, "Product info file {} not read: {}", file.getFilesystemPath().string(), read.refusal);
    }
    pugi::xml_document document;
    return read.contents && loadAsWritten(document, read.contents->data(), read.contents->size())
           && readProductInfosImpl(document, {.fileTime = modificationTime(file)});
}

// The version is set once the container opens and its block parses, even if the products are then
// refused. The record pointer is written only when a product node has been accepted, so the caller
// has to initialise it to tell the cases apart.
bool ProductInfoDB::readProductInfoMonolith(GP::FileName const& file, ProductInfo const** record,
                                            qv::commons::VersionNumber& version, bool writeInfoFile)
{
    pugi::xml_document document;
    return tryOpenInfoMonolith(file, document, version)
           && readProductInfosImpl(document, {.fileTime = modificationTime(file),
                                              .isContainer = true,
                                              .writeInfoFile = writeInfoFile,
                                              .record = record});
}

bool ProductInfoDB::tryOpenInfoMonolith(GP::FileName const& file, pugi::xml_document& document,
                                        qv::commons::VersionNumber& version) const
{
    GP::FileContainerStorage container;
    if (!container.open(file, GP::eAccessRead)) {
        log("could not open monolith file!", eLogError);
        return false;
    }

    std::vector<std::uint8_t> block;
    if (!container.getReservedData(block)) {
        log("could not read info part of monolith file!", eLogError);
        return false;
    }

    // The parser stops at the zero bytes that pad the block.
    if (!loadAsWritten(document, block.data(), block.size())) {
        log("error parsing info part of monolith file!", eLogError);
        return false;
    }

    version = parseVersion(container.getProductVersion());
    // A missing version is only a warning: the caller gets a null version together with true.
    if (isNull(version)) {
        log("no valid version info in monolith file!", eLogWarning);
    }
    return true;
}

// A plain file may hold many products, and a node that cannot be read is skipped. A container
// yields at most one, which must be of content type; infeasible or unreadable nodes before it do
// not count.
bool ProductInfoDB::readProductInfosImpl(pugi::xml_document const& document, tSource const& source)
{
    if (!checkProductInfosValid(document)) {
        return false;
    }

    bool found = false;
    for (auto const& node : document.first_child().children(s_productNode)) {
        if (!checkProductInfoFeasible(node)) {
            continue;
        }
        if (source.isContainer && found) {
            log("More than one valid product info node in monolith file!", eLogError);
            break;
        }

        auto* record = readProductInfoImpl(node);
        if (!record) {
            continue;
        }
        if (source.isContainer && record->getType() != PA::eProductTypeContent) {
            m_pool.releaseObject(record);
            return false;
        }

        found = true;
        record->setFileTime(source.fileTime);
        bool const stored = addProductInfo(record, source.writeInfoFile);
        // A caller that asked for the record gets it whether or not the database stored it, so it
        // must not go back to the pool here. Without such a caller, a record that was not stored
        // is released.
        if (source.record) {
            *source.record = record;
        } else if (!stored) {
            m_pool.releaseObject(record);
        }
    }
    // True means the document was valid, not that a product was taken. A file whose nodes are all
    // infeasible thus counts as read, and its time stays in m_fileTimes.
    return true;
}

bool ProductInfoDB::checkProductInfosValid(pugi::xml_document const& document) const
{
    // pugixml's default options keep neither the declaration nor comments in the tree, so the
    // first child is the root element.
    auto const root = document.first_child();
    if (!root) {
        return false;
    }

    if (std::string_view(root.name()) == s_rootNode) {
        logFormatted(eLogTrace, "Product hint file version:{}", root.attribute("version").as_string("not set"));
        logFormatted(eLogTrace, "Product hint spec version:{}", root.attribute("spec").as_string("not set"));
        if (root.child(s_productNode)) {
            return true;
        }
    }
    log("invalid product hints file!", eLogError);
    return false;
}

// Both bounds are inclusive and optional: an engine at exactly minFYVersion or maxFYVersion
// passes, and a missing attribute sets no limit.
bool ProductInfoDB::checkProductInfoFeasible(pugi::xml_node const& node) const
{
    if (auto const minimum = node.attribute("minFYVersion");
        minimum && kEngineVersion < parseVersion(minimum.value())) {
        log("Engine version smaller than minimum required for hint!", eLogEvent);
        return false;
    }
    if (auto const maximum = node.attribute("maxFYVersion");
        maximum && kEngineVersion > parseVersion(maximum.value())) {
        log("Engine version greater than maximum allowed for hint!", eLogEvent);
        return false;
    }
    return true;
}

// Takes a record from the pool and passes it to the caller, or returns it to the pool and yields
// null. The checksum can be verified only after the node has been read, as it comes from there.
ProductInfo* ProductInfoDB::readProductInfoImpl(pugi::xml_node const& node)
{
    auto* const record = m_pool.getObject();
    if (!(*record << node)) {
        log("Could not read product info data", eLogError);
    } else if (!record->verifyChecksum()) {
        logFormatted(eLogError, "Invalid checksum ({} - UPID: {})", record->getName(), toString(record->getUPID()));
    } else {
        return record;
    }

    m_pool.releaseObject(record);
    return nullptr;
}

} // namespace QV::FY3
