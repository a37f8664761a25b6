#pragma once

#include "productdb/database/json/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace QV::FY3::JSON {

/// The recursive descent behind `Parser`, made for one document.
///
/// No two alternatives of the dialect start alike, so nothing backtracks: any mismatch fails the document.
class Grammar
{
public:
    Grammar(std::string_view text, int maxDepth, eUnreadable unreadable);

    [[nodiscard]] std::optional<tValue> readDocument();

private:
    /// Where the value being read will be stored.
    struct tPlace
    {
        ObjectBase* parent;
        std::shared_ptr<std::string const> name;
        int depth;
    };

    std::optional<tValue> readValue(tPlace const& place);
    std::optional<tValue> readValueCore(tPlace const& place);
    template <typename Node>
    std::optional<tValue> readContainer(tPlace const& place, std::string_view closingBracket);
    bool readEntry(Object& object, int depth);
    bool readEntry(Array& array, int depth);
    std::optional<std::string> readString();
    std::optional<double> readNumber();
    /// Passes a number of standard JSON that the dialect cannot read.
    bool skipStandardNumber();
    /// Passes the rest of an escape of standard JSON that the dialect lacks.
    bool skipStandardEscape();

    /// Whether what was read last is to be left out, and says so to the node that would have held it and those above.
    bool leftOut(ObjectBase* holder);

    bool take(std::string_view token);
    void skipWhitespace();

    std::string_view m_rest;
    int m_maxDepth;
    eUnreadable m_unreadable;
    /// Set by the string or number just read when it is to be left out.
    bool m_readUnreadable = false;
};

} // namespace QV::FY3::JSON
