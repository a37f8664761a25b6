#pragma once

#include "robot/keyword.h"

#include <QMetaMethod>
#include <QMetaProperty>

class QAbstractItemModel;

/// What the keywords of a bound object do, on that object's thread. Failures are `anyrpc::AnyRpcException`.
namespace qv::robot::detail::qt {

inline constexpr char invoke_failed[] = "Could not invoke method with the given arguments";
inline constexpr char get_property_failed[] = "Could not get property";
inline constexpr char set_property_failed[] = "Could not set property to the given value";
inline constexpr char model_data_failed[] = "Could not get model data for role and index";

/// Throws the fault for invalid parameters with that text.
[[noreturn]] void fail(std::string text);

[[nodiscard]] value_ptr invoke_method(QObject& object, QMetaMethod const& method, anyrpc::Value& arguments);
[[nodiscard]] value_ptr get_property(QObject& object, QMetaProperty const& property);
[[nodiscard]] value_ptr set_property(QObject& object, QMetaProperty const& property, anyrpc::Value& arguments);
[[nodiscard]] value_ptr model_row_count(QAbstractItemModel& model);
[[nodiscard]] value_ptr model_data(QAbstractItemModel& model, int role, anyrpc::Value& arguments);

} // namespace qv::robot::detail::qt
