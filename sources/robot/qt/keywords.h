#pragma once

#include "robot/keyword.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QString>

#include <string>
#include <vector>

class QAbstractItemModel;

/// Keywords made from what Qt's meta-objects know. They do not own their object, and answer with a fault once it is
/// gone.
namespace qv::robot::detail::qt {

[[nodiscard]] std::string dot_notation(QString const& group, QString const& member);

/// Whether its name begins with "__".
[[nodiscard]] bool is_internal_property(QMetaProperty const& property);

/// The names of the parameters, empty for each that has none.
[[nodiscard]] std::vector<std::string> make_meta_method_doc(QMetaMethod const& method);

[[nodiscard]] keyword make_meta_method_keyword(QObject* object, QMetaMethod const& method);
[[nodiscard]] keyword make_getter_keyword(QObject* object, QMetaProperty const& property);
[[nodiscard]] keyword make_setter_keyword(QObject* object, QMetaProperty const& property);
[[nodiscard]] keyword make_rowcount_keyword(QAbstractItemModel* model);
[[nodiscard]] keyword make_get_model_data_keyword(QAbstractItemModel* model, int role);

} // namespace qv::robot::detail::qt
