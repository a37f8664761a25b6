/*
 * Turns a request into a reply by looking up its action name in a fixed table and running the
 * handler paired with it. Each table entry holds a function made from its handler by a template,
 * which decodes the request, refuses certain paths, calls the handler and encodes its response.
 * Handlers therefore deal only in typed requests and responses, and an exception thrown while
 * decoding or handling becomes a logged failure reply.
 */
#include "helpertool/EventHandler.h"

#include "helpertool/CommandHandlers.h"
#include "helpertool/FileHandlers.h"
#include "helpertool/InstallHandler.h"
#include "helpertool/common/RequestPaths.h"
#include "platform/SystemLog.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace qv::cloud::helper {

namespace {

template <typename Response>
Response const failureResponse{};

// The generic failure is value-initialized, which would not name a reason here, so the install
// response states its code explicitly.
template <>
RunInstallerResponse const failureResponse<RunInstallerResponse>{InstallCode::UnexpectedFailure};

template <typename Response, typename Request>
Response invoke(Response (*handler)(Request const&), XPCObject const& request)
{
    try {
        auto const typed = fromXPCObject<Request>(request);
        // Refused before anything is done: however long, or however its names would be read.
        if (namesARefusedPath(typed)) {
            return failureResponse<Response>;
        }
        return handler(typed);
    } catch (std::exception const& error) {
        platform::writeSystemLog(platform::LogPriority::Error, std::string("error: ") + error.what());
        return failureResponse<Response>;
    }
}

template <typename Response>
Response invoke(Response (*handler)(), XPCObject const&)
{
    return handler();
}

// The handler is a template argument, so each one yields a distinct function with the same plain
// signature, which lets handlers of different types share one table. Its type also picks the
// overload of invoke: one without parameters runs without decoding the request.
template <auto handler>
XPCObject answerWith(XPCObject const& request)
{
    XPCObject reply;
    fill(reply, helper::invoke(handler, request));
    return reply;
}

VersionResponse versionHandler()
{
    return {getPVHVersion()};
}

struct Command
{
    std::string_view action;
    XPCObject (*answer)(XPCObject const& request);
};

constexpr std::array commands{
    Command{action::install, answerWith<installHandler>},
    Command{action::defaultsRead, answerWith<defaultsReadHandler>},
    Command{action::defaultsWrite, answerWith<defaultsWriteHandler<std::string>>},
    Command{action::defaultsWriteInt, answerWith<defaultsWriteHandler<std::int32_t>>},
    Command{action::defaultsDelete, answerWith<defaultsDeleteHandler>},
    Command{action::mkdir, answerWith<mkdirHandler>},
    Command{action::remove, answerWith<removeHandler>},
    Command{action::copyFile, answerWith<copyFileHandler>},
    Command{action::version, answerWith<versionHandler>},
    Command{action::selfUninstall, answerWith<selfUninstallHandler>},
    Command{action::extractArchive, answerWith<extractArchiveHandler>},
    Command{action::expandPackage, answerWith<expandPackageHandler>},
};

} // namespace

std::optional<XPCObject> eventHandler(XPCObject const& request)
{
    auto const name = platform::findProperty<std::string>(request, action::key).value_or("");
    auto const command = std::ranges::find(commands, name, &Command::action);
    // The end check must come first, since an unmatched name leaves no entry to call.
    return command == commands.end() ? std::nullopt : std::optional(command->answer(request));
}

} // namespace qv::cloud::helper
