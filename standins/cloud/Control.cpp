#include "standins/cloud/Control.h"

#include "libs/commons/CatalogueConstants.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace standins::cloud {

namespace {

using catalogue::Packaging;
using catalogue::ProductKind;
using nlohmann::json;

/// The JSON object of a command. A key that nothing reads is an error, or a misspelt one would go unnoticed.
class Arguments
{
public:
    // An empty body counts as an empty object, since the parser throws on empty input and many
    // commands need no arguments. Keep the parentheses: with braces the JSON library may wrap the
    // parsed value in an array.
    explicit Arguments(std::string const& body)
        : m_unread(body.empty() ? json::object() : json::parse(body))
    {
    }

    template <class Value>
    Value required(std::string const& key)
    {
        // `at` throws when the key is absent and `get` when the value has the wrong type. Both end
        // as a 400 reply.
        auto value = m_unread.at(key).get<Value>();
        m_unread.erase(key);
        return value;
    }

    /// Leaves `target` alone when the key is absent.
    template <class Value>
    void read(std::string const& key, Value& target)
    {
        if (m_unread.contains(key)) {
            target = required<Value>(key);
        }
    }

    // Chosen over the overload above for optional targets, and converts to the inner type. An
    // absent key leaves the optional as it was, but an explicit null for a number or a string
    // throws.
    template <class Value>
    void read(std::string const& key, std::optional<Value>& target)
    {
        if (m_unread.contains(key)) {
            target = required<Value>(key);
        }
    }

    // Has to come after the last read, since it takes whatever is still there for a mistake. With
    // `{"path": "/files/", "tmes": 1}`, reading `path` and `times` leaves `{"tmes": 1}`, which is
    // then quoted in the error.
    void finish() const
    {
        if (!m_unread.empty()) {
            throw std::invalid_argument{"unknown arguments: " + m_unread.dump()};
        }
    }

private:
    // Shrinks with each key that is read.
    json m_unread;
};

// Used in both directions: `describe` goes from value to name, `readNamed` from name to value. The
// names therefore have to differ within a map.
template <class Enum>
using Names = std::map<Enum, std::string>;

Names<ProductKind> const kindNames{{ProductKind::Application, "application"},
                                   {ProductKind::Plugin, "plugin"},
                                   {ProductKind::Content, "content"},
                                   {ProductKind::Bundle, "bundle"}};
Names<Packaging> const packagingNames{
    {Packaging::Pkg, "pkg"}, {Packaging::Dmg, "dmg"}, {Packaging::Iso, "iso"}, {Packaging::Zip, "zip"}};

// Starts from the name of the present value, so an absent key finds its way back to that same
// value and the default survives. A `kind` of "plugin" gives `ProductKind::Plugin`, while
// "plug-in" throws "unknown kind: plug-in". The present value itself needs an entry in `names`, or
// `at` throws.
template <class Enum>
void readNamed(Arguments& arguments, std::string const& key, Names<Enum> const& names, Enum& target)
{
    auto name = names.at(target);
    arguments.read(key, name);
    auto const entry = std::ranges::find(names, name, &Names<Enum>::value_type::second);
    if (entry == names.end()) {
        throw std::invalid_argument{"unknown " + key + ": " + name};
    }
    target = entry->first;
}

// The client has a fixed identifier and is not looked up in the catalogue. The comparison is
// exact, so "portavo" would be looked up like any other product.
qv::commons::UPID upidOf(Cloud& cloud, std::string const& productName)
{
    return productName == "Portavo" ? qv::commons::s_clientUpid : cloud.catalogue().productNamed(productName).upid;
}

json describe(catalogue::Artifact const& artifact)
{
    return {{"id", toString(artifact.id)},
            {"type", catalogue::typeText(artifact.type)},
            {"version", catalogue::versionText(artifact.version)},
            {"fileName", artifact.fileName},
            {"fileSize", artifact.fileSize}};
}

// The artifacts come from the catalogue and not from `product`, so they are those of the moment of
// the call. A new `ProductKind` needs an entry in `kindNames`, or `at` throws here.
json describe(Cloud& cloud, catalogue::Product const& product)
{
    auto artifacts = json::array();
    for (auto const& artifact : cloud.catalogue().artifacts(product.upid)) {
        artifacts.push_back(describe(artifact));
    }
    return {{"name", product.name},         {"upid", toString(product.upid)}, {"kind", kindNames.at(product.kind)},
            {"regKey", product.regKey},     {"binName", product.binName},     {"licensed", product.licensed},
            {"isPlayer", product.isPlayer}, {"artifacts", artifacts}};
}

/// A large package takes longer to build than a client waits for its metalink.
void buildPackages(Cloud& cloud, qv::commons::UPID const& upid)
{
    // The calls are made for their effect and the results dropped. The command is not answered
    // before the last of them has returned.
    for (auto const& artifact : cloud.catalogue().artifacts(upid)) {
        std::ignore = cloud.catalogue().packageFile(artifact.id);
    }
}

// Only `path` is required; what is not given keeps the default from `Fault`. `{"path": "/files/",
// "times": 1, "cutAfterBytes": 4096}` cuts one download short after 4096 bytes. A new member of
// `Fault` can be set from outside only once it is read here.
json addFault(Cloud& cloud, Arguments& arguments)
{
    Fault fault{.path = arguments.required<std::string>("path")};
    arguments.read("times", fault.times);
    arguments.read("status", fault.status);
    arguments.read("errorId", fault.errorId);
    arguments.read("body", fault.body);
    arguments.read("contentType", fault.contentType);
    arguments.read("headers", fault.headers);
    arguments.read("hold", fault.hold);
    arguments.read("bytesPerSecond", fault.bytesPerSecond);
    arguments.read("stallAfterBytes", fault.stallAfterBytes);
    arguments.read("cutAfterBytes", fault.cutAfterBytes);
    arguments.read("wrongBytes", fault.wrongBytes);
    arguments.read("endlessHeaders", fault.endlessHeaders);
    arguments.read("hugeChunk", fault.hugeChunk);
    // Before `add`, so that a misspelt key does not leave a broader fault in force than was meant.
    arguments.finish();
    cloud.faults().add(std::move(fault));
    return {};
}

json listRequests(Cloud& cloud, Arguments& /*arguments*/)
{
    // An explicit array, so that an empty log is answered with `[]` and not with `null`.
    auto requests = json::array();
    // Without their bodies, which hold passwords.
    for (auto const& request : cloud.log().requests()) {
        requests.push_back({{"method", request.method},
                            {"path", request.path},
                            {"query", request.query},
                            {"headers", request.headers},
                            {"status", request.status}});
    }
    return requests;
}

json listProducts(Cloud& cloud, Arguments& /*arguments*/)
{
    auto products = json::array();
    for (auto const& product : cloud.catalogue().products()) {
        products.push_back(describe(cloud, product));
    }
    return products;
}

json addProduct(Cloud& cloud, Arguments& arguments)
{
    catalogue::Product product{.name = arguments.required<std::string>("name")};
    readNamed(arguments, "kind", kindNames, product.kind);
    readNamed(arguments, "packaging", packagingNames, product.packaging);
    arguments.read("licensed", product.licensed);
    arguments.read("needsRestart", product.needsRestart);
    arguments.read("payloadBytes", product.payloadBytes);
    // A bundle that the application knows by its identifier.
    std::optional<std::string> upid;
    // Optional, to tell an absent key from a given one: without it `product.upid` keeps its
    // default when it goes to the catalogue.
    arguments.read("upid", upid);
    if (upid) {
        product.upid = qv::commons::toUPID(*upid);
    }
    std::vector<std::string> members;
    arguments.read("members", members);
    // Members are given by name and looked up before the bundle itself is added.
    for (auto const& member : members) {
        product.members.push_back(upidOf(cloud, member));
    }
    arguments.finish();

    // The product is moved away, so only the one that `add` returns may be used from here on.
    product = cloud.catalogue().add(std::move(product));
    buildPackages(cloud, product.upid);
    return describe(cloud, product);
}

json publishRelease(Cloud& cloud, Arguments& arguments)
{
    auto const upid = upidOf(cloud, arguments.required<std::string>("product"));
    catalogue::Release release{.version = qv::commons::toVersionNumber(arguments.required<std::string>("version"))};
    arguments.read("notes", release.notes);
    arguments.read("hasFullInstaller", release.hasFullInstaller);
    arguments.finish();

    auto const update = cloud.catalogue().publish(upid, std::move(release));
    // Goes through all artifacts of the product, not just the new one.
    buildPackages(cloud, upid);
    return describe(update);
}

json addAccount(Cloud& cloud, Arguments& arguments)
{
    auto const email = arguments.required<std::string>("email");
    auto const password = arguments.required<std::string>("password");
    arguments.finish();
    // `add` itself reports a taken address, so there is no separate check beforehand.
    if (!cloud.accounts().add(email, password)) {
        throw std::invalid_argument{"the account exists: " + email};
    }
    return {};
}

json setLicences(Cloud& cloud, Arguments& arguments)
{
    // Stands unless the command names another account. `products` is required even so, though its
    // list may be empty.
    std::string email = demoEmail;
    arguments.read("email", email);
    Accounts::Licences licences;
    for (auto const& name : arguments.required<std::vector<std::string>>("products")) {
        licences.push_back(upidOf(cloud, name));
    }
    arguments.finish();
    cloud.accounts().setLicences(email, licences);
    return {};
}

json setFeatureToggles(Cloud& cloud, Arguments& arguments)
{
    // The toggles lie together under one key, so `finish` checks that key but not the names inside
    // it.
    auto toggles = arguments.required<Cloud::FeatureToggles>("toggles");
    arguments.finish();
    cloud.setFeatureToggles(std::move(toggles));
    return {};
}

json listViolations(Cloud& cloud, Arguments& /*arguments*/)
{
    return cloud.log().violations();
}

/// A command that only calls `action` of the cloud's `component`.
template <auto component, auto action>
json call(Cloud& cloud, Arguments& arguments)
{
    // Refuses arguments that the action could not honour: a DELETE of the faults with a `path`
    // fails instead of clearing all of them.
    arguments.finish();
    ((cloud.*component)().*action)();
    return {};
}

// `run` is a plain function pointer, which is why the listing functions take an `Arguments` that
// they ignore.
struct Command
{
    std::string_view method;
    std::string_view path;
    json (*run)(Cloud&, Arguments&);
};

// Paths are compared whole, and one path may stand here once for each method.
constexpr std::array commands{
    Command{"POST", "/control/faults", addFault},
    Command{"DELETE", "/control/faults", call<&Cloud::faults, &Faults::clear>},
    Command{"POST", "/control/tokens/expire", call<&Cloud::accounts, &Accounts::expireAccessTokens>},
    Command{"POST", "/control/tokens/revoke", call<&Cloud::accounts, &Accounts::revokeTokens>},
    Command{"GET", "/control/requests", listRequests},
    Command{"DELETE", "/control/requests", call<&Cloud::log, &RequestLog::clearRequests>},
    Command{"GET", "/control/violations", listViolations},
    Command{"DELETE", "/control/violations", call<&Cloud::log, &RequestLog::clearViolations>},
    Command{"GET", "/control/products", listProducts},
    Command{"POST", "/control/products", addProduct},
    Command{"POST", "/control/releases", publishRelease},
    Command{"POST", "/control/accounts", addAccount},
    Command{"PUT", "/control/licences", setLicences},
    Command{"PUT", "/control/toggles", setFeatureToggles},
};

// Writes compact JSON and replaces invalid UTF-8. By default `dump` would throw on it, and
// recorded paths and headers may hold any bytes.
Reply jsonReply(int status, json const& body)
{
    return {.status = status,
            .contentType = mediaType::json,
            .body = body.dump(-1, ' ', false, json::error_handler_t::replace)};
}

} // namespace

Reply answerControlRequest(Cloud& cloud, Request const& request)
{
    // Both have to match, so a known path with the wrong method is answered with 404 too.
    auto const command = std::ranges::find_if(commands, [&request](Command const& candidate) {
        return candidate.method == request.method && candidate.path == request.path;
    });
    if (command == commands.end()) {
        return jsonReply(status::notFound, {{"error", "unknown command"}});
    }
    // Parsing lies inside the block as well, so a malformed body gets a 400 reply like a missing
    // key.
    try {
        Arguments arguments{request.body};
        return jsonReply(status::ok, command->run(cloud, arguments));
    } catch (std::exception const& error) {
        return jsonReply(status::badRequest, {{"error", error.what()}});
    }
}

} // namespace standins::cloud
