#pragma once

#include <QString>
#include <QTextDocument>

namespace qv::test {

/// What a reader sees of `richText`: its letters without the markup. An image becomes one object character, and a link
/// its visible text alone, so a name that holds either does not read as it stands.
[[nodiscard]] inline QString asRead(QString const& richText)
{
    QTextDocument document;
    document.setHtml(richText);
    return document.toPlainText();
}

} // namespace qv::test
