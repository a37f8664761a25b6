/*
 * Carries out what the Qt keywords ask for: invoking a slot, reading or writing a property, and
 * reading an item model. For a slot, the arguments are converted by parameter type, compared with
 * the real parameters and passed to Qt by address, together with room for a result. Property
 * values and model data travel as `QVariant`. Refusals are thrown, so a returned value means that
 * the action was carried out.
 */
#include "robot/qt/runners.h"

#include "robot/anyrpc/AnyRpcException.h"
#include "robot/qt/conversions.h"

#include <QAbstractItemModel>
#include <QJSValue>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace qv::robot::detail::qt {
namespace {

/// As many as `QMetaMethod::invoke` takes.
constexpr std::size_t max_arguments = 10;

anyrpc::Value const& only_argument(anyrpc::Value const& arguments)
{
    if (arguments.Size() != 1) {
        fail("Wrong number of arguments (expected 1)");
    }
    return arguments[0];
}

std::vector<annotated_argument> convert_arguments(QMetaMethod const& method, anyrpc::Value const& arguments)
{
    if (arguments.Size() > max_arguments) {
        fail("Too many arguments (only 10 arguments allowed)");
    }
    std::vector<annotated_argument> converted;
    for (auto const& argument : arguments.GetArray()) {
        // The number converted so far is also the position of the next parameter. Past the last
        // parameter Qt reports an unknown type, and the default conversion applies.
        auto const target = static_cast<QMetaType::Type>(method.parameterType(static_cast<int>(converted.size())));
        converted.push_back(to_annotated_qgenericargument(argument, target));
    }
    return converted;
}

/// `QMetaMethod::invoke` only counts the arguments; it would hand the slot one type's bytes as another's.
bool fit_parameters(QMetaMethod const& method, std::vector<annotated_argument> const& arguments)
{
    // Too few arguments fail here. For a slot taking an int, the string "5" has become a
    // `QString`, whose type id differs, so it is refused and not parsed. Arguments beyond the
    // parameter count are not looked at.
    for (int index = 0; index < method.parameterCount(); ++index) {
        auto const position = static_cast<std::size_t>(index);
        if (position >= arguments.size()
            || QMetaType::type(std::get<0>(arguments[position]).c_str()) != method.parameterType(index)) {
            return false;
        }
    }
    return true;
}

void invoke(QObject& object, QMetaMethod const& method, std::vector<annotated_argument> const& arguments,
            QGenericReturnArgument result)
{
    // Unused places keep a default `QGenericArgument`, which Qt takes as absent. The limit in
    // `convert_arguments` keeps the transform inside the array.
    std::array<QGenericArgument, max_arguments> generic;
    std::ranges::transform(arguments, generic.begin(), [](auto const& argument) { return std::get<1>(argument)(); });
    // A direct connection runs the slot before `invoke` returns, so the result is filled in by
    // then. The generic arguments point into `arguments`, which must outlive the call.
    auto const call = [&](auto... each) { return method.invoke(&object, Qt::DirectConnection, result, each...); };
    if (!fit_parameters(method, arguments) || !std::apply(call, generic)) {
        fail(invoke_failed);
    }
}

template <typename Result>
Result invoke_for(QObject& object, QMetaMethod const& method, std::vector<annotated_argument> const& arguments)
{
    Result result{};
    // Qt writes through this address as the method's own return type, so `Result` must be exactly
    // that type.
    invoke(object, method, arguments, QGenericReturnArgument(method.typeName(), &result));
    return result;
}

anyrpc::Value from_script_value(QJSValue const& value)
{
    if (value.isBool()) {
        return value.toBool();
    }
    if (value.isNumber()) {
        return value.toNumber();
    }
    if (value.isQObject()) {
        // The object's address as decimal text, since an XML-RPC integer has only 32 bits.
        return std::to_string(reinterpret_cast<std::uintptr_t>(value.toQObject()));
    }
    return value.isString() ? value.toString().toStdString() : anyrpc::Value();
}

} // namespace

void fail(std::string text)
{
    throw anyrpc::AnyRpcException(anyrpc::InvalidParams, std::move(text));
}

value_ptr invoke_method(QObject& object, QMetaMethod const& method, anyrpc::Value& arguments)
{
    auto const converted = convert_arguments(method, arguments);
    switch (method.returnType()) {
    case QMetaType::Bool:
        return make_value(invoke_for<bool>(object, method, converted));
    case QMetaType::Int:
        return make_value(invoke_for<int>(object, method, converted));
    case QMetaType::QVariant:
        // A variant result is sent as text, so a number 3 arrives as "3".
        return make_value(invoke_for<QVariant>(object, method, converted).toString().toStdString());
    default:
        break;
    }
    // `QJSValue` has no constant in `QMetaType::Type`, so it cannot be a case above and is
    // recognised by name.
    if (qstrcmp(method.typeName(), "QJSValue") == 0) {
        return make_value(from_script_value(invoke_for<QJSValue>(object, method, converted)));
    }
    // A result of any other type is dropped, and the answer is the same as for a void slot.
    invoke(object, method, converted, QGenericReturnArgument());
    return make_value();
}

value_ptr get_property(QObject& object, QMetaProperty const& property)
{
    auto const value = property.read(&object);
    if (!value.isValid()) {
        fail(get_property_failed);
    }
    return to_anyrpc_value(value);
}

value_ptr set_property(QObject& object, QMetaProperty const& property, anyrpc::Value& arguments)
{
    // Refusals come in this order: a wrong argument count, a value without a conversion, a write
    // that Qt rejects.
    if (!property.write(&object, to_qvariant(only_argument(arguments), property.type()))) {
        fail(set_property_failed);
    }
    return make_value();
}

value_ptr model_row_count(QAbstractItemModel& model)
{
    return make_value(model.rowCount());
}

value_ptr model_data(QAbstractItemModel& model, int role, anyrpc::Value& arguments)
{
    auto const row = only_argument(arguments).GetInt();
    // With 3 rows, row 3 is refused with "Index is 3, allowed range is 0 to 2". An empty model
    // refuses every row.
    if (auto const count = model.rowCount(); row < 0 || row >= count) {
        fail("Index out of range. Index is " + std::to_string(row) + ", allowed range is 0 to "
             + std::to_string(count - 1));
    }
    auto const value = model.data(model.index(row, 0), role);
    if (!value.isValid()) {
        fail(model_data_failed);
    }
    return to_anyrpc_value(value);
}

} // namespace qv::robot::detail::qt
