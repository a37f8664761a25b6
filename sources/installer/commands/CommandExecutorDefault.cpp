#include "installer/commands/CommandExecutorDefault.h"

#include "helper/Client.h"
#include "installer/Exception.h"
#include "installer/commands/PrivilegedCopy.h"

namespace qv::installer::util {

namespace {

using cloud::helper::Client;

void require(bool condition, Exception::Type failure)
{
    if (!condition) {
        throw Exception(failure);
    }
}

Client& installedHelper()
{
    require(Client::serviceInstalled(), Exception::Type::PrivilegesError);
    return Client::instance();
}

void run(std::string const& commandLine, LineCallback const& onLine)
{
    require(runInShell(commandLine, onLine).has_value(), Exception::Type::InstallerExecutableError);
}

} // namespace

void CommandExecutorDefault::execute(std::string const& command, LineCallback const& onLine, Arguments const& arguments)
{
    auto commandLine = command;
    for (auto const& argument : arguments) {
        commandLine += ' ' + (argument == k_mergeErrorStream ? argument : escapeForShell(argument));
    }
    run(commandLine, onLine);
}

void CommandExecutorDefault::executeWithPrivileges(std::string const& command, LineCallback const& onLine,
                                                   Arguments const& arguments)
{
    auto& helper = installedHelper();
    if (command == k_cmdMakedir && arguments.size() >= 2) {
        if (helper.createDirSync(arguments[1])) {
            onLine({});
        }
    } else if (command == k_cmdRemove && arguments.size() >= 3) {
        auto const recursive = arguments[0] == "-r" || arguments[1] == "-r";
        if (helper.removeSync(arguments[2], recursive)) {
            onLine({});
        }
    } else if (command == k_cmdInstallerExecutablePath) {
        require(helper.runInstaller(arguments, onLine).succeeded(), Exception::Type::InstallerRunError);
    } else if (command == k_cmdCopy && arguments.size() >= 5) {
        detail::copyFileUsingPortavoHelper(arguments[3], arguments[4], onLine);
    }
}

void CommandExecutorDefault::writePlist(std::string const& domain, std::string const& key, PreferenceValue const& value)
{
    auto const write = [&](auto const& typed) { return installedHelper().defaultsWriteSync(domain, key, typed); };
    require(std::visit(write, value), Exception::Type::InstallerRunError);
}

void CommandExecutorDefault::expandPackage(std::string const& source, std::string const& destination)
{
    require(installedHelper().expandPackageSync(source, destination), Exception::Type::ExtractionError);
}

void CommandExecutorDefault::extractArchive(std::string const& source, std::string const& destination,
                                            Arguments const& options)
{
    require(installedHelper().extractArchiveSync(source, destination, options), Exception::Type::ExtractionError);
}

std::string CommandExecutorDefault::execute(std::string const& command)
{
    std::string output;
    run(command, [&](std::string const& chunk) { output += chunk; });
    return output;
}

} // namespace qv::installer::util
