#pragma once

#include <QStringList>

/// Carries the command line across a self-update, after which the updater starts the application without arguments.
/// Every list begins with the program. Safe to call from any thread.
namespace qv::cloud::client::CommandLineArgumentsCache {

void save(QStringList const& arguments);

/// The saved arguments if `given` holds none, otherwise `given`. Either way the saved ones are forgotten.
QStringList restore(QStringList const& given);

} // namespace qv::cloud::client::CommandLineArgumentsCache
