// What a later instance sends the primary one over its local socket: its arguments, as Qt streams a list of texts.
// Any program of the user can connect there, so whatever it sends must leave the primary instance serving.

#include "client/common/FileLocations.h"
#include "client/shell/startup/SingleInstanceGuard.h"
#include "platform/ShortSocketPath.h"
#include "tests/fuzz/Harness.h"
#include "tests/support/TemporaryRoot.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDataStream>
#include <QLocalSocket>

#include <cstdlib>
#include <memory>
#include <optional>

using qv::cloud::client::SingleInstanceGuard;

namespace {

constexpr int connectionTimeoutMs = 5'000;

struct Primary
{
    qv::test::TemporaryRoot root;
    SingleInstanceGuard guard;
    /// Where a later instance finds it.
    qv::platform::ShortSocketPath socket{SingleInstanceGuard::folder().value() / "Portavo.socket"};
    std::optional<QStringList> received;
};

// Qt keeps referring to the count of arguments, which must outlive the application.
int s_argumentCount = 1;
std::unique_ptr<QCoreApplication> s_application;
std::unique_ptr<Primary> s_primary;

/// Everything that the socket has ready has been read once nothing more happens without waiting.
void handleWhatArrived()
{
    while (QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents)) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    s_application = std::make_unique<QCoreApplication>(s_argumentCount, *argv);
    s_primary = std::make_unique<Primary>();
    FUZZ_CHECK(s_primary->guard.isPrimary());
    QObject::connect(&s_primary->guard, &SingleInstanceGuard::secondInstanceStarted,
                     [](QStringList const& arguments) { s_primary->received = arguments; });
    // Before Qt's own globals go, which were made after ours.
    std::atexit([] {
        s_primary.reset();
        s_application.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    {
        QLocalSocket sender;
        sender.connectToServer(QString::fromStdString(s_primary->socket.path().string()));
        FUZZ_CHECK(sender.waitForConnected(connectionTimeoutMs));
        sender.write(reinterpret_cast<char const*>(data), static_cast<qint64>(size));
        FUZZ_CHECK(sender.waitForBytesWritten(connectionTimeoutMs) || size == 0);
    }
    handleWhatArrived();

    // The primary instance still hears a later one.
    s_primary->received.reset();
    QStringList const arguments{"Portavo", "--robotRpc"};
    QLocalSocket later;
    later.connectToServer(QString::fromStdString(s_primary->socket.path().string()));
    FUZZ_CHECK(later.waitForConnected(connectionTimeoutMs));
    QDataStream stream(&later);
    stream << arguments;
    FUZZ_CHECK(later.waitForBytesWritten(connectionTimeoutMs));
    handleWhatArrived();
    FUZZ_CHECK(s_primary->received == arguments);
    return 0;
}
