#pragma once

#include <QObject>

namespace qv::cloud::client {

enum class ApplicationLocationStatus
{
    ReadOnly = 1,
    Writable = 2,
};

/// Whether the application runs from a place where it can update itself. The answer never changes.
class ApplicationLocationCheck : public QObject
{
public:
    virtual ApplicationLocationStatus status() const = 0;
};

} // namespace qv::cloud::client
