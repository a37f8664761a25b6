#pragma once

#include <QSize>
#include <QString>
#include <QUrl>

#include <ostream>

// GoogleTest finds these by argument-dependent lookup, and would otherwise print Qt's values as bytes.

inline void PrintTo(QString const& text, std::ostream* stream)
{
    *stream << '"' << text.toStdString() << '"';
}

inline void PrintTo(QUrl const& url, std::ostream* stream)
{
    PrintTo(url.toString(), stream);
}

inline void PrintTo(QSize const& size, std::ostream* stream)
{
    *stream << size.width() << " x " << size.height();
}
