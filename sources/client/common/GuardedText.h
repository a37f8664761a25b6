#pragma once

#include <QString>

#include <mutex>

namespace qv::cloud::client {

/// A text that one thread writes while others read it.
class GuardedText
{
public:
    [[nodiscard]] QString get() const
    {
        std::scoped_lock const lock{m_mutex};
        return m_text;
    }

    /// Returns whether the text differs from the one before.
    bool set(QString const& text)
    {
        std::scoped_lock const lock{m_mutex};
        if (m_text == text) {
            return false;
        }

        m_text = text;
        return true;
    }

private:
    mutable std::mutex m_mutex;
    QString m_text;
};

} // namespace qv::cloud::client
