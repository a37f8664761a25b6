#pragma once

#include <QObject>

#include <functional>
#include <type_traits>

namespace qv::cloud::client {

/// The body of a notify-on-change setter: if `value` differs from `field`, stores it and emits `signal`, which may take
/// the new value or nothing. Returns whether it did.
template <typename Owner, typename Value, typename Signal>
bool setAndNotify(Owner* owner, Value& field, std::type_identity_t<Value> value, Signal signal)
{
    if (field == value) {
        return false;
    }

    // The signal carries our own copy, so a receiver that sets the property again does not change what later ones get.
    field = value;
    if constexpr (std::is_invocable_v<Signal, Owner*>) {
        Q_EMIT std::invoke(signal, owner);
    } else {
        Q_EMIT std::invoke(signal, owner, value);
    }
    return true;
}

} // namespace qv::cloud::client
