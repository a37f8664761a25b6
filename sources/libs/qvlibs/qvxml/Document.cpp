/*
 * Builds, reads and writes Xerces-C DOM trees behind calls that answer false where the library
 * throws. Opening reads a whole file into memory and parses that buffer; writing serialises into a
 * memory buffer first. Creating, parsing and serialising run inside `attempt`, which turns the
 * library's exceptions into an empty result. The document owns its tree, and nodes from `getRoot`
 * only point into it.
 */
#include "libs/qvlibs/qvxml/Document.h"

#include "libs/qvlibs/gp/storage/FileStream.h"
#include "libs/qvlibs/qvxml/Runtime.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>

namespace QV::XML {
namespace {

// A document that expands entities more often than this counts as damaged, so nested definitions
// cannot blow up time and memory.
constexpr XMLSize_t kMaxEntityExpansions = 100;

// DOM objects live in memory that Xerces-C manages, so they go back through `release` and not
// through `delete`.
struct Release
{
    template <typename DomObject>
    void operator()(DomObject* object) const
    {
        object->release();
    }
};

template <typename DomObject>
using Owned = std::unique_ptr<DomObject, Release>;

/// Runs `action`, and gives its result's empty value for any of the unrelated exception families of Xerces-C.
template <typename Action>
auto attempt(Action const& action) -> decltype(action())
{
    try {
        return action();
    } catch (xercesc::DOMException const&) {
    } catch (xercesc::XMLException const&) {
    } catch (xercesc::SAXException const&) {
    } catch (xercesc::OutOfMemoryException const&) {
    }
    // False for an action that gives a bool, null for one that gives an owned document. Other
    // exceptions, such as std::bad_alloc, pass through.
    return {};
}

xercesc::DOMImplementation& implementation()
{
    return *xercesc::DOMImplementation::getImplementation();
}

Owned<xercesc::DOMDocument> parse(std::vector<XMLByte> const& bytes)
{
    // Declared before the parser, which keeps a pointer to it and so must be destroyed first.
    xercesc::SecurityManager limits;
    limits.setEntityExpansionLimit(kMaxEntityExpansions);

    xercesc::XercesDOMParser parser;
    parser.setSecurityManager(&limits);
    parser.setDisableDefaultEntityResolution(true);
    parser.setLoadExternalDTD(false);
    // Expanded entities become ordinary text. As reference nodes they would be missed by
    // `Node::getContent`, which looks at text and CDATA nodes alone.
    parser.setCreateEntityReferenceNodes(false);
    parser.parse(xercesc::MemBufInputSource(bytes.data(), bytes.size(), "document"));
    // Without an error handler, malformed input does not throw but is only counted. Adopting takes
    // the tree from the parser, which would otherwise free it on return.
    return Owned<xercesc::DOMDocument>(parser.getErrorCount() == 0 ? parser.adoptDocument() : nullptr);
}

bool serialise(xercesc::DOMDocument const& document, std::vector<std::uint8_t>& bytes)
{
    Owned<xercesc::DOMLSSerializer> const serialiser(implementation().createLSSerializer());
    serialiser->getDomConfig()->setParameter(xercesc::XMLUni::fgDOMWRTFormatPrettyPrint, true);
    serialiser->getDomConfig()->setParameter(xercesc::XMLUni::fgDOMWRTXercesPrettyPrint, false);

    xercesc::MemBufFormatTarget target;
    Owned<xercesc::DOMLSOutput> const output(implementation().createLSOutput());
    output->setEncoding(xercesc::XMLUni::fgUTF8EncodingString);
    output->setByteStream(&target);
    if (!serialiser->write(&document, output.get())) {
        return false;
    }
    // Reached only after success, so a failed write leaves the caller's bytes as they were.
    bytes.assign(target.getRawBuffer(), target.getRawBuffer() + target.getLen());
    return true;
}

} // namespace

// The order of the members matters: `document` is destroyed before `runtime`, because releasing a
// tree needs Xerces-C still running.
struct Document::tData
{
    detail::Runtime runtime;
    Owned<xercesc::DOMDocument> document;
};

Document::Document()
    : m_data(std::make_unique<tData>())
{
}

Document::~Document() = default;

bool Document::create(std::string_view rootName)
{
    // A root name that XML rejects throws inside the action. The result is then null, and
    // assigning it drops the earlier tree as well.
    m_data->document = attempt([rootName] {
        Owned<xercesc::DOMDocument> document(implementation().createDocument());
        document->appendChild(document->createElement(detail::toXerces(rootName).c_str()));
        return document;
    });
    return m_data->document != nullptr;
}

bool Document::open(GP::FileName const& file)
{
    // Comes first so that each failure below leaves the document empty. Nodes of the earlier tree
    // dangle from here on.
    m_data->document.reset();
    GP::FileStream stream;
    if (!stream.open(file, GP::eAccessRead)) {
        return false;
    }
    std::vector<XMLByte> bytes(stream.getSize());
    // An empty file or a short read never reaches the parser.
    if (!bytes.empty() && stream.read(bytes.data(), bytes.size()) == bytes.size()) {
        m_data->document = attempt([&bytes] { return parse(bytes); });
    }
    return m_data->document != nullptr;
}

bool Document::getRoot(Node& node, int index) const
{
    auto* element = m_data->document ? m_data->document->getDocumentElement() : nullptr;
    // Index -1 skips the loop and keeps the document element. Index 2 takes the first child
    // element at step 0 and moves on one sibling at steps 1 and 2; running out of siblings ends in
    // null.
    for (int step = 0; step <= index && element != nullptr; ++step) {
        element = step == 0 ? element->getFirstElementChild() : element->getNextElementSibling();
    }
    if (element == nullptr) {
        return false;
    }
    node = Node(element);
    return true;
}

bool Document::write(GP::FileName const& file) const
{
    std::vector<std::uint8_t> bytes;
    GP::FileStream stream;
    // Serialising comes first, so a document that cannot be written never opens the target file.
    return write(bytes) && stream.open(file, GP::eAccessWrite) && stream.writeRaw(bytes.data(), bytes.size());
}

bool Document::write(std::vector<std::uint8_t>& bytes) const
{
    return m_data->document && attempt([&] { return serialise(*m_data->document, bytes); });
}

} // namespace QV::XML
