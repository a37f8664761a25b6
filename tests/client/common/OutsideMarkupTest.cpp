#include "client/common/OutsideMarkup.h"
#include "tests/support/qt/Printers.h"

#include <gmock/gmock.h>

#include <QRegularExpression>

#include <algorithm>

namespace qv::cloud::client {
namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

constexpr auto cutNote = "<p><i>These notes go on, but they are too long to be shown here.</i></p>";

/// How deep the elements of cleaned markup lie, which is well-formed and has no end tags of its own for br, hr and img.
int nestingOf(QString const& markup)
{
    static QRegularExpression const tags{QStringLiteral("<(/?)([a-z0-9]+)")};
    int depth = 0;
    int deepest = 0;
    for (auto match = tags.globalMatch(markup); match.hasNext();) {
        auto const tag = match.next();
        auto const name = tag.captured(2);
        if (name == "br" || name == "hr" || name == "img") {
            continue;
        }
        depth += tag.captured(1).isEmpty() ? 1 : -1;
        EXPECT_GE(depth, 0) << markup.toStdString();
        deepest = std::max(deepest, depth);
    }
    EXPECT_EQ(depth, 0) << markup.toStdString();
    return deepest;
}

TEST(OutsideMarkup, KeepsWhatReleaseNotesUseAndNothingElse)
{
    struct Case
    {
        char const* html;
        char const* cleaned;
    };
    Case const cases[]{
        // Genuine notes, as the cloud writes them, stay as they are.
        {"<h3>1.2.0 (2024-05-01)</h3><ul><li>Faster &amp; smaller</li><li>Fixes <em>a</em> <strong>b</strong></li></ul>",
         "<h3>1.2.0 (2024-05-01)</h3><ul><li>Faster &amp; smaller</li><li>Fixes <em>a</em> <strong>b</strong></li></ul>"},
        {"<p>One<br>two<br/>three</p><hr><ol><li><code>--flag</code></li></ol><blockquote><b>q</b></blockquote>",
         "<p>One<br>two<br>three</p><hr><ol><li><code>--flag</code></li></ol><blockquote><b>q</b></blockquote>"},
        // Every attribute but a link's address and a picture's goes.
        {"<p onclick=\"steal()\" style=\"font-size:900px\" class=c>Text</p>", "<p>Text</p>"},
        {"<a href=\"https://a.example/?x=1&amp;y=&quot;2&quot;\" target=_blank onmouseover='x()'>here</a>",
         "<a href=\"https://a.example/?x=1&amp;y=&quot;2&quot;\">here</a>"},
        // A link's address is judged when it is clicked.
        {"<a href=javascript:alert(1)>x</a><a name=top>y</a>", "<a href=\"javascript:alert(1)\">x</a><a>y</a>"},
        // Tables, styles, scripts and the document's frame go; their text stays, but not that of styles and scripts.
        {"<table border=1><tr><td>cell</td></tr></table>", "cell"},
        {"<style>p { color: red }</style><SCRIPT>alert('</p>')</script >notes<title>T</title>", "notes"},
        {"<html><head><meta charset=utf-8></head><body bgcolor=red><div><span style=x>a</span></div></body></html>",
         "a"},
        {"<font size=7><iframe src=\"file:///etc\">hidden</iframe>seen</font>", "seen"},
        {"<pre>line\nline</pre>", "line\nline"},
        // A picture only from the network; another shows its description.
        {"<img src=\"http://cdn.example/a.png\" width=\"9000\" height=9000 onerror=\"x()\">",
         "<img src=\"http://cdn.example/a.png\" alt=\"\">"},
        {"<img src=\"https://cdn.example/b c.png\" alt=\"B &amp; C\">", "B &amp; C"},
        {"<img src=\"https://cdn.example/b%20c.png\" alt=\"B &amp; C\">",
         "<img src=\"https://cdn.example/b%20c.png\" alt=\"B &amp; C\">"},
        {"<img src=\"file:///dev/zero\" alt=\"zero\">", "zero"},
        {"<img src=\"data:image/gif;base64,R0lGODlhQB9AH/AAAAAAAP///yH5BAAAAAAALAAAAAABAAEAAAICRAEAOw==\">", ""},
        {"<img src=\"qrc:/scene/theme/icons/close.svg\"><img src=picture.png><img src=//cdn.example/c.png><img>", ""},
        {"<img src=\"HTTPS://cdn.example/&#x2e;/d.png\">", "<img src=\"https://cdn.example/./d.png\" alt=\"\">"},
        // Entities become their characters; what is no entity is text.
        {"&lt;b&gt; &quot;q&quot; &eacute;&#233;&#xE9;&#XE9; &copy;&hellip;&#128512; &bogus; AT&T &; &#; &#0;&#x110000;",
         "&lt;b&gt; &quot;q&quot; ééé\u00e9 ©…\U0001F600 &amp;bogus; AT&amp;T &amp;; &amp;#; \uFFFD\uFFFD"},
        {"a < b, <3 and 1 <= 2", "a &lt; b, &lt;3 and 1 &lt;= 2"},
        // Comments, declarations and processing instructions are no text.
        {"<!DOCTYPE html><!-- <b>not</b> -->yes<?xml version=\"1.0\"?></>", "yes"},
        // What is left open is closed, an item ends the one before, a block the paragraph, and a stray end is dropped.
        {"<ul><li>one<li>two</ul><p>a<p>b<h2>c<h3>d",
         "<ul><li>one</li><li>two</li></ul><p>a</p><p>b</p><h2>c</h2><h3>d</h3>"},
        {"<em><strong>x</em>y</strong></p></br>", "<em><strong>x</strong></em>y"},
        {"<P ALIGN=center>X</P>", "<p>X</p>"},
        // A tag that the text ends in is dropped.
        {"text<a href=\"https://a.example/", "text"},
        {"text<a", "text"},
        {"text<!-- open", "text"},
        {"", ""},
    };
    for (auto const& [html, cleaned] : cases) {
        SCOPED_TRACE(html);
        auto const result = OutsideMarkup::cleaned(QString::fromUtf8(html));
        EXPECT_EQ(result, QString::fromUtf8(cleaned));
        EXPECT_EQ(OutsideMarkup::cleaned(result), result);
    }
    EXPECT_TRUE(OutsideMarkup::cleaned({}).isNull());
}

TEST(OutsideMarkup, KeepsNoMoreThanItsNumberOfPictures)
{
    auto const picture = QStringLiteral("<img src=\"https://cdn.example/p.png\" alt=\"p\">");
    EXPECT_EQ(OutsideMarkup::cleaned(picture.repeated(OutsideMarkup::mostPictures + 2)),
              picture.repeated(OutsideMarkup::mostPictures) + "pp");
}

TEST(OutsideMarkup, NestsNoDeeperThanItsBound)
{
    auto const deep = [](char const* start, char const* end) {
        constexpr int levels = 10'000;
        return QString(start).repeated(levels) + "deep" + QString(end).repeated(levels) + "<p>after</p>";
    };
    struct Case
    {
        QString html;
        int nesting;
    };
    Case const cases[]{
        {deep("<ul><li>", "</li></ul>"), OutsideMarkup::deepestNesting},
        {deep("<b>", "</b>"), OutsideMarkup::deepestNesting},
        {deep("<table><tr><td>", "</td></tr></table>"), 1},
        {deep("<div>", "</div>"), 1},
    };
    for (auto const& [html, nesting] : cases) {
        SCOPED_TRACE(html.left(30).toStdString());
        auto const cleaned = OutsideMarkup::cleaned(html);
        EXPECT_EQ(nestingOf(cleaned), nesting);
        EXPECT_THAT(cleaned.toStdString(), HasSubstr("deep"));
        // The end tags of what was too deep close nothing that lies above it.
        EXPECT_THAT(cleaned.toStdString(), EndsWith("<p>after</p>"));
    }
}

/// The paragraphs, headings, lists, items and rules of cleaned markup.
qsizetype blocksOf(QString const& markup)
{
    static QRegularExpression const blocks{QStringLiteral("<(p|h[1-6]|ul|ol|li|blockquote|hr)>")};
    qsizetype count = 0;
    for (auto match = blocks.globalMatch(markup); match.hasNext(); match.next()) {
        ++count;
    }
    return count;
}

TEST(OutsideMarkup, EndsWithANoteWhereItWouldGrowPastItsBounds)
{
    constexpr int mebibyte = 1024 * 1024;
    enum class Bound
    {
        Length,
        Blocks,
    };
    struct Case
    {
        char const* name;
        QString html;
        char const* start;
        Bound bound;
    };
    Case const cases[]{
        {"one word", QString(mebibyte, 'w'), "www", Bound::Length},
        {"escapes", QString("&lt;&amp;").repeated(mebibyte), "&lt;&amp;&lt;", Bound::Length},
        {"pairs of surrogates", QString::fromUtf8("\U0001F600").repeated(mebibyte), "\U0001F600", Bound::Length},
        {"emphasis", QString("<em>x</em>").repeated(mebibyte), "<em>x</em><em>", Bound::Length},
        {"lines", QString("a line of notes<br>").repeated(mebibyte / 16), "a line of notes<br>a", Bound::Length},
        {"notes", "<h3>1.0</h3><ul>" + QString("<li>Fixed &amp; faster</li>").repeated(3 * mebibyte / 25),
         "<h3>1.0</h3><ul><li>Fixed &amp; faster</li>", Bound::Blocks},
        {"paragraphs", QString("<p>a</p>").repeated(mebibyte), "<p>a</p><p>", Bound::Blocks},
        {"rules", QString("<hr>").repeated(mebibyte), "<hr><hr>", Bound::Blocks},
        {"rules too deep", QString("<b>").repeated(mebibyte) + QString("<hr>").repeated(mebibyte), "<b><b>",
         Bound::Blocks},
    };
    for (auto const& [name, html, start, bound] : cases) {
        SCOPED_TRACE(name);
        auto const cleaned = OutsideMarkup::cleaned(html);
        EXPECT_LE(cleaned.size(), OutsideMarkup::longestMarkup);
        if (bound == Bound::Length) {
            EXPECT_GT(cleaned.size(), OutsideMarkup::longestMarkup - 100);
        }
        // The note is a paragraph of its own.
        EXPECT_EQ(blocksOf(cleaned) - 1, bound == Bound::Blocks ? OutsideMarkup::mostBlocks : 0);
        EXPECT_THAT(cleaned.toStdString(), StartsWith(start));
        EXPECT_THAT(cleaned.toStdString(), EndsWith(cutNote));
        EXPECT_TRUE(QStringView(cleaned).isValidUtf16());
        nestingOf(cleaned);
    }
}

} // namespace
} // namespace qv::cloud::client
