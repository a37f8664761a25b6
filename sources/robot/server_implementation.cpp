/*
 * Answers XML-RPC methods that list, describe and run keywords from one map keyed by name. The map
 * is filled through `define`, which refuses a taken name, and through `bind`, which derives names
 * from an object's slots, properties and model roles and skips taken ones. Requests are handled
 * inside `process`: a handler checks the parameters, looks the keyword up if it needs one and
 * writes its answer to `result`. A `std::exception` from a running keyword becomes a FAIL answer,
 * while a malformed request or an unknown name is thrown on as a fault.
 */
#include "robot/server_implementation.h"

#include "robot/RPCMethod.h"
#include "robot/qt/keywords.h"
#include "robot/robot_return.h"

#include <QAbstractItemModel>
#include <QQmlPropertyMap>

#include <functional>
#include <stdexcept>

namespace qv::robot {
namespace {

using anyrpc::AnyRpcException;
using anyrpc::Value;

constexpr int backlog = 5;
constexpr char name_is_no_string[] = "Invalid argument type. Keyword name must be a string: ";
constexpr char unknown_keyword[] = "Unknown keyword name: ";

// Tests the kind first so that the fault carries the caller's text. The result is a reference, to
// be used only while `parameters` lives.
std::string const& keyword_name(Value const& parameters, char const* fault_text)
{
    if (!parameters[0].IsString()) {
        throw AnyRpcException(anyrpc::InvalidParams, fault_text);
    }
    return parameters[0].GetString();
}

} // namespace

char const* const server::implementation::s_init_documentation =
    "Connects to a remote server at ``uri``.\n\n"
    "Optional ``timeout`` can be used to specify a timeout to wait when initially connecting to the server and if a "
    "connection accidentally closes.Timeout can be given as seconds(e.g. ``60``) or using Robot Framework time "
    "format(e.g. ``60s``, ``2 minutes 10 seconds``).\n\n"
    "The default timeout is typically several minutes, but it depends on the operating system and its configuration. "
    "Notice that setting a timeout that is shorter than keyword execution time will interrupt the keyword.\n\n"
    "_Example:_\n\n"
    " from a robot script you can connect to this library using the following keyword\n"
    "|     Import Library    Remote    http://127.0.0.1:8270";

server::implementation::implementation()
{
    registerRobotXmlRpcMethods();
}

void server::implementation::start(int port)
{
    if (!m_rpc_server.BindAndListen(port, backlog)) {
        throw std::runtime_error("can't bind to port for robotframework");
    }
}

int server::implementation::port() const
{
    return m_rpc_server.GetPort();
}

void server::implementation::process(std::chrono::milliseconds budget)
{
    // Keywords run inside this call, on the caller's thread. The budget has to fit an int, which
    // is about 24 days in milliseconds.
    m_rpc_server.Work(static_cast<int>(budget.count()));
}

void server::implementation::define(std::string const& name, detail::keyword const& keyword)
{
    // `try_emplace` leaves an existing entry untouched, so after a refused redefinition the first
    // keyword still works.
    if (!m_keywords.try_emplace(name, keyword).second) {
        throw std::runtime_error("Redefining keyword \"" + name + "\"!");
    }
}

void server::implementation::bind(QQmlPropertyMap const& objects)
{
    auto const keys = objects.keys();
    for (auto const& key : keys) {
        // A map value that holds no `QObject` casts to null, which the other `bind` skips.
        bind(key, qvariant_cast<QObject*>(objects.value(key)));
    }
}

void server::implementation::bind(QString const& group, QObject* object)
{
    if (object == nullptr || object->metaObject() == nullptr) {
        return;
    }
    // The order settles clashes, as the first holder of a name keeps it. If group "door" has both
    // a slot and a writable property called "open", "door.open" invokes the slot, and only
    // "door.open =" reaches the property.
    bind_slots(group, object);
    bind_properties(group, object);
    bind_model(group, qobject_cast<QAbstractItemModel*>(object));
}

void server::implementation::registerRobotXmlRpcMethods()
{
    auto const add = [this](char const* name, char const* help, auto handler) {
        // The handler is tied to this object's address, so the object must not move while the RPC
        // server holds the methods.
        auto const bound = std::bind_front(handler, this);
        m_rpc_server.GetMethodManager().AddMethod(
            std::make_unique<detail::RPCMethod<decltype(bound)>>(name, help, bound));
    };
    add("get_keyword_names", "List all available keywords", &implementation::GetKeywordNames);
    add("run_keyword", "Run a keyword", &implementation::RunKeyword);
    add("get_keyword_documentation", "get keyword documentation", &implementation::GetKeywordDocumentation);
    add("get_keyword_arguments", "get list of arguments for keyword", &implementation::GetKeywordArguments);
}

void server::implementation::GetKeywordNames(Value& /*parameters*/, Value& result) const
{
    Value::Array names;
    for (auto const& [name, keyword] : m_keywords) {
        names.emplace_back(name);
    }
    result = std::move(names);
}

void server::implementation::RunKeyword(Value& parameters, Value& result) const
{
    auto const& name = keyword_name(parameters, name_is_no_string);
    auto arguments = parameters[1];
    if (!arguments.IsArray()) {
        throw AnyRpcException(anyrpc::InvalidParams, "Invalid argument type. Parameters are not an array!");
    }
    // Looked up outside the `try`, so an unknown name is a fault of the request and not the FAIL
    // result of a keyword.
    auto const& keyword = find(name, "Unknown method name: ");
    try {
        // `execute` never returns null, so its result can be dereferenced. A keyword without a
        // result reports PASS with an empty string.
        result = detail::robot_return<Value>::pass(*keyword.execute(arguments));
    } catch (std::exception const& error) {
        result = detail::robot_return<Value>::fail(error.what());
    }
}

void server::implementation::GetKeywordDocumentation(Value& parameters, Value& result) const
{
    auto const& name = keyword_name(parameters, name_is_no_string);
    // Two reserved names ask for texts about the library itself. They are answered before the
    // lookup, so a keyword registered under such a name would not be described here.
    if (name == "__init__") {
        result = s_init_documentation;
    } else if (name == "__intro__") {
        result = m_intro_documentation;
    } else {
        auto const& keyword = find(name, unknown_keyword);
        result = detail::make_keyword_doc(keyword.documentation, keyword.argument_documentation);
    }
}

void server::implementation::GetKeywordArguments(Value& parameters, Value& result) const
{
    auto const& name = keyword_name(parameters, "Invalid argument type. Keyword name must a string: ");
    auto const& keyword = find(name, unknown_keyword);
    // The documentation list sets the count, so each documented argument is listed even where
    // names are lacking: a callable with two strings, bound without names, gives "arg1" and
    // "arg2".
    result = detail::convert_range_to_anyrpc(
        detail::generate_argument_doc(keyword.argument_names, keyword.argument_documentation.size()));
}

detail::keyword const& server::implementation::find(std::string const& name, char const* fault_text) const
{
    auto const found = m_keywords.find(name);
    if (found == m_keywords.end()) {
        throw AnyRpcException(anyrpc::MethodNotFound, fault_text + name);
    }
    return found->second;
}

void server::implementation::bind_slots(QString const& group, QObject* object)
{
    auto const* const meta = object->metaObject();
    // The count includes inherited methods, and those of base classes have the lower indexes, so
    // they claim their names first.
    for (int index = 0; index < meta->methodCount(); ++index) {
        if (auto const method = meta->method(index); method.methodType() == QMetaMethod::Slot) {
            auto const keyword = detail::qt::make_meta_method_keyword(object, method);
            // A slot is offered under two names. With the overloads "open()" and "open(QString)",
            // "door.open" stays with the one of lower index, while "door.open()" and
            // "door.open(QString)" tell them apart.
            for (auto const& name : {method.name(), method.methodSignature()}) {
                m_keywords.try_emplace(detail::qt::dot_notation(group, QString::fromLatin1(name)), keyword);
            }
        }
    }
}

void server::implementation::bind_properties(QString const& group, QObject* object)
{
    auto const* const meta = object->metaObject();
    for (int index = 0; index < meta->propertyCount(); ++index) {
        auto const property = meta->property(index);
        if (detail::qt::is_internal_property(property)) {
            continue;
        }
        auto const name = detail::qt::dot_notation(group, QString::fromLatin1(property.name()));
        m_keywords.try_emplace(name, detail::qt::make_getter_keyword(object, property));
        // A read-only property gets no setter keyword, so an attempt to write it ends as an
        // unknown name unless something else has registered that name.
        if (property.isWritable()) {
            m_keywords.try_emplace(name + " =", detail::qt::make_setter_keyword(object, property));
        }
    }
}

void server::implementation::bind_model(QString const& group, QAbstractItemModel* model)
{
    if (model == nullptr) {
        return;
    }
    // Added before the roles, so a role called "row_count" cannot take this name.
    m_keywords.try_emplace(QStringLiteral("%1:row_count").arg(group).toStdString(),
                           detail::qt::make_rowcount_keyword(model));
    // Kept in a variable because `roleNames` returns a hash by value, and the begin and end of the
    // loop must come from the same one.
    auto const roles = model->roleNames();
    for (auto role = roles.begin(); role != roles.end(); ++role) {
        m_keywords.try_emplace(QStringLiteral("%1:%2").arg(group, QString::fromLatin1(role.value())).toStdString(),
                               detail::qt::make_get_model_data_keyword(model, role.key()));
    }
}

} // namespace qv::robot
