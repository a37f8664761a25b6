#include "productdb/database/json/Grammar.h"

#include <boost/spirit/include/qi_int.hpp>
#include <boost/spirit/include/qi_parse.hpp>
#include <boost/spirit/include/qi_real.hpp>

#include <algorithm>
#include <memory>
#include <utility>

namespace QV::FY3::JSON {

namespace qi = boost::spirit::qi;

namespace {

constexpr std::string_view kWhitespace = " \t\r\n";
constexpr std::string_view kQuote = "\"";
constexpr std::string_view kBackslash = "\\";
constexpr std::string_view kNotPlainInString = "\"\\\r\n";

/// Spirit aborts on a fraction of some six hundred digits.
constexpr std::size_t kLongestMantissa = 512;
constexpr std::string_view kMantissaCharacters = "+-.0123456789";

/// Spirit adds the count of digits to the exponent, which must leave room for that.
struct tShortExponent : qi::real_policies<double>
{
    template <typename Iterator>
    static bool parse_exp_n(Iterator& position, Iterator const& end, int& exponent)
    {
        short value = 0;
        bool const parsed = qi::parse(position, end, qi::short_, value);
        exponent = value;
        return parsed;
    }
};

} // namespace

Grammar::Grammar(std::string_view text, int maxDepth, eUnreadable unreadable)
    : m_rest(text)
    , m_maxDepth(maxDepth)
    , m_unreadable(unreadable)
{
}

std::optional<tValue> Grammar::readDocument()
{
    auto value = readValue({.parent = nullptr, .name = nullptr, .depth = 0});
    if (!m_rest.empty()) {
        return std::nullopt;
    }
    return value;
}

std::optional<tValue> Grammar::readValue(tPlace const& place)
{
    skipWhitespace();
    auto value = readValueCore(place);
    skipWhitespace();
    if (value && leftOut(place.parent)) {
        return tNULLValue{};
    }
    return value;
}

bool Grammar::leftOut(ObjectBase* holder)
{
    if (!std::exchange(m_readUnreadable, false)) {
        return false;
    }
    // A marked node's ancestors are marked already: a walk to the root for each of many values inside a deep array
    // would make a listing take several times as long to read.
    for (; holder && !holder->holdsUnreadable; holder = holder->parent) {
        holder->holdsUnreadable = true;
    }
    return true;
}

std::optional<tValue> Grammar::readValueCore(tPlace const& place)
{
    if (m_rest.starts_with(kQuote)) {
        return readString();
    }
    if (take("[")) {
        return readContainer<Array>(place, "]");
    }
    if (take("{")) {
        return readContainer<Object>(place, "}");
    }
    if (take("true")) {
        return true;
    }
    if (take("false")) {
        return false;
    }
    if (take("null")) {
        return tNULLValue{};
    }
    return readNumber();
}

template <typename Node>
std::optional<tValue> Grammar::readContainer(tPlace const& place, std::string_view closingBracket)
{
    if (place.depth == m_maxDepth) {
        return std::nullopt;
    }

    auto node = std::make_shared<Node>();
    node->parent = place.parent;
    node->sharedName = place.name;

    // A comma may be left out, but one that is there promises another entry.
    for (bool promised = false; promised || !take(closingBracket); promised = take(",")) {
        if (!readEntry(*node, place.depth + 1)) {
            return std::nullopt;
        }
    }
    return node;
}

bool Grammar::readEntry(Object& object, int depth)
{
    skipWhitespace();
    auto const name = readString();
    bool const nameLeftOut = name && leftOut(&object);
    skipWhitespace();
    if (!name || !take(":")) {
        return false;
    }

    auto value = readValue({.parent = &object, .name = std::make_shared<std::string const>(*name), .depth = depth});
    if (value && !nameLeftOut) {
        object.setValue(*name, std::move(*value));
    }
    return value.has_value();
}

bool Grammar::readEntry(Array& array, int depth)
{
    auto value = readValue({.parent = &array, .name = array.sharedName, .depth = depth});
    if (value) {
        array.elements.push_back(std::move(*value));
    }
    return value.has_value();
}

std::optional<std::string> Grammar::readString()
{
    if (!take(kQuote)) {
        return std::nullopt;
    }

    std::string text;
    while (true) {
        auto const plain = m_rest.substr(0, m_rest.find_first_of(kNotPlainInString));
        text += plain;
        m_rest.remove_prefix(plain.size());

        if (take(kQuote)) {
            m_readUnreadable |= m_unreadable == eMarkHolders && text.find('\0') != std::string::npos;
            return text;
        }
        if (!take(kBackslash)) {
            return std::nullopt;
        }
        if (take(kQuote)) {
            text += kQuote;
        } else if (take(kBackslash)) {
            text += kBackslash;
        } else if (m_unreadable == eMarkHolders && skipStandardEscape()) {
            m_readUnreadable = true;
        } else {
            return std::nullopt;
        }
    }
}

bool Grammar::skipStandardEscape()
{
    constexpr std::string_view kSingleLetterEscapes = "/bfnrt";
    constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";
    constexpr std::size_t kDigitsOfACodeUnit = 4;
    if (!m_rest.empty() && kSingleLetterEscapes.find(m_rest.front()) != std::string_view::npos) {
        m_rest.remove_prefix(1);
        return true;
    }
    if (!m_rest.starts_with('u')) {
        return false;
    }
    auto const digits = m_rest.substr(1, kDigitsOfACodeUnit);
    if (digits.size() != kDigitsOfACodeUnit || digits.find_first_not_of(kHexDigits) != std::string_view::npos) {
        return false;
    }
    m_rest.remove_prefix(1 + kDigitsOfACodeUnit);
    return true;
}

std::optional<double> Grammar::readNumber()
{
    double number = 0;
    auto position = m_rest.begin();
    if (std::min(m_rest.find_first_not_of(kMantissaCharacters), m_rest.size()) > kLongestMantissa
        || !qi::parse(position, m_rest.end(), qi::real_parser<double, tShortExponent>(), number)) {
        if (m_unreadable == eMarkHolders && skipStandardNumber()) {
            m_readUnreadable = true;
            return 0.0;
        }
        return std::nullopt;
    }
    m_rest = {position, m_rest.end()};
    return number;
}

bool Grammar::skipStandardNumber()
{
    constexpr std::string_view kDigits = "0123456789";
    auto rest = m_rest;
    auto const takeDigits = [&rest, kDigits] {
        auto const count = std::min(rest.find_first_not_of(kDigits), rest.size());
        rest.remove_prefix(count);
        return count > 0;
    };
    auto const takeOne = [&rest](std::string_view characters) {
        if (rest.empty() || characters.find(rest.front()) == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(1);
        return true;
    };

    takeOne("-");
    if (!takeDigits() || (takeOne(".") && !takeDigits()) || (takeOne("eE") && (takeOne("+-"), !takeDigits()))) {
        return false;
    }
    m_rest = rest;
    return true;
}

bool Grammar::take(std::string_view token)
{
    if (!m_rest.starts_with(token)) {
        return false;
    }
    m_rest.remove_prefix(token.size());
    return true;
}

void Grammar::skipWhitespace()
{
    m_rest.remove_prefix(std::min(m_rest.find_first_not_of(kWhitespace), m_rest.size()));
}

} // namespace QV::FY3::JSON
