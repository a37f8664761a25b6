#include "client/common/OutsideMarkup.h"

#include "client/common/OutsideAddress.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qv::cloud::client {

namespace {

/// How an element takes part in the structure of the notes.
enum class Shape
{
    /// Holds text and other inline elements.
    Inline,
    /// Starts a block, and so ends the paragraph that is open.
    Block,
    /// Also ends the heading that is open.
    Heading,
    /// Ends the item of its list that is open.
    ListItem,
    /// Has neither content nor an end tag.
    Break,
    /// A block that has neither content nor an end tag.
    Rule,
    /// Has neither content nor an end tag, and loads its address.
    Picture,
};

struct Element
{
    std::string_view name;
    Shape shape;
    /// The only attribute that it keeps, besides a picture's description.
    std::string_view address = {};
};

// No preformatted text: each of its lines is a block to lay out, and a few thousand take seconds.
constexpr std::array elements{
    Element{"h1", Shape::Heading},    Element{"h2", Shape::Heading},       Element{"h3", Shape::Heading},
    Element{"h4", Shape::Heading},    Element{"h5", Shape::Heading},       Element{"h6", Shape::Heading},
    Element{"p", Shape::Block},       Element{"ul", Shape::Block},         Element{"ol", Shape::Block},
    Element{"li", Shape::ListItem},   Element{"blockquote", Shape::Block}, Element{"em", Shape::Inline},
    Element{"strong", Shape::Inline}, Element{"i", Shape::Inline},         Element{"b", Shape::Inline},
    Element{"u", Shape::Inline},      Element{"code", Shape::Inline},      Element{"a", Shape::Inline, "href"},
    Element{"br", Shape::Break},      Element{"hr", Shape::Rule},          Element{"img", Shape::Picture, "src"},
};

constexpr std::string_view pictureDescription = "alt";

/// Elements whose content is no text to show, up to their end tag: scripts, styles and the like.
constexpr std::array hiddenContent = std::to_array<std::string_view>(
    {"script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes", "template"});

/// The named entities from U+00A0 on, in the order of their characters.
constexpr std::array latinEntities = std::to_array<std::string_view>({
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
});
constexpr char32_t firstLatinEntity = 0xa0;

struct NamedCharacter
{
    std::string_view name;
    char32_t character;
};

/// The other named entities that release notes are written with.
constexpr std::array namedCharacters{
    NamedCharacter{"amp", U'&'},      NamedCharacter{"lt", U'<'},       NamedCharacter{"gt", U'>'},
    NamedCharacter{"quot", U'"'},     NamedCharacter{"apos", U'\''},    NamedCharacter{"OElig", 0x152},
    NamedCharacter{"oelig", 0x153},   NamedCharacter{"Scaron", 0x160},  NamedCharacter{"scaron", 0x161},
    NamedCharacter{"Yuml", 0x178},    NamedCharacter{"circ", 0x2c6},    NamedCharacter{"tilde", 0x2dc},
    NamedCharacter{"ensp", 0x2002},   NamedCharacter{"emsp", 0x2003},   NamedCharacter{"thinsp", 0x2009},
    NamedCharacter{"zwnj", 0x200c},   NamedCharacter{"zwj", 0x200d},    NamedCharacter{"ndash", 0x2013},
    NamedCharacter{"mdash", 0x2014},  NamedCharacter{"lsquo", 0x2018},  NamedCharacter{"rsquo", 0x2019},
    NamedCharacter{"sbquo", 0x201a},  NamedCharacter{"ldquo", 0x201c},  NamedCharacter{"rdquo", 0x201d},
    NamedCharacter{"bdquo", 0x201e},  NamedCharacter{"dagger", 0x2020}, NamedCharacter{"Dagger", 0x2021},
    NamedCharacter{"bull", 0x2022},   NamedCharacter{"hellip", 0x2026}, NamedCharacter{"permil", 0x2030},
    NamedCharacter{"prime", 0x2032},  NamedCharacter{"Prime", 0x2033},  NamedCharacter{"lsaquo", 0x2039},
    NamedCharacter{"rsaquo", 0x203a}, NamedCharacter{"euro", 0x20ac},   NamedCharacter{"trade", 0x2122},
    NamedCharacter{"larr", 0x2190},   NamedCharacter{"uarr", 0x2191},   NamedCharacter{"rarr", 0x2192},
    NamedCharacter{"darr", 0x2193},   NamedCharacter{"harr", 0x2194},   NamedCharacter{"lArr", 0x21d0},
    NamedCharacter{"rArr", 0x21d2},   NamedCharacter{"hArr", 0x21d4},   NamedCharacter{"minus", 0x2212},
    NamedCharacter{"infin", 0x221e},  NamedCharacter{"ne", 0x2260},     NamedCharacter{"le", 0x2264},
    NamedCharacter{"ge", 0x2265},
};

/// Past the longest name above, and past the digits of the largest character.
constexpr qsizetype longestReference = 10;
constexpr char32_t largestCharacter = 0x10ffff;
constexpr qsizetype longestPieceOfText = 4096;
constexpr char32_t replacementCharacter = 0xfffd;

QLatin1String latin1(std::string_view name)
{
    return QLatin1String(name.data(), static_cast<int>(name.size()));
}

bool isNamed(QString const& text, std::string_view name)
{
    return text == latin1(name);
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QChar asciiLower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

int hexValue(QChar c)
{
    constexpr int ten = 10;
    if (isAsciiDigit(c)) {
        return c.unicode() - u'0';
    }
    auto const lower = asciiLower(c);
    return lower >= u'a' && lower <= u'f' ? lower.unicode() - u'a' + ten : -1;
}

void appendCharacter(QString& text, char32_t character)
{
    auto const isSurrogate = character >= 0xd800 && character <= 0xdfff;
    if (character == 0 || isSurrogate || character > largestCharacter) {
        character = replacementCharacter;
    }
    if (QChar::requiresSurrogates(character)) {
        text += QChar(QChar::highSurrogate(character));
        text += QChar(QChar::lowSurrogate(character));
    } else {
        text += QChar(static_cast<char16_t>(character));
    }
}

std::optional<char32_t> namedCharacter(QStringView name)
{
    auto const text = name.toString();
    auto const latin = std::ranges::find_if(latinEntities, [&](auto entity) { return isNamed(text, entity); });
    if (latin != latinEntities.end()) {
        return firstLatinEntity + static_cast<char32_t>(std::distance(latinEntities.begin(), latin));
    }
    auto const other =
        std::ranges::find_if(namedCharacters, [&](auto const& entity) { return isNamed(text, entity.name); });
    return other != namedCharacters.end() ? std::optional(other->character) : std::nullopt;
}

/// The character reference at the start of `text`, which begins with "&#", and how long it is; none without a digit.
std::optional<std::pair<char32_t, qsizetype>> numericReference(QStringView text)
{
    constexpr int decimal = 10;
    constexpr int hexadecimal = 16;
    qsizetype length = 2;
    auto const hex = length < text.size() && asciiLower(text[length]) == u'x';
    length += hex ? 1 : 0;
    auto const digitsFrom = length;
    char32_t character = 0;
    for (; length < text.size(); ++length) {
        auto const digit =
            hex ? hexValue(text[length]) : (isAsciiDigit(text[length]) ? text[length].unicode() - u'0' : -1);
        if (digit < 0) {
            break;
        }
        // Every further digit keeps it too large, and it stays so.
        character = std::min<char32_t>(character * (hex ? hexadecimal : decimal) + digit, largestCharacter + 1);
    }
    if (length == digitsFrom) {
        return std::nullopt;
    }
    length += length < text.size() && text[length] == u';' ? 1 : 0;
    return std::pair{character, length};
}

/// The named reference at the start of `text`, which begins with "&", and how long it is.
std::optional<std::pair<char32_t, qsizetype>> namedReference(QStringView text)
{
    qsizetype length = 1;
    while (length < text.size() && length < longestReference
           && (isAsciiLetter(text[length]) || isAsciiDigit(text[length]))) {
        ++length;
    }
    if (length == 1 || length >= text.size() || text[length] != u';') {
        return std::nullopt;
    }
    auto const character = namedCharacter(text.mid(1, length - 1));
    return character ? std::optional(std::pair{*character, length + 1}) : std::nullopt;
}

/// `text` with its character references replaced by their characters. An unknown name stays as it is written.
QString decoded(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        if (text[at] != u'&') {
            result += text[at] == QChar::Null ? QChar(static_cast<char16_t>(replacementCharacter)) : text[at];
            ++at;
            continue;
        }
        auto const rest = text.mid(at);
        auto const reference = rest.size() > 1 && rest[1] == u'#' ? numericReference(rest) : namedReference(rest);
        if (!reference) {
            result += u'&';
            ++at;
            continue;
        }
        appendCharacter(result, reference->first);
        at += reference->second;
    }
    return result;
}

/// A start or end tag as written, with the one attribute of each name that may be kept.
struct Tag
{
    QString name;
    bool ends = false;
    std::vector<std::pair<QString, QString>> attributes;

    [[nodiscard]] QString attribute(std::string_view attributeName) const
    {
        auto const found =
            std::ranges::find_if(attributes, [&](auto const& pair) { return isNamed(pair.first, attributeName); });
        return found != attributes.end() ? found->second : QString();
    }
};

bool isKeptAttribute(QString const& name)
{
    return isNamed(name, pictureDescription) || std::ranges::any_of(elements, [&](auto const& element) {
               return !element.address.empty() && isNamed(name, element.address);
           });
}

/// Reads markup as a browser does, piece by piece: text, with its references decoded, and tags. Comments,
/// declarations and processing instructions are skipped, and so is a tag that the markup ends in.
class Scanner
{
public:
    using Piece = std::variant<QString, Tag>;

    explicit Scanner(QStringView markup)
        : m_markup(markup)
    {
    }

    /// None at the end.
    std::optional<Piece> next()
    {
        while (m_at < m_markup.size()) {
            if (m_markup[m_at] != u'<') {
                return text(m_at);
            }
            auto const following = m_at + 1 < m_markup.size() ? m_markup[m_at + 1] : QChar();
            if (isAsciiLetter(following)) {
                if (auto tag = this->tag(m_at + 1, false)) {
                    return std::move(*tag);
                }
            } else if (following == u'/') {
                if (auto tag = endTag()) {
                    return std::move(*tag);
                }
            } else if (following == u'!' || following == u'?') {
                skipDeclaration();
            } else {
                // A "<" that starts no tag is text, as in "a < b".
                return text(m_at + 1);
            }
        }
        return std::nullopt;
    }

    /// Skips what follows, up to and with the end tag of `name`.
    void skipContentOf(QString const& name)
    {
        auto const closing = QStringLiteral("</") + name;
        for (;;) {
            auto const found = m_markup.indexOf(closing, m_at, Qt::CaseInsensitive);
            if (found < 0) {
                m_at = m_markup.size();
                return;
            }
            auto const after = found + closing.size();
            if (after >= m_markup.size() || isSpace(m_markup[after]) || m_markup[after] == u'/'
                || m_markup[after] == u'>') {
                m_at = found;
                endTag();
                return;
            }
            m_at = after;
        }
    }

private:
    /// The text from `m_at` up to the next "<" at or after `from`, or a piece of it: a text of megabytes is mostly
    /// never shown, and is not decoded whole.
    QString text(qsizetype from)
    {
        auto const end = m_markup.indexOf(u'<', from);
        auto length = (end < 0 ? m_markup.size() : end) - m_at;
        if (length > longestPieceOfText) {
            length = longestPieceOfText;
            // Not within a reference, nor between the halves of a character.
            auto const reference = m_markup.mid(m_at + length - longestReference, longestReference).lastIndexOf(u'&');
            length -= reference < 0 ? 0 : longestReference - reference;
            length -= m_markup[m_at + length - 1].isHighSurrogate() ? 1 : 0;
        }
        auto result = decoded(m_markup.mid(m_at, length));
        m_at += length;
        return result;
    }

    std::optional<Tag> endTag()
    {
        auto const name = m_at + 2;
        if (name < m_markup.size() && isAsciiLetter(m_markup[name])) {
            return tag(name, true);
        }
        // "</>" is nothing, and "</" before anything else a comment.
        skipDeclaration();
        return std::nullopt;
    }

    void skipDeclaration()
    {
        QLatin1String const commentStart("<!--");
        QLatin1String const commentEnd("-->");
        auto const isComment = m_markup.mid(m_at).startsWith(commentStart);
        auto const end =
            isComment ? m_markup.indexOf(commentEnd, m_at + commentStart.size()) : m_markup.indexOf(u'>', m_at + 1);
        m_at = end < 0 ? m_markup.size() : end + (isComment ? commentEnd.size() : 1);
    }

    /// The tag whose name starts at `name`; none when the markup ends in it.
    std::optional<Tag> tag(qsizetype name, bool ends)
    {
        Tag tag{.ends = ends};
        m_at = name;
        while (m_at < m_markup.size() && !isSpace(m_markup[m_at]) && m_markup[m_at] != u'/' && m_markup[m_at] != u'>') {
            tag.name += asciiLower(m_markup[m_at++]);
        }
        for (;;) {
            while (m_at < m_markup.size() && (isSpace(m_markup[m_at]) || m_markup[m_at] == u'/')) {
                ++m_at;
            }
            if (m_at >= m_markup.size()) {
                return std::nullopt;
            }
            if (m_markup[m_at] == u'>') {
                ++m_at;
                return tag;
            }
            if (!attribute(tag)) {
                m_at = m_markup.size();
                return std::nullopt;
            }
        }
    }

    /// Reads the attribute at `m_at` into `tag` if it is kept and the first of its name; false when the markup ends in
    /// its quoted value.
    bool attribute(Tag& tag)
    {
        QString name;
        // A name may begin with "=".
        do {
            name += asciiLower(m_markup[m_at++]);
        } while (m_at < m_markup.size() && !isSpace(m_markup[m_at]) && m_markup[m_at] != u'/' && m_markup[m_at] != u'>'
                 && m_markup[m_at] != u'=');
        skipSpace();
        QString value;
        if (m_at < m_markup.size() && m_markup[m_at] == u'=') {
            ++m_at;
            skipSpace();
            auto const valueFrom = m_at;
            qsizetype length = 0;
            if (m_at < m_markup.size() && (m_markup[m_at] == u'"' || m_markup[m_at] == u'\'')) {
                auto const end = m_markup.indexOf(m_markup[m_at], m_at + 1);
                if (end < 0) {
                    return false;
                }
                value = decoded(m_markup.mid(valueFrom + 1, end - valueFrom - 1));
                m_at = end + 1;
            } else {
                while (m_at + length < m_markup.size() && !isSpace(m_markup[m_at + length])
                       && m_markup[m_at + length] != u'>') {
                    ++length;
                }
                value = decoded(m_markup.mid(valueFrom, length));
                m_at += length;
            }
        }
        auto const known = std::ranges::any_of(tag.attributes, [&](auto const& pair) { return pair.first == name; });
        if (!known && isKeptAttribute(name)) {
            tag.attributes.emplace_back(std::move(name), std::move(value));
        }
        return true;
    }

    void skipSpace()
    {
        while (m_at < m_markup.size() && isSpace(m_markup[m_at])) {
            ++m_at;
        }
    }

    QStringView const m_markup;
    qsizetype m_at = 0;
};

QString escaped(QString const& text)
{
    return text.toHtmlEscaped();
}

bool endsParagraph(Shape shape)
{
    return shape == Shape::Block || shape == Shape::Heading || shape == Shape::Rule;
}

bool startsABlock(Shape shape)
{
    return endsParagraph(shape) || shape == Shape::ListItem;
}

bool hasNoEndTag(Shape shape)
{
    return shape == Shape::Break || shape == Shape::Rule || shape == Shape::Picture;
}

std::size_t indexOf(Element const& element)
{
    return static_cast<std::size_t>(&element - elements.data());
}

/// Writes the markup of allowed elements, closes what is open so that it stays well-formed, and stops where it
/// would grow past its limit.
class Writer
{
public:
    Writer()
        : m_note(QStringLiteral("<p><i>%1</i></p>")
                     .arg(escaped(QCoreApplication::translate(
                         "OutsideMarkup", "These notes go on, but they are too long to be shown here."))))
    {
    }

    [[nodiscard]] bool isFull() const { return m_cut; }

    void text(QString const& text)
    {
        auto const room = roomLeft();
        auto const result = escaped(text);
        if (result.size() <= room) {
            m_markup += result;
            return;
        }
        m_markup += escaped(fittingPart(text, room));
        m_cut = true;
    }

    void start(Element const& element, Tag const& tag)
    {
        // Inside an element that lay too deep, everything is as deep.
        auto const tooDeep = std::ranges::any_of(m_unopened, [](int unopened) { return unopened > 0; });
        if (!tooDeep) {
            closeWhatItEnds(element);
        }
        if (element.shape == Shape::Picture) {
            picture(tag);
            return;
        }
        if (hasNoEndTag(element.shape)) {
            if (!startsABlock(element.shape) || takeBlock()) {
                write(QStringLiteral("<%1>").arg(latin1(element.name)));
            }
            return;
        }
        if (tooDeep || m_open.size() >= OutsideMarkup::deepestNesting) {
            ++m_unopened.at(indexOf(element));
            return;
        }
        if (startsABlock(element.shape) && !takeBlock()) {
            return;
        }
        auto attributes = QString();
        if (!element.address.empty()) {
            auto const address = tag.attribute(element.address);
            if (!address.isEmpty()) {
                attributes = QStringLiteral(" %1=\"%2\"").arg(latin1(element.address), escaped(address));
            }
        }
        auto const closing = closingLength(element);
        if (write(QStringLiteral("<%1%2>").arg(latin1(element.name), attributes), closing)) {
            m_open.push_back(&element);
            m_closing += closing;
        }
    }

    void end(Element const& element)
    {
        if (hasNoEndTag(element.shape)) {
            return;
        }
        if (auto& unopened = m_unopened.at(indexOf(element)); unopened > 0) {
            --unopened;
            return;
        }
        auto const open = std::ranges::find(m_open.rbegin(), m_open.rend(), &element);
        if (open != m_open.rend()) {
            closeDownTo(static_cast<std::size_t>(std::distance(open, m_open.rend()) - 1));
        }
    }

    QString finish()
    {
        closeDownTo(0);
        if (m_cut) {
            m_markup += m_note;
        }
        return std::move(m_markup);
    }

private:
    static qsizetype closingLength(Element const& element)
    {
        constexpr auto aroundTheName = static_cast<qsizetype>(std::string_view("</>").size());
        return static_cast<qsizetype>(element.name.size()) + aroundTheName;
    }

    /// What may still be written, with room kept to close what is open and for the note.
    [[nodiscard]] qsizetype roomLeft() const
    {
        return OutsideMarkup::longestMarkup - m_markup.size() - m_closing - m_note.size();
    }

    /// The start of `text` that is `room` characters long at most once escaped, with no character cut in two.
    static QString fittingPart(QStringView text, qsizetype room)
    {
        qsizetype taken = 0;
        qsizetype length = 0;
        while (length < text.size()) {
            auto const pair = text[length].isHighSurrogate() && length + 1 < text.size() ? 2 : 1;
            auto const cost = escaped(text.mid(length, pair).toString()).size();
            if (taken + cost > room) {
                break;
            }
            taken += cost;
            length += pair;
        }
        return text.left(length).toString();
    }

    /// False when the notes hold as many blocks as they may, and so are cut here.
    bool takeBlock()
    {
        if (m_blocks >= OutsideMarkup::mostBlocks) {
            m_cut = true;
            return false;
        }
        ++m_blocks;
        return true;
    }

    /// Writes `markup` if it fits with `closing` more; otherwise the notes are cut here.
    bool write(QString const& markup, qsizetype closing = 0)
    {
        if (markup.size() + closing > roomLeft()) {
            m_cut = true;
            return false;
        }
        m_markup += markup;
        return true;
    }

    void picture(Tag const& tag)
    {
        auto const description = tag.attribute(pictureDescription);
        auto const address = pictureAddress(tag.attribute("src"));
        if (!address || m_pictures >= OutsideMarkup::mostPictures) {
            text(description);
            return;
        }
        auto const source = escaped(address->toString(QUrl::FullyEncoded));
        if (write(QStringLiteral("<img src=\"%1\" alt=\"%2\">").arg(source, escaped(description)))) {
            ++m_pictures;
        }
    }

    /// Closes what a start tag of `element` ends without an end tag, as a browser does: an item the item before it, a
    /// block the paragraph, a heading the heading.
    void closeWhatItEnds(Element const& element)
    {
        if (element.shape == Shape::ListItem) {
            closeOpen("li", {"ul", "ol"});
        }
        if (endsParagraph(element.shape)) {
            closeOpen("p", {"li", "ul", "ol", "blockquote"});
        }
        if (element.shape == Shape::Heading) {
            for (auto const heading : {"h1", "h2", "h3", "h4", "h5", "h6"}) {
                closeOpen(heading, {"li", "ul", "ol", "blockquote"});
            }
        }
    }

    /// Closes the innermost open element of that name, with what is open inside it, unless one of the `boundaries`
    /// lies inside it.
    void closeOpen(std::string_view name, std::initializer_list<std::string_view> boundaries)
    {
        for (auto open = m_open.size(); open-- > 0;) {
            if (m_open[open]->name == name) {
                closeDownTo(open);
                return;
            }
            if (std::ranges::find(boundaries, m_open[open]->name) != boundaries.end()) {
                return;
            }
        }
    }

    /// Closes the open elements from the innermost one down to the one at `depth`, and what lay too deep inside them.
    void closeDownTo(std::size_t depth)
    {
        if (m_open.size() > depth) {
            m_unopened = {};
        }
        while (m_open.size() > depth) {
            auto const& element = *m_open.back();
            m_markup += QStringLiteral("</%1>").arg(latin1(element.name));
            m_closing -= closingLength(element);
            m_open.pop_back();
        }
    }

    QString const m_note;
    QString m_markup;
    std::vector<Element const*> m_open;
    /// What closing them takes.
    qsizetype m_closing = 0;
    /// Of each element, the start tags inside the innermost open element that lay too deep, whose end tags are still
    /// to come.
    std::array<int, elements.size()> m_unopened{};
    int m_pictures = 0;
    int m_blocks = 0;
    bool m_cut = false;
};

Element const* allowedElement(QString const& name)
{
    auto const found = std::ranges::find_if(elements, [&](auto const& element) { return isNamed(name, element.name); });
    return found != elements.end() ? &*found : nullptr;
}

bool hidesItsContent(QString const& name)
{
    return std::ranges::any_of(hiddenContent, [&](auto hidden) { return isNamed(name, hidden); });
}

} // namespace

QString OutsideMarkup::cleaned(QString const& html)
{
    if (html.isNull()) {
        return {};
    }
    Scanner scanner{html};
    Writer writer;
    while (!writer.isFull()) {
        auto piece = scanner.next();
        if (!piece) {
            break;
        }
        if (auto const* text = std::get_if<QString>(&*piece)) {
            writer.text(*text);
            continue;
        }
        auto const& tag = std::get<Tag>(*piece);
        if (!tag.ends && hidesItsContent(tag.name)) {
            scanner.skipContentOf(tag.name);
            continue;
        }
        if (auto const* element = allowedElement(tag.name)) {
            tag.ends ? writer.end(*element) : writer.start(*element, tag);
        }
    }
    return writer.finish();
}

} // namespace qv::cloud::client
