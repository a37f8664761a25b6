#pragma once

#include "robot/anyrpc/XmlHttpServer.h"
#include "robot/server.h"

#include <map>
#include <string>

class QAbstractItemModel;

namespace qv::robot {

/// The registry of keywords, and the protocol's four methods that answer from it. Internal to `server`.
class server::implementation final
{
public:
    implementation();

    void start(int port);
    [[nodiscard]] int port() const;
    void process(std::chrono::milliseconds budget);

    /// Throws `std::runtime_error` when the name is taken.
    void define(std::string const& name, detail::keyword const& keyword);

    void bind(QQmlPropertyMap const& objects);
    void bind(QString const& group, QObject* object);

private:
    void registerRobotXmlRpcMethods();
    void GetKeywordNames(anyrpc::Value& parameters, anyrpc::Value& result) const;
    void RunKeyword(anyrpc::Value& parameters, anyrpc::Value& result) const;
    void GetKeywordDocumentation(anyrpc::Value& parameters, anyrpc::Value& result) const;
    void GetKeywordArguments(anyrpc::Value& parameters, anyrpc::Value& result) const;

    /// A name that is not registered is a fault of that text followed by the name.
    [[nodiscard]] detail::keyword const& find(std::string const& name, char const* fault_text) const;

    void bind_slots(QString const& group, QObject* object);
    void bind_properties(QString const& group, QObject* object);
    void bind_model(QString const& group, QAbstractItemModel* model);

    static char const* const s_init_documentation;

    std::string m_intro_documentation;
    anyrpc::XmlHttpServer m_rpc_server;
    std::map<std::string, detail::keyword> m_keywords;
};

} // namespace qv::robot
