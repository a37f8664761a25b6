/*
 * Converts between XML-RPC values and Qt values for properties, slot parameters and results. For
 * an incoming value its kind is tested first, and the target type then picks among the forms that
 * kind can take; the way back goes by the type held in the `QVariant`. Whatever finds no form ends
 * in an exception that names the types by number.
 */
#include "robot/qt/conversions.h"

#include "robot/anyrpc/AnyRpcException.h"

#include <QUrl>

namespace qv::robot::detail::qt {
namespace {

using anyrpc::AnyRpcException;
using anyrpc::InvalidParams;

std::string kind_number(anyrpc::Value const& value)
{
    return std::to_string(static_cast<int>(value.GetKind()));
}

/// Invalid where there is no conversion.
QVariant string_to_qvariant(QString const& text, QVariant::Type target)
{
    if (target == QVariant::Url) {
        // `fromUserInput` completes loose text, for instance by adding a scheme to a bare host
        // name.
        auto const url = QUrl::fromUserInput(text);
        return url.isValid() ? url : QVariant();
    }
    return target == QVariant::String ? text : QVariant();
}

/// Invalid where there is no conversion.
QVariant number_to_qvariant(anyrpc::Value const& number, QVariant::Type target)
{
    switch (target) {
    case QVariant::Int:
    // A property of a registered enum type reports `UserType`, so its number is passed as an int
    // and the write decides whether it fits.
    case QVariant::UserType:
        return number.GetInt();
    case QVariant::UInt:
        return number.GetUint();
    case QVariant::Double:
        return number.GetDouble();
    default:
        return {};
    }
}

template <typename T>
annotated_argument annotate(T const& value)
{
    auto const* const type_name = QMetaType::typeName(qMetaTypeId<T>());
    // The argument points into the copy of `value` kept in this function object, so it is valid
    // only while that object stays alive and in place.
    return {type_name, [type_name, value] { return QGenericArgument(type_name, &value); }};
}

annotated_argument annotate_string(QString const& text, QMetaType::Type target)
{
    switch (target) {
    case QMetaType::QVariant:
        return annotate(QVariant(text));
    case QMetaType::QUrl:
        return annotate(QUrl::fromUserInput(text));
    default:
        return annotate(text);
    }
}

} // namespace

QVariant to_qvariant(anyrpc::Value const& value, QVariant::Type target)
{
    QVariant variant;
    if (value.IsBool()) {
        // The target is not consulted for a bool; a mismatch is left to the write of the property.
        variant = value.GetBool();
    } else if (value.IsString()) {
        variant = string_to_qvariant(QString::fromStdString(value.GetString()), target);
    } else if (value.IsNumber()) {
        variant = number_to_qvariant(value, target);
    }
    if (!variant.isValid()) {
        throw AnyRpcException(InvalidParams, "Cannot convert anyrpc::Value (" + kind_number(value) + ") to QVariant ("
                                                 + std::to_string(static_cast<int>(target)) + ")");
    }
    return variant;
}

annotated_argument to_annotated_qgenericargument(anyrpc::Value const& value, QMetaType::Type target)
{
    if (value.IsBool()) {
        return annotate(value.GetBool());
    }
    if (value.IsNumber()) {
        // Numbers become an int or a double, nothing else. For a slot that takes a `QString`, 3
        // becomes the double 3.0, and the type comparison before the call then refuses it.
        return target == QMetaType::Int ? annotate(value.GetInt()) : annotate(value.GetDouble());
    }
    if (value.IsString()) {
        return annotate_string(QString::fromStdString(value.GetString()), target);
    }
    throw AnyRpcException(InvalidParams, "Cannot convert any_rpc::Value (" + kind_number(value) + ") to Qt type ("
                                             + std::to_string(static_cast<int>(target)) + ")");
}

value_ptr to_anyrpc_value(QVariant const& variant)
{
    switch (variant.type()) {
    case QVariant::Bool:
        return make_value(variant.toBool());
    case QVariant::Int:
        return make_value(variant.toInt());
    case QVariant::UInt:
        return make_value(variant.toUInt());
    case QVariant::String:
        return make_value(variant.toString().toStdString());
    case QVariant::Url:
        return make_value(variant.toUrl().toString().toStdString());
    case QVariant::UserType:
        // Custom types pass only if Qt can turn them into an int, as it can for registered enums;
        // the rest go on to the throw.
        if (variant.canConvert<int>()) {
            return make_value(variant.toInt());
        }
        break;
    default:
        break;
    }
    throw AnyRpcException(InvalidParams, "Cannot convert QVariant (" + std::to_string(static_cast<int>(variant.type()))
                                             + ") to anyrpc::Value");
}

} // namespace qv::robot::detail::qt
