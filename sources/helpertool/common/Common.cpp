#include "helpertool/common/Common.h"

#include <utility>

namespace qv::cloud::helper {

namespace {

using platform::StringList;

constexpr unsigned versionComponents = 4;

namespace key {
constexpr auto choiceChangesXML = "choiceChangesXML";
constexpr auto destination = "destination";
constexpr auto domain = "domain";
constexpr auto fifoOutName = "fifoOutName";
constexpr auto fileErrName = "fileErrName";
constexpr auto options = "options";
constexpr auto overwriteIfExists = "overwrite-if-exists";
constexpr auto path = "path";
constexpr auto pkg = "pkg";
constexpr auto preferenceKey = "key";
constexpr auto protocolVersion = "pvh-version";
constexpr auto recursive = "recursive";
constexpr auto returnCode = "return-code";
constexpr auto showChoicesXML = "showChoicesXML";
constexpr auto source = "source";
constexpr auto success = "success";
constexpr auto target = "target";
constexpr auto value = "value";
constexpr auto verboseR = "verboseR";
constexpr auto version = "version";
} // namespace key

XPCObject makeRequest(std::string_view actionName, XPCObject arguments)
{
    arguments.emplace(action::key, std::string(actionName));
    arguments.emplace(key::protocolVersion, commons::toString(getPVHVersion(), versionComponents));
    return arguments;
}

template <typename Value>
std::optional<Value> optionalArgument(XPCObject const& request, char const* name)
{
    auto value = platform::findProperty<Value>(request, name);
    if (!value && request.contains(name)) {
        throw MalformedRequest(std::string("the request's \"") + name + "\" has the wrong type");
    }
    return value;
}

template <typename Value = std::string>
Value argument(XPCObject const& request, char const* name)
{
    auto value = optionalArgument<Value>(request, name);
    if (!value) {
        throw MalformedRequest(std::string("the request lacks \"") + name + '"');
    }
    return std::move(*value);
}

bool flag(XPCObject const& request, char const* name)
{
    return optionalArgument<bool>(request, name).value_or(false);
}

template <typename Value>
DefaultsWriteRequest<Value> toDefaultsWriteRequestfromXPCObject(XPCObject const& object)
{
    using WireValue = std::conditional_t<std::is_integral_v<Value>, std::int64_t, Value>;
    return {argument(object, key::domain), argument(object, key::preferenceKey),
            static_cast<Value>(argument<WireValue>(object, key::value))};
}

} // namespace

commons::VersionNumber getPVHVersion()
{
    return {.major = 0, .minor = 1, .micro = 8};
}

RunInstallerRequest fromArgs(std::vector<std::string> const& arguments, std::string fifoOutName,
                             std::string fileErrName)
{
    RunInstallerRequest request{.fifoOutName = std::move(fifoOutName), .fileErrName = std::move(fileErrName)};
    for (auto next = arguments.begin(); next != arguments.end();) {
        auto const& option = *next++;
        auto const hasValue = next != arguments.end();
        if (option == "-verboseR") {
            request.verboseR = true;
        } else if (option == "-showChoiceChangesXML") {
            request.showChoicesXML = true;
        } else if (option == "-applyChoiceChangesXML" && hasValue) {
            request.choiceChangesXML = *next++;
        } else if (option == "-pkg" && hasValue) {
            request.pkg = *next++;
        } else if (option == "-target" && hasValue) {
            request.target = *next++;
        }
    }
    return request;
}

XPCObject toXPCObject(RunInstallerRequest const& request)
{
    auto object = makeRequest(action::install, {{key::pkg, request.pkg},
                                                {key::verboseR, request.verboseR},
                                                {key::showChoicesXML, request.showChoicesXML},
                                                {key::fifoOutName, request.fifoOutName},
                                                {key::fileErrName, request.fileErrName}});
    if (request.choiceChangesXML) {
        object.emplace(key::choiceChangesXML, *request.choiceChangesXML);
    }
    if (request.target) {
        object.emplace(key::target, *request.target);
    }
    return object;
}

XPCObject toXPCObject(DefaultsWriteRequest<std::string> const& request)
{
    return makeRequest(action::defaultsWrite,
                       {{key::domain, request.domain}, {key::preferenceKey, request.key}, {key::value, request.value}});
}

XPCObject toXPCObject(DefaultsWriteRequest<std::int32_t> const& request)
{
    return makeRequest(
        action::defaultsWriteInt,
        {{key::domain, request.domain}, {key::preferenceKey, request.key}, {key::value, std::int64_t{request.value}}});
}

XPCObject toXPCObject(CreateDirRequest const& request)
{
    return makeRequest(action::mkdir, {{key::path, request.path}});
}

XPCObject toXPCObject(RemoveRequest const& request)
{
    return makeRequest(action::remove, {{key::path, request.path}, {key::recursive, request.recursive}});
}

XPCObject toXPCObject(CopyFileRequest const& request)
{
    return makeRequest(action::copyFile, {{key::source, request.source},
                                          {key::destination, request.destination},
                                          {key::overwriteIfExists, request.overwriteIfExists}});
}

XPCObject toXPCObject(SelfUninstallRequest const&)
{
    return {{std::string(action::key), std::string(action::selfUninstall)}};
}

XPCObject toXPCObject(ExtractArchiveRequest const& request)
{
    return makeRequest(
        action::extractArchive,
        {{key::source, request.source}, {key::destination, request.destination}, {key::options, request.options}});
}

XPCObject toXPCObject(ExpandPackageRequest const& request)
{
    return makeRequest(action::expandPackage, {{key::source, request.source}, {key::destination, request.destination}});
}

XPCObject versionRequest()
{
    return makeRequest(action::version, {});
}

template <>
RunInstallerRequest fromXPCObject(XPCObject const& object)
{
    return {
        .fifoOutName = optionalArgument<std::string>(object, key::fifoOutName).value_or(""),
        .fileErrName = optionalArgument<std::string>(object, key::fileErrName).value_or(""),
        .verboseR = flag(object, key::verboseR),
        .showChoicesXML = flag(object, key::showChoicesXML),
        .choiceChangesXML = optionalArgument<std::string>(object, key::choiceChangesXML),
        .pkg = optionalArgument<std::string>(object, key::pkg).value_or(""),
        .target = optionalArgument<std::string>(object, key::target),
    };
}

template <>
DefaultsWriteRequest<std::string> fromXPCObject(XPCObject const& object)
{
    return toDefaultsWriteRequestfromXPCObject<std::string>(object);
}

template <>
DefaultsWriteRequest<std::int32_t> fromXPCObject(XPCObject const& object)
{
    return toDefaultsWriteRequestfromXPCObject<std::int32_t>(object);
}

template <>
DefaultsReadRequest fromXPCObject(XPCObject const& object)
{
    return {argument(object, key::domain), argument(object, key::preferenceKey)};
}

template <>
DefaultsDeleteRequest fromXPCObject(XPCObject const& object)
{
    return {argument(object, key::domain)};
}

template <>
CreateDirRequest fromXPCObject(XPCObject const& object)
{
    return {argument(object, key::path)};
}

template <>
RemoveRequest fromXPCObject(XPCObject const& object)
{
    return {argument(object, key::path), flag(object, key::recursive)};
}

template <>
CopyFileRequest fromXPCObject(XPCObject const& object)
{
    return {argument(object, key::source), argument(object, key::destination), flag(object, key::overwriteIfExists)};
}

template <>
ExtractArchiveRequest fromXPCObject(XPCObject const& object)
{
    return {argument(object, key::source), argument(object, key::destination),
            argument<StringList>(object, key::options)};
}

template <>
ExpandPackageRequest fromXPCObject(XPCObject const& object)
{
    return {argument(object, key::source), argument(object, key::destination)};
}

template <>
RunInstallerResponse fromXPCObject(XPCObject const& object)
{
    return {InstallCode{platform::findProperty<std::int64_t>(object, key::returnCode).value_or(0)}};
}

template <>
SimpleResponse fromXPCObject(XPCObject const& object)
{
    return {platform::findProperty<bool>(object, key::success).value_or(false)};
}

template <>
VersionResponse fromXPCObject(XPCObject const& object)
{
    return {commons::toVersionNumber(platform::findProperty<std::string>(object, key::version).value_or(""))};
}

void fill(XPCObject& reply, RunInstallerResponse const& response)
{
    reply.insert_or_assign(key::returnCode, static_cast<std::int64_t>(response.returnCode));
}

void fill(XPCObject& reply, SimpleResponse const& response)
{
    reply.insert_or_assign(key::success, response.success);
}

void fill(XPCObject& reply, VersionResponse const& response)
{
    reply.insert_or_assign(key::version, commons::toString(response.version, versionComponents));
}

void fill(XPCObject& reply, DefaultsReadResponse const& response)
{
    reply.insert_or_assign(key::value, response.value);
}

} // namespace qv::cloud::helper
