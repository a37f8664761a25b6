#pragma once

#include "tests/support/qt/Events.h"

#include <QMetaMethod>
#include <QObject>
#include <QVariant>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qv::test {

/// Records every signal of one object, in order. Signals from other threads arrive through the event loop, so their
/// argument types have to be registered just as in the application.
class SignalLog final : public QObject
{
public:
    using Names = std::vector<std::string>;

    explicit SignalLog(QObject const& sender)
        : m_senderType(*sender.metaObject())
    {
        for (auto index = firstOwnMethod(); index < m_senderType.methodCount(); ++index) {
            auto const method = m_senderType.method(index);
            // A signal with a default argument is listed once more without it.
            if (method.methodType() == QMetaMethod::Signal && !(method.attributes() & QMetaMethod::Cloned)) {
                QMetaObject::connect(&sender, index, this, firstOwnMethod() + index);
            }
        }
    }

    /// Delivers events until `count` signals have come since the last call, or the deadline has passed. Returns the
    /// names of all that have.
    Names take(std::size_t count = 0)
    {
        static_cast<void>(processEventsUntil([&] { return m_arriving.size() >= count; }));
        m_taken = std::exchange(m_arriving, {});

        Names names;
        for (auto const& emission : m_taken) {
            names.push_back(emission.name);
        }
        return names;
    }

    /// An argument of one of the signals that the last `take` returned.
    /// @throws std::exception when there is no such argument of that type.
    template <typename Type>
    [[nodiscard]] Type argument(std::size_t signal, std::size_t position = 0) const
    {
        auto const& value = m_taken.at(signal).arguments.at(position);
        if (value.userType() != qMetaTypeId<Type>()) {
            throw std::invalid_argument("The signal's argument is of another type, or not registered.");
        }
        return value.template value<Type>();
    }

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod) {
            return id;
        }

        auto const signal = m_senderType.method(id);
        auto& emission = m_arriving.emplace_back(Emission{signal.name().toStdString(), {}});
        for (int position = 0; position < signal.parameterCount(); ++position) {
            emission.arguments.emplace_back(signal.parameterType(position), arguments[position + 1]);
        }
        return -1;
    }

private:
    struct Emission
    {
        std::string name;
        std::vector<QVariant> arguments;
    };

    static int firstOwnMethod() { return QObject::staticMetaObject.methodCount(); }

    QMetaObject const& m_senderType;
    std::vector<Emission> m_arriving;
    std::vector<Emission> m_taken;
};

} // namespace qv::test
