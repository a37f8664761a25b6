#pragma once

#include "robot/keyword.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <string>
#include <tuple>

/// Conversions between XML-RPC values and Qt values. Each throws `anyrpc::AnyRpcException` for what it cannot convert.
namespace qv::robot::detail::qt {

/// A Qt type name, and a function that owns a value of that type and gives the argument that points at it.
using annotated_argument = std::tuple<std::string, std::function<QGenericArgument()>>;

/// For writing a property of the target type.
[[nodiscard]] QVariant to_qvariant(anyrpc::Value const& value, QVariant::Type target);

/// For a slot's parameter. The result need not be of the target type; compare them before the call.
[[nodiscard]] annotated_argument to_annotated_qgenericargument(anyrpc::Value const& value, QMetaType::Type target);

/// For a property's or a role's value.
[[nodiscard]] value_ptr to_anyrpc_value(QVariant const& variant);

} // namespace qv::robot::detail::qt
