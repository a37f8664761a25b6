/*
 * Installs a service from the application bundle, provided that the property lists embedded in its
 * executable name that service. `blessService` reads the executable once and uses those same bytes
 * for the check, the job file and the installed copy. The job file records the user, size and
 * digest of the calling program, which `blessedClient` later reads back. `blessService` does not
 * consult `authorizeBlessing`; that is left to its caller.
 */
#include "platform/service/Blessing.h"

#include "platform/Bundle.h"
#include "platform/Root.h"
#include "platform/detail/ExecutableImage.h"
#include "platform/detail/PropertyDocument.h"
#include "platform/files/Files.h"
#include "platform/service/CodeSignature.h"
#include "platform/service/Launcher.h"

#include <boost/filesystem/operations.hpp>

#include <unistd.h>

namespace qv::platform {

namespace fs = boost::filesystem;

namespace {

std::optional<detail::PropertyDocument> embeddedPropertyList(std::string_view image, std::string_view sectionName)
{
    // The text ends at the first zero byte, as the embedded array carries its terminator; without
    // one the whole section is taken.
    auto const section = detail::findSection(image, sectionName).value_or("");
    return detail::PropertyDocument::parse(section.substr(0, section.find('\0')));
}

bool describesService(std::optional<detail::PropertyDocument> const& document, char const* key, Service const& service)
{
    return document && findProperty<std::string>(document->values(), key) == service.label();
}

/// The embedded job description, completed with the program's place and its client.
std::optional<std::string> makeJobFile(Service const& service, std::string_view image)
{
    auto job = embeddedPropertyList(image, "__launchd_plist");
    auto const signature = executableSignature(::getpid());
    auto const program = service.executable().string();

    // The order matters: `job` and `signature` are used only after the earlier terms have shown
    // that they hold a value.
    auto const complete = describesService(embeddedPropertyList(image, "__info_plist"), "CFBundleIdentifier", service)
                          && describesService(job, "Label", service) && signature && job->set("Program", program)
                          && job->set("ProgramArguments", StringList{program})
                          && job->set(blessedClientKey::user, std::int64_t{::geteuid()})
                          && job->set(blessedClientKey::size, signature->size)
                          && job->set(blessedClientKey::digest, signature->digest);
    return complete ? std::optional(job->toXml()) : std::nullopt;
}

bool installFile(fs::path const& file, std::string_view contents, unsigned mode)
{
    // A folder that could not be made shows in the result of `replaceFile`.
    boost::system::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    return replaceFile(file, contents, mode);
}

} // namespace

bool authorizeBlessing()
{
    boost::system::error_code ignored;
    // Only a definite absence means yes; an error while looking counts as a refusal.
    return fs::status(authorizationRefusalFile(), ignored).type() == fs::file_not_found;
}

fs::path authorizationRefusalFile()
{
    return systemPath("/etc/refuse-authorization");
}

bool blessService(Service const& service)
{
    auto const bundle = applicationBundle();
    auto const image = bundle ? readFile(*bundle / "Contents/Library/LaunchServices" / service.label()) : std::nullopt;
    auto const job = image ? makeJobFile(service, *image) : std::nullopt;
    if (!job || !installFile(service.executable(), *image, executableByAll)
        || !installFile(service.jobFile(), *job, readableByAll)) {
        return false;
    }
    // Stopped only once both files are in place, so that the next start finds the new ones.
    stopService(service);
    return true;
}

} // namespace qv::platform
