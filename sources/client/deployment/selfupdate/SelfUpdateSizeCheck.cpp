/*
 * Turns the list of short volumes into the text shown to the user, one sentence per volume, joined
 * by spaces.
 */
#include "client/deployment/selfupdate/SelfUpdateSizeCheck.h"

#include "client/common/Conversions.h"

#include <QObject>
#include <QStringList>

namespace qv::cloud::client {

QString toQString(std::vector<ShortVolume> const& volumes)
{
    if (volumes.empty()) {
        throw std::invalid_argument("There is no volume with insufficient space?");
    }

    QStringList sentences;
    for (auto const& volume : volumes) {
        // All values go into one `arg` call, so a volume whose name contains "%2" is not filled in
        // again. The cast relies on `available` not being negative, which `addIfInsufficientSpace`
        // ensures by raising it to at least 0.
        sentences << QObject::tr("Not enough space on volume %1, %2 needed, but only %3 available.")
                         .arg(volume.name, humanReadableBytes(volume.required),
                              humanReadableBytes(static_cast<quint64>(volume.available)));
    }
    return sentences.join(u' ');
}

} // namespace qv::cloud::client
