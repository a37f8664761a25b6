#include "platform/service/CodeSignature.h"

#include "platform/PreferenceDomain.h"
#include "platform/detail/SystemCall.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileDigest.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

namespace qv::platform {

namespace {

/// Enough to keep a program and the few strangers that try it, without growing on a stream of new files.
constexpr std::size_t rememberedExecutables = 64;

/// An executable that is not changed keeps all of these; one that is written or touched changes its times.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;

    auto operator<=>(FileIdentity const&) const = default;
};

std::int64_t nanoseconds(timespec const& time)
{
    constexpr std::int64_t perSecond = 1'000'000'000;
    return static_cast<std::int64_t>(time.tv_sec) * perSecond + time.tv_nsec;
}

FileDescriptor openExecutable(int process)
{
    return FileDescriptor::open("/proc/" + std::to_string(process) + "/exe", O_RDONLY);
}

std::optional<FileIdentity> identityOf(FileDescriptor const& file)
{
    struct stat status = {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino, status.st_size, nanoseconds(status.st_mtim),
                        nanoseconds(status.st_ctim)};
}

/// Digests of the executables that were examined, so that a client is not read again for each of its messages.
class DigestCache
{
public:
    std::optional<std::string> digestOf(FileDescriptor const& file, FileIdentity const& identity)
    {
        {
            std::scoped_lock const lock(m_mutex);
            if (auto const known = m_digests.find(identity); known != m_digests.end()) {
                return known->second;
            }
        }
        auto digest = platform::digestOf(file, DigestAlgorithm::Sha256);
        if (digest) {
            std::scoped_lock const lock(m_mutex);
            if (m_digests.size() >= rememberedExecutables) {
                m_digests.clear();
            }
            m_digests.emplace(identity, *digest);
        }
        return digest;
    }

private:
    std::mutex m_mutex;
    std::map<FileIdentity, std::string> m_digests;
};

DigestCache& digestCache()
{
    static DigestCache cache;
    return cache;
}

/// Of a process's namespace of that kind, what tells it apart from every other.
std::optional<std::pair<dev_t, ino_t>> namespaceOf(std::string const& process, char const* kind)
{
    struct stat status = {};
    if (::stat(("/proc/" + process + "/ns/" + kind).c_str(), &status) != 0) {
        return std::nullopt;
    }
    return std::pair(status.st_dev, status.st_ino);
}

// Within pid and user namespaces of its own making, a process holds the rights to name any other process there as the
// writer of what it sends, and the kernel passes that on. Outside the service's own namespaces, nobody but the
// system's administrator holds those rights.
bool sharesOurNamespaces(int process)
{
    return std::ranges::all_of(std::array{"pid", "user"}, [&](char const* kind) {
        auto const theirs = namespaceOf(std::to_string(process), kind);
        return theirs && theirs == namespaceOf("self", kind);
    });
}

/// A process descriptor becomes readable when its process ends.
bool isRunning(int pin)
{
    pollfd wait{.fd = pin, .events = POLLIN, .revents = 0};
    return pin >= 0 && detail::uninterrupted([&] { return ::poll(&wait, 1, 0); }) == 0;
}

} // namespace

std::optional<ExecutableSignature> executableSignature(int process)
{
    auto const file = openExecutable(process);
    auto const identity = file ? identityOf(file) : std::nullopt;
    auto digest = identity ? platform::digestOf(file, DigestAlgorithm::Sha256) : std::nullopt;
    if (!digest) {
        return std::nullopt;
    }
    return ExecutableSignature{.size = identity->size, .digest = std::move(*digest)};
}

std::optional<BlessedClient> blessedClient(Service const& service)
{
    auto const job = PreferenceDomain::inFile(service.jobFile()).values();
    auto const user = findProperty<std::int64_t>(job, blessedClientKey::user);
    auto digest = findProperty<std::string>(job, blessedClientKey::digest);
    if (!user || !digest) {
        return std::nullopt;
    }
    return BlessedClient{
        .user = *user, .size = findProperty<std::int64_t>(job, blessedClientKey::size), .digest = std::move(*digest)};
}

bool isBlessedClient(BlessedClient& client, Peer const& peer)
{
    if (peer.process <= 0 || peer.pin < 0 || peer.user != client.user) {
        return false;
    }
    // Opened first and confirmed after: while the pinned process still runs, its number names nobody else.
    auto const file = openExecutable(peer.process);
    auto const identity = file ? identityOf(file) : std::nullopt;
    if (!identity || !sharesOurNamespaces(peer.process) || !isRunning(peer.pin)
        || (client.size && *client.size != identity->size)) {
        return false;
    }
    if (digestCache().digestOf(file, *identity) != client.digest) {
        return false;
    }
    client.size = identity->size;
    return true;
}

} // namespace qv::platform
