#include "bench/probe/Probe.h"

#include <QGenericPlugin>

namespace bench {

/// Any Qt program loads this when QT_QPA_GENERIC_PLUGINS names it, so the program that is measured is the one that
/// ships.
class ProbePlugin final : public QGenericPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "ProbePlugin.json")

public:
    QObject* create(QString const& /*key*/, QString const& /*arguments*/) override { return new Probe; }
};

} // namespace bench

#include "ProbePlugin.moc"
