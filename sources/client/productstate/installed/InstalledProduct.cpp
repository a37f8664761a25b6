#include "client/productstate/installed/InstalledProduct.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>

namespace qv::cloud::client {

namespace {

struct Component
{
    InstallLocation InstalledProduct::*location;
    char const* name;
};

constexpr std::array components{
    Component{&InstalledProduct::installDir, QT_TRANSLATE_NOOP("InstalledProduct", "application")},
    Component{&InstalledProduct::contentDir, QT_TRANSLATE_NOOP("InstalledProduct", "content")},
    Component{&InstalledProduct::installDirVst, QT_TRANSLATE_NOOP("InstalledProduct", "32 bit VST plugin")},
    Component{&InstalledProduct::installDirVst64, QT_TRANSLATE_NOOP("InstalledProduct", "64 bit VST plugin")},
};

} // namespace

bool InstalledProduct::hasBrokenLocation() const
{
    return std::ranges::any_of(components,
                               [this](Component const& component) { return (this->*component.location).isBroken(); });
}

QString missingComponentsFailureReason(InstalledProduct const& product)
{
    QStringList missing;
    for (auto const& [location, name] : components) {
        if ((product.*location).isBroken()) {
            missing.append(QCoreApplication::translate("InstalledProduct", name));
        }
    }
    if (missing.size() > 1) {
        missing.last().prepend(QCoreApplication::translate("InstalledProduct", "nor the "));
    }

    return QCoreApplication::translate(
               "InstalledProduct",
               "Portavo could not find the %1 for %2. You may have trouble using or updating this product")
        .arg(missing.join(QStringLiteral(", ")), product.name);
}

} // namespace qv::cloud::client
