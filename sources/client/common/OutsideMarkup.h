#pragma once

#include <QString>

namespace qv::cloud::client {

/// Markup from outside (a product's release notes, which the cloud sends as HTML) cut down to what the window's text
/// items may read. They would obey every element, attribute and address in it on the GUI thread: read a local file or
/// device that a picture names, decode inline data at the size it declares, and lay out tables nested thousands deep
/// for minutes. Safe to call from any thread.
class OutsideMarkup final
{
public:
    /// Release notes use three or four levels: a list in a list, an item, emphasis and a link in it.
    static constexpr int deepestNesting = 8;
    /// In characters, the note on the cut included. The notes of a product's whole history take some kilobytes; a
    /// text item lays out a word this long in less than half a second, and one twice as long in more than a second.
    static constexpr qsizetype longestMarkup = 32 * 1024;
    /// Paragraphs, headings, lists, their items and rules. A text item lays out its blocks in a time that grows with
    /// their square: a thousand take about a quarter of a second, two thousand one to two seconds. The notes of two
    /// hundred releases, with three changes each, hold a thousand.
    static constexpr int mostBlocks = 1000;
    /// Each may declare up to the artwork's largest size, and costs as much decoded.
    static constexpr int mostPictures = 8;

    /// `html` as well-formed, escaped markup of the elements that release notes use: headings, paragraphs, lists,
    /// emphasis, code, quotations, links, line breaks, rules and pictures. A link keeps its address, which the window
    /// judges when it is clicked; a picture keeps its address only when it is on the network, and otherwise shows its
    /// description. No other attribute is kept. The tags of other elements are dropped and their text stays, except
    /// the content of scripts, styles and the like, which is no text. So are the tags of elements nested deeper than
    /// `deepestNesting` and of pictures past `mostPictures`. Entities become the characters that they stand for.
    /// Where the result would grow past `longestMarkup` or `mostBlocks`, it ends with a note that the text goes on. A
    /// null `html` gives a null text.
    [[nodiscard]] static QString cleaned(QString const& html);
};

} // namespace qv::cloud::client
