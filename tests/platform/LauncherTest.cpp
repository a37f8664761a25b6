#include "platform/service/Launcher.h"

#include "platform/files/FileDescriptor.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/Wait.h"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace qv::platform {
namespace {

namespace fs = boost::filesystem;

/// A service of the current root whose program is a script of the test's own, stopped at the end of the scope.
struct LaunchedService : testing::Test
{
    void install(std::string const& script) const
    {
        test::writeFile(service.jobFile(), "");
        test::writeFile(service.executable(), "#!/usr/bin/python3\n" + script);
        fs::permissions(service.executable(), fs::owner_all);
    }

    ~LaunchedService() override { stopService(service); }

    test::TemporaryRoot const root;
    Service const service{"com.velmora.Portavo.Probe"};
};

TEST_F(LaunchedService, LearnsTheWriterOfWhatTheLaunchingConnectionWroteBeforeTheServiceAskedForIt)
{
    // Like the helper, it accepts a connection, looks at who made it, and only then asks for the writer of each piece.
    install(R"(
import os, socket, struct, sys
os.chdir(os.path.dirname(os.path.abspath(sys.argv[0])) + "/../..")
listener = socket.socket(fileno=3)
listener.setblocking(True)
connection, _ = listener.accept()
connection.setblocking(True)
open("accepted", "w").close()
open("asking").readline()
connection.setsockopt(socket.SOL_SOCKET, socket.SO_PASSCRED, 1)
data, attached, _, _ = connection.recvmsg(4096, socket.CMSG_SPACE(12))
writers = [struct.unpack("iII", item[2])[0] for item in attached if item[1] == socket.SCM_CREDENTIALS]
open("read.new", "w").write(data.decode() + " from " + " ".join(map(str, writers)))
os.rename("read.new", "read")
)");
    ASSERT_EQ(::mkfifo((root / "asking").c_str(), S_IRUSR | S_IWUSR), 0);

    auto const connection = connectToService(service);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(test::waitUntil([&] { return exists(root / "accepted"); }));
    ASSERT_TRUE(connection.writeAll("request"));
    // Held open until the service has read the line, which would be lost with the last descriptor of the pipe.
    auto const asking = FileDescriptor::open(root / "asking", O_RDWR);
    ASSERT_TRUE(asking.writeAll("ask\n"));

    ASSERT_TRUE(test::waitUntil([&] { return exists(root / "read"); }));
    EXPECT_EQ(test::readFile(root / "read"), "request from " + std::to_string(::getpid()));
}

} // namespace
} // namespace qv::platform
