#include "client/shell/window/About.h"

#include "client/common/ClientVersion.h"
#include "client/common/FileLocations.h"
#include "client/viewmodels/application/AboutViewModel.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <stdexcept>

// The macro works only outside a namespace.
static void loadTexts()
{
    Q_INIT_RESOURCE(texts);
}

namespace qv::cloud::client {
namespace {

constexpr auto copyrightYear = "2020";

/// In a new order each time, so that nobody always comes last.
QString team()
{
    // Has to run before the open, since the path `:/txt` exists only once the resource is
    // registered.
    loadTexts();
    QFile file(QStringLiteral(":/txt/team.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }

    auto names = QString::fromUtf8(file.readAll()).split(',');
    for (auto& name : names) {
        // The split keeps the blanks around a comma and a final line break: "Ann, Bo\n" gives
        // "Ann" and " Bo\n".
        name = name.trimmed();
    }
    std::shuffle(names.begin(), names.end(), *QRandomGenerator::global());
    return names.join(QStringLiteral(", "));
}

QString ariaLicenseFile()
{
    // The path is only put together here; nobody checks that the file exists.
    try {
        return appRootDir().filePath(QStringLiteral("Contents/Resources/aria2c-license.txt"));
    } catch (std::runtime_error const&) {
        return {};
    }
}

} // namespace

void About::setup(AboutViewModel& viewModel)
{
    viewModel.setVersion(clientVersionText());
    viewModel.setTeam(team());
    viewModel.setCopyright(tr("© %1 Velmora GmbH. All rights reserved.").arg(copyrightYear));
    viewModel.setAriaLicenseFile(ariaLicenseFile());
}

} // namespace qv::cloud::client
