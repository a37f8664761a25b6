#include "tests/robot/ServerFixture.h"
#include "tests/support/qt/Printers.h"

#include <QJSEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QStringListModel>

namespace qv::robot::test {

class Player : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int track MEMBER track)
    Q_PROPERTY(uint size MEMBER size)
    Q_PROPERTY(double volume MEMBER volume)
    Q_PROPERTY(QUrl source MEMBER source)
    Q_PROPERTY(Mode mode MEMBER mode)
    Q_PROPERTY(QVariant nothing MEMBER nothing)
    Q_PROPERTY(QObject* next MEMBER next)

public:
    enum class Mode
    {
        Once,
        Loop,
    };
    Q_ENUM(Mode)

    int track = 0;
    uint size = 0;
    double volume = 0;
    QUrl source;
    Mode mode = Mode::Once;
    QVariant nothing;
    QObject* next = nullptr;
    QStringList played;
    QJSEngine engine;

public Q_SLOTS:
    void play(QString const& title) { played << title; }
    void play(int number, bool /*repeat*/) { played << QString::number(number); }
    bool isLoud(qreal level) const { return level > 0.5; }
    int portOf(QUrl const& url) const { return url.port(); }
    QVariant lengthOf(QVariant const& text) const { return text.toString().size(); }
    QString dropped() const { return QStringLiteral("text"); }
    QJSValue evaluate(QString const& script) { return engine.evaluate(script); }
    void fail() const { throw std::runtime_error("Broken"); }
};

class Small : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int __hidden MEMBER value)
    Q_PROPERTY(int _fixed MEMBER value CONSTANT)

public:
    int value = 0;
    Q_INVOKABLE void noSlot() {}
};

namespace {

Value refused(std::string const& text)
{
    return fault(-32602, text);
}

class QtBinding : public ServerFixture
{
protected:
    QtBinding() { remote.bind(QStringLiteral("p"), &player); }

    Value const notInvoked = refused("Could not invoke method with the given arguments");
    Player player;
};

using QtBindingNames = ServerFixture;

TEST_F(QtBindingNames, ComeFromTheSlotsAndPropertiesOfEachObjectInAMap)
{
    Small small;
    QObject later;
    small.setObjectName(QStringLiteral("first"));
    QQmlPropertyMap map;
    map.insert(QStringLiteral("%2é"), QVariant::fromValue(&small));
    map.insert(QStringLiteral("number"), 7);
    remote.bind(map);
    remote.bind(QStringLiteral("%2é"), &later);
    remote.bind(QStringLiteral("null"), nullptr);

    EXPECT_EQ(client.call("get_keyword_names"),
              (Array{"%2é._fixed", "%2é._q_reregisterTimers", "%2é._q_reregisterTimers(void*)", "%2é.deleteLater",
                     "%2é.deleteLater()", "%2é.objectName", "%2é.objectName ="}));
    EXPECT_EQ(client.run("%2é.objectName"), passed("first"));
    EXPECT_EQ(client.call("get_keyword_documentation", {"%2é.objectName ="}),
              "Arguments: The value to be set\n\nSets the value of this property");
}

TEST_F(QtBinding, InvokesSlotsByNameOrSignature)
{
    EXPECT_EQ(client.run("p.play", {"Étude", 1.5, "surplus"}), passed());
    EXPECT_EQ(client.run("p.play(int,bool)", {3, true}), passed());
    EXPECT_THAT(player.played, testing::ElementsAre(QStringLiteral("Étude"), QStringLiteral("3")));
    EXPECT_EQ(client.call("get_keyword_arguments", {"p.play(int,bool)"}), (Array{"number", ""}));

    EXPECT_EQ(client.run("p.isLoud", {1}), passed(true));
    EXPECT_EQ(client.run("p.portOf", {"velmora.example:81"}), passed(81));
    EXPECT_EQ(client.run("p.lengthOf", {"abcde"}), passed("5"));
    EXPECT_EQ(client.run("p.dropped"), passed());
    EXPECT_EQ(client.run("p.fail"), failed("Broken"));
}

TEST_F(QtBinding, AnswersScriptValuesByTheirKind)
{
    auto* const child = new QObject(&player);
    player.engine.globalObject().setProperty(QStringLiteral("child"), player.engine.newQObject(child));
    for (auto const& [script, result] : {std::pair<char const*, Value>{"1 < 2", true},
                                         {"2", 2.0},
                                         {"'text'", "text"},
                                         {"child", std::to_string(reinterpret_cast<std::uintptr_t>(child))},
                                         {"[]", ""}}) {
        EXPECT_EQ(client.run("p.evaluate", {script}), passed(result)) << script;
    }
}

TEST_F(QtBinding, NeverCallsASlotWithArgumentsOfOtherTypes)
{
    EXPECT_EQ(client.run("p.play", {7}), notInvoked);
    EXPECT_EQ(client.run("p.play"), notInvoked);
    EXPECT_EQ(client.run("p.play(int,bool)", {true, true}), notInvoked);
    EXPECT_EQ(client.run("p.play(int,bool)", {1, "yes"}), notInvoked);
    EXPECT_EQ(client.run("p.lengthOf", {1}), notInvoked);
    EXPECT_EQ(client.run("p._q_reregisterTimers", {1}), notInvoked);
    EXPECT_EQ(client.run("p.play", Array(11, Array{})), refused("Too many arguments (only 10 arguments allowed)"));
    EXPECT_THAT(client.run("p.play", Array(1, Array{})).GetMember("faultString").GetString(),
                testing::MatchesRegex(R"(Cannot convert any_rpc::Value \([0-9]+\) to Qt type \(10\))"));
    EXPECT_TRUE(player.played.isEmpty());
}

TEST_F(QtBinding, WritesAndReadsProperties)
{
    struct Case
    {
        std::string name;
        Value written;
        Value read;
    };
    for (auto const& [name, written, read] :
         {Case{"p.track", -4, passed(-4)}, Case{"p.track", true, passed(1)},
          Case{"p.size", 4'000'000'000U, passed(4'000'000'000U)}, Case{"p.objectName", "Größe", passed("Größe")},
          Case{"p.source", "/a b", passed("file:///a b")}, Case{"p.mode", 1, passed(1)},
          Case{"p.volume", 2, refused("Cannot convert QVariant (6) to anyrpc::Value")}}) {
        EXPECT_EQ(client.run(name + " =", {written}), passed()) << name;
        EXPECT_EQ(client.run(name), read) << name;
    }
    EXPECT_EQ(player.volume, 2.0);
}

TEST_F(QtBinding, RefusesWhatAPropertyCannotTakeOrGive)
{
    EXPECT_EQ(client.run("p.track ="), refused("Wrong number of arguments (expected 1)"));
    EXPECT_EQ(client.run("p.track =", {1, 2}), refused("Wrong number of arguments (expected 1)"));
    EXPECT_EQ(client.run("p.next =", {true}), refused("Could not set property to the given value"));
    EXPECT_EQ(client.run("p.nothing"), refused("Could not get property"));
    for (auto const& [name, type] : {std::pair{"p.track =", "2"}, {"p.source =", "17"}}) {
        EXPECT_THAT(client.run(name, {""}).GetMember("faultString").GetString(),
                    testing::MatchesRegex(R"(Cannot convert anyrpc::Value \([0-9]+\) to QVariant \()"
                                          + std::string(type) + R"(\))"));
    }
}

TEST_F(QtBinding, ReadsTheRowsOfAModel)
{
    QStringListModel model({QStringLiteral("a"), QStringLiteral("b")});
    remote.bind(QStringLiteral("m"), &model);

    EXPECT_EQ(client.run("m:row_count"), passed(2));
    EXPECT_EQ(client.run("m:display", {1}), passed("b"));
    EXPECT_EQ(client.call("get_keyword_arguments", {"m:display"}), Array{"index"});
    EXPECT_EQ(client.run("m:toolTip", {1}), refused("Could not get model data for role and index"));
    EXPECT_EQ(client.run("m:display"), refused("Wrong number of arguments (expected 1)"));
    EXPECT_EQ(client.run("m:display", {-1}), refused("Index out of range. Index is -1, allowed range is 0 to 1"));
    model.setStringList({});
    EXPECT_EQ(client.run("m:display", {0}), refused("Index out of range. Index is 0, allowed range is 0 to -1"));
}

TEST_F(QtBinding, DrivesAnObjectWrittenInQml)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nQtObject { property string text; function shout(end) { return text + end } }",
                      QUrl());
    std::unique_ptr<QObject> const object(component.create());
    remote.bind(QStringLiteral("q"), object.get());

    EXPECT_EQ(client.run("q.text =", {"Go"}), passed());
    EXPECT_EQ(client.run("q.shout", {"!"}), passed("Go!"));
}

TEST_F(QtBinding, TheKeywordsOfADestroyedObjectFault)
{
    remote.bind(QStringLiteral("m"), std::make_unique<QStringListModel>().get());

    EXPECT_EQ(client.run("m.submit"), notInvoked);
    EXPECT_EQ(client.run("m.objectName"), refused("Could not get property"));
    EXPECT_EQ(client.run("m.objectName =", {"x"}), refused("Could not set property to the given value"));
    EXPECT_EQ(client.run("m:row_count"), refused("Could not get model data for role and index"));
    EXPECT_EQ(client.run("m:display", {0}), refused("Could not get model data for role and index"));
}

} // namespace
} // namespace qv::robot::test

#include "QtBindingTest.moc"
