/*
 * Implements both reporting functions of either event logger with gmock, so that tests can expect
 * calls; with override, an Interface whose virtual functions have other signatures does not
 * compile.
 */
#pragma once

#include "uret/application/EventLoggers.h"

#include <gmock/gmock.h>

namespace qv::test {

/// `Interface` is the download or the installation event logger.
template <typename Interface>
class MockEventLogger : public Interface
{
public:
    using Event = cloud::client::Telemetry::InstallationEvent;

    MOCK_METHOD(void, update,
                (QString const&, QString const&, std::uint64_t, Event::InstallerType, Event::InstallationType,
                 Event::Source),
                (override));
    MOCK_METHOD(void, log, (cloud::client::PhaseEventLogger::State, QString const&), (override));
};

} // namespace qv::test
