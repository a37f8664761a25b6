#include "helpertool/CommandHandlers.h"

#include "helpertool/ArchiveExtraction.h"
#include "helpertool/Shell.h"
#include "helpertool/common/CommandAssembly.h"
#include "platform/SystemLog.h"

#include <boost/algorithm/string/trim.hpp>

#include <locale>

namespace qv::cloud::helper {

namespace {

/// What tar reads from its standard input in place of a named archive.
constexpr char standardInputName[] = "-";

SimpleResponse logAndRun(std::string const& commandLine)
{
    logCommand(commandLine);
    // The shell would report success for an empty line.
    return {!commandLine.empty() && runCommand(commandLine)};
}

} // namespace

DefaultsReadResponse defaultsReadHandler(DefaultsReadRequest const& request)
{
    auto const commandLine = assembleDefaultsReadCommand(request);
    logCommand(commandLine);
    return {commandLine.empty() ? "" : boost::algorithm::trim_copy(exec(commandLine), std::locale::classic())};
}

template <typename Value>
SimpleResponse defaultsWriteHandler(DefaultsWriteRequest<Value> const& request)
{
    return logAndRun(assembleDefaultsWriteCommand(request));
}

template SimpleResponse defaultsWriteHandler(DefaultsWriteRequest<std::string> const&);
template SimpleResponse defaultsWriteHandler(DefaultsWriteRequest<std::int32_t> const&);

SimpleResponse defaultsDeleteHandler(DefaultsDeleteRequest const& request)
{
    return logAndRun(assembleDefaultsDeleteCommand(request));
}

SimpleResponse extractArchiveHandler(ExtractArchiveRequest const& request)
{
    if (auto const refused = refusedArchiveOption(request.options)) {
        platform::writeSystemLog(platform::LogPriority::Error,
                                 "error: " + request.source + ": tar is not run with the option " + quote(*refused)
                                     + ", which is not one that the installer sends");
        return {false};
    }
    // Without a destination tar would extract into whatever folder we happen to be in.
    if (request.source.empty() || request.destination.empty()) {
        return {false};
    }
    // tar reads the archive from the descriptor that was examined, rather than open whatever its name leads to then.
    auto fromInput = request;
    fromInput.source = standardInputName;
    return {extractArchive(request.source, request.destination, extractArchiveArguments(fromInput))};
}

SimpleResponse expandPackageHandler(ExpandPackageRequest const& request)
{
    // pkgutil reads the package that was examined, and makes the expansion in the folder that was examined.
    return {!request.source.empty() && !request.destination.empty()
            && expandPackage(request.source, request.destination)};
}

} // namespace qv::cloud::helper
