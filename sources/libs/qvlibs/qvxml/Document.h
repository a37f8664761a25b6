#pragma once

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/qvxml/Node.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace QV::XML {

/// An XML document in memory. Reading never follows a reference to another file or address. For one thread at a time.
class Document final
{
public:
    static constexpr int kDocumentElement = -1;

    Document();
    Document(Document const&) = delete;
    Document& operator=(Document const&) = delete;
    ~Document();

    /// Replaces the content by one empty document element.
    bool create(std::string_view rootName);

    /// Replaces the content by that of a file or container item; on failure the document is empty.
    [[nodiscard]] bool open(GP::FileName const& file);

    /// The document element or, for an index from 0, that child element of it.
    [[nodiscard]] bool getRoot(Node& node, int index = kDocumentElement) const;

    /// Writes indented UTF-8 to `file.asWritten()`.
    [[nodiscard]] bool write(GP::FileName const& file) const;

    /// Replaces the content of `bytes` by the same text, without a terminating zero.
    bool write(std::vector<std::uint8_t>& bytes) const;

private:
    struct tData;

    std::unique_ptr<tData> m_data;
};

} // namespace QV::XML
