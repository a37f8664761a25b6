/*
 * Builds property lists as text, mostly by putting entries between a shared header and footer.
 * Each builder drives up one quantity, such as containers, depth or references, while the rest
 * stays small, so that a reader's handling of that quantity can be tried alone.
 */
#include "tests/support/PropertyListFiles.h"

namespace qv::test {

namespace {

// Leaves the top dictionary open for more entries; the footer closes it.
constexpr char header[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict><key>Other</key><string>kept</string>)";
constexpr char footer[] = "</dict></plist>\n";

std::string repeated(std::string const& part, std::size_t count)
{
    std::string text;
    text.reserve(part.size() * count);
    for (std::size_t index = 0; index < count; ++index) {
        text += part;
    }
    return text;
}

} // namespace

std::string binaryPropertyList()
{
    static constexpr char bytes[] = "bplist00\xd1\x01\x02"
                                    "UOther"
                                    "Tkept"
                                    "\x08\x0b\x11"
                                    "\0\0\0\0\0\0\x01\x01"
                                    "\0\0\0\0\0\0\0\x03"
                                    "\0\0\0\0\0\0\0\0"
                                    "\0\0\0\0\0\0\0\x16";
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // The literal's own terminator is left out.
    return {bytes, sizeof bytes - 1};
}

std::string propertyListOfContainers(std::size_t count)
{
    std::string text = header;
    // Starts at 1 because the top dictionary counts: 3 gives the top, "list 1" and "list 2".
    for (std::size_t index = 1; index < count; ++index) {
        text += "<key>list " + std::to_string(index) + "</key><array/>";
    }
    return text + footer;
}

std::string nestedPropertyList(std::size_t depth)
{
    // The header opens the first level, so a depth of 3 adds two. The depth must be at least 1, as
    // 0 would wrap round to a huge count.
    return std::string(header) + repeated("<key>inner</key><dict>", depth - 1) + repeated("</dict>", depth - 1)
           + footer;
}

std::string propertyListWithTagsInText(std::size_t count)
{
    // Only the top dictionary and the one array are real. For a count of 3, a search for the bare
    // tag texts would find 8 instead of 2.
    return std::string(header) + "<!-- " + repeated("<dict>", count) + " --><key>Note</key><array><string><![CDATA["
           + repeated("<array>", count) + "]]></string></array>" + footer;
}

std::string propertyListWithReferences(std::size_t count, std::size_t padding)
{
    // Each reference takes five bytes and stands for one character: 4 of them with a padding of 2
    // make 22 bytes for 6 characters.
    return std::string(header) + "<key>Note</key><string>" + repeated("&amp;", count) + std::string(padding, 'x')
           + "</string>" + footer;
}

std::string propertyListWithReferencesInTexts(std::size_t texts, std::size_t referencesEach)
{
    // References add up across texts: 3 texts of 4 hold 12, though none has more than 4.
    return std::string(header) + "<key>Notes</key><array>"
           + repeated("<string>" + repeated("&amp;", referencesEach) + "</string>", texts) + "</array>" + footer;
}

std::string propertyListWithAmpersandsInCdata(std::size_t count)
{
    // CDATA may hold bare ampersands, so each takes one byte here instead of five.
    return std::string(header) + "<key>Note</key><string><![CDATA[" + std::string(count, '&') + "]]></string>" + footer;
}

} // namespace qv::test
