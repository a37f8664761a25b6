#pragma once

#include <QObject>
#include <QString>

namespace qv::cloud::client {

/// Hands the links that the scene shows to the system's browser or mail program, the singleton `Links` of the scene.
/// Release notes, a product's website and messages hold links from outside, and the system's opener starts whatever
/// a file address, a desktop entry or another program's scheme names; so only a link that `openableLink` takes is
/// handed on, and any other is refused and logged, with nothing else done. Every link that the scene shows, in a text
/// from outside or in one of ours, comes this way; only the About dialog opens a file of the bundle by itself. GUI
/// thread only.
class LinkOpener final : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void open(QString const& link) const;
};

} // namespace qv::cloud::client
