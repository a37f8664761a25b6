/*
 * Builds keywords that act on a live Qt object, each pairing its documentation with a small
 * function that calls the matching runner. `while_alive` wraps that function and checks a guarded
 * pointer before it passes the object on. Slots and properties are captured as Qt's meta-object
 * handles and used only after that check.
 */
#include "robot/qt/keywords.h"

#include "robot/qt/runners.h"

#include <QAbstractItemModel>
#include <QPointer>

#include <string_view>

namespace qv::robot::detail::qt {
namespace {

/// A scene destroys objects while their keywords stay registered.
template <typename Object, typename Runner>
keyword_function while_alive(Object* object, char const* failure_text, Runner run)
{
    // `QPointer` turns null when the object is destroyed. Only the pointer `failure_text` is
    // stored, so the text must outlive the keyword, as the constants passed below do.
    return [guarded = QPointer<Object>(object), failure_text, run](anyrpc::Value& arguments) {
        if (guarded.isNull()) {
            fail(failure_text);
        }
        return run(*guarded, arguments);
    };
}

} // namespace

std::string dot_notation(QString const& group, QString const& member)
{
    // Both places are filled in one call, so a "%2" inside the group is left alone. "door" and
    // "open" give "door.open".
    return QStringLiteral("%1.%2").arg(group, member).toStdString();
}

bool is_internal_property(QMetaProperty const& property)
{
    return std::string_view(property.name()).starts_with("__");
}

std::vector<std::string> make_meta_method_doc(QMetaMethod const& method)
{
    std::vector<std::string> documentation;
    auto const names = method.parameterNames();
    for (auto const& name : names) {
        // An unnamed parameter still adds an entry, which keeps the list as long as the slot's
        // parameter list.
        documentation.push_back(QString::fromLatin1(name).toStdString());
    }
    return documentation;
}

keyword make_meta_method_keyword(QObject* object, QMetaMethod const& method)
{
    auto const names = make_meta_method_doc(method);
    auto const run = [method](QObject& alive, anyrpc::Value& arguments) {
        return invoke_method(alive, method, arguments);
    };
    // The names serve as documentation too, since the size of the documentation list is the
    // argument count.
    return {"Invokes this slot with the given arguments", names, names, while_alive(object, invoke_failed, run)};
}

keyword make_getter_keyword(QObject* object, QMetaProperty const& property)
{
    auto const run = [property](QObject& alive, anyrpc::Value&) { return get_property(alive, property); };
    return {"Retrieves the value of this property", {}, {}, while_alive(object, get_property_failed, run)};
}

keyword make_setter_keyword(QObject* object, QMetaProperty const& property)
{
    auto const run = [property](QObject& alive, anyrpc::Value& arguments) {
        return set_property(alive, property, arguments);
    };
    return {"Sets the value of this property",
            {"The value to be set"},
            {"value"},
            while_alive(object, set_property_failed, run)};
}

keyword make_rowcount_keyword(QAbstractItemModel* model)
{
    auto const run = [](QAbstractItemModel& alive, anyrpc::Value&) { return model_row_count(alive); };
    return {
        "Retrieves the number of rows in this QAbstractListModel", {}, {}, while_alive(model, model_data_failed, run)};
}

keyword make_get_model_data_keyword(QAbstractItemModel* model, int role)
{
    auto const run = [role](QAbstractItemModel& alive, anyrpc::Value& arguments) {
        return model_data(alive, role, arguments);
    };
    // The one documentation entry is empty text but has to be there: without it the count would be
    // 0 and "index" would not be listed.
    return {"Retrieves the value of this role in the given row",
            {""},
            {"index"},
            while_alive(model, model_data_failed, run)};
}

} // namespace qv::robot::detail::qt
