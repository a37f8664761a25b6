#pragma once

#include "productdb/database/json/Value.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace QV::GP {
class FileName;
class Stream;
} // namespace QV::GP

namespace QV::FY3::JSON {

/// Reads the JSON dialect that the maker's applications share. For one thread at a time.
///
/// The dialect is not standard JSON, and files in the field rely on that: the only escapes are those of the quote and
/// the backslash, commas between members and elements may be left out, numbers are liberal ("+.5", "inf"), an empty
/// object or array holds no white space, and of two equal names the first wins.
class Parser
{
public:
    /// Documents come from the network, and each level of nesting takes stack.
    static constexpr int s_maxDepth = 512;

    /// Each replaces the tree, and is true only when the whole input is exactly one value.
    [[nodiscard]] bool processString(std::string_view text, eUnreadable unreadable = eRejectDocument);
    [[nodiscard]] bool processBuffer(std::vector<std::uint8_t> const& bytes);

    /// An empty stream, or a file or container item that does not open, fails and leaves the old tree.
    [[nodiscard]] bool processStream(GP::Stream& stream);
    [[nodiscard]] bool processFile(GP::FileName const& file);

    /// Null when the document is a bare scalar.
    [[nodiscard]] ObjectBase const* getRoot() const;

    /// Null unless the document is an object.
    [[nodiscard]] Object const* getRootObject() const { return asObject(&m_root); }

private:
    tValue m_root = tNULLValue{};
};

} // namespace QV::FY3::JSON
