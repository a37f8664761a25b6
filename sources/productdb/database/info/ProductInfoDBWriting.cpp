/*
 * Turns one product record, or all stored ones, into an XML document and writes it as a plain file
 * or into the reserved block of a container. createProductInfoFile goes through
 * writeProductInfoFile, which has createProductInfoXML build the document and then chooses the
 * output form. A new file is written to the download folder first and moved into the shared folder
 * when complete.
 */
#include "productdb/database/info/ProductInfoDB.h"

#include "libs/qvlibs/gp/files/FileManager.h"
#include "libs/qvlibs/gp/storage/FileContainerStorage.h"
#include "libs/qvlibs/qvxml/Document.h"
#include "productdb/database/conditions/XMLValues.h"

#include <algorithm>

namespace QV::FY3 {
namespace {

constexpr char kFormatVersion[] = "1.0.16";
constexpr std::size_t kReservedBlockSize = 512000;

/// The name comes from a container, so it must neither choose the folder nor hide the file from the scan.
std::string toFileName(std::string name)
{
    std::ranges::replace_if(
        name, [](char character) { return character == ':' || character == '/'; }, '_');
    // On an empty name replace() inserts the underscore; on ".piano" it swaps the dot for it,
    // giving "_piano".
    if (name.empty() || name.starts_with('.')) {
        name.replace(0, 1, "_");
    }
    return name;
}

GP::FileName findFreeName(GP::FileName file, std::string const& name)
{
    // For "Piano" this tries Piano.xml, then Piano 1.xml, Piano 2.xml and so on until a name is
    // not taken.
    file.setName(name + ".xml");
    for (unsigned int counter = 1; GP::FileManager::existsFile(file); ++counter) {
        file.setName(fmt::format("{} {}.xml", name, counter));
    }
    return file;
}

bool writeIntoContainer(QV::XML::Document const& document, GP::FileName const& target, std::string const& version)
{
    // At least one zero byte has to end the text.
    std::vector<std::uint8_t> block;
    if (!document.write(block) || block.size() >= kReservedBlockSize) {
        return false;
    }
    // resize() fills the rest with zeros. A text of 511999 bytes still leaves room for one of
    // them; 512000 bytes were refused above.
    block.resize(kReservedBlockSize);

    GP::FileContainerStorage container;
    if (!container.open(target, GP::eAccessReadWrite) || !container.setReservedData(block)) {
        return false;
    }
    // tryOpenInfoMonolith reads this version back.
    container.setProductVersion(version);
    return true;
}

} // namespace

bool ProductInfoDB::createProductInfoFile(ProductInfo const& record) const
{
    GP::FileName temporary;
    GP::FileName sharedFolder;
    if (!m_locations.getFYFileLocation(eFYLocationDownloadDir, temporary)
        || !m_locations.getFYFileLocation(eFYLocationSharedDir, sharedFolder)) {
        log("Could not retrieve FY file location", eLogError);
        return false;
    }

    // Neither folder need exist on a machine that has no product yet.
    GP::FileManager::createDir(temporary, true);
    GP::FileManager::createDir(sharedFolder, true);

    temporary.setName("fy3.tmp");
    // The version is empty because plain output does not use it.
    if (!writeProductInfoFile(temporary, &record, {}, true)) {
        log("Could not write temporary output file", eLogError);
        return false;
    }

    if (GP::FileManager::moveFileTo(temporary, findFreeName(sharedFolder, toFileName(record.getName())))) {
        return true;
    }
    GP::FileManager::deleteFile(temporary);
    return false;
}

bool ProductInfoDB::writeProductInfoFile(GP::FileName const& target, ProductInfo const* record,
                                         std::string const& version, bool plainXML) const
{
    logFormatted(eLogStep, "ProductInfoDB::writeProductInfoFile {}", target.getFull());
    QV::XML::Document document;
    if (!createProductInfoXML(document, record)) {
        return false;
    }
    if (!plainXML) {
        return writeIntoContainer(document, target, version);
    }

    auto file = target;
    file.setType(GP::FileTypeManager::getStdType(GP::eFileTypeXML));
    return document.write(file);
}

bool ProductInfoDB::createProductInfoXML(QV::XML::Document& document, ProductInfo const* record) const
{
    QV::XML::Node root;
    if (!document.create(s_rootNode) || !document.getRoot(root)) {
        return false;
    }
    // The reader logs this value but bases no decision on it.
    root.addAttribute("spec", kFormatVersion);

    QV::XML::OutArchive archive(root);
    // A null record stands for all of m_products. For a single record the result of writing it is
    // passed on.
    if (record) {
        return writeValue(archive, s_productNode, *record);
    }
    for (auto const& [upid, stored] : m_products) {
        writeValue(archive, s_productNode, *stored);
    }
    return true;
}

} // namespace QV::FY3
