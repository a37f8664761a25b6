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
    Grammar(std::string_view text, int maxDepth);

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

    bool take(std::string_view token);
    void skipWhitespace();

    std::string_view m_rest;
    int m_maxDepth;
};

} // namespace QV::FY3::JSON
