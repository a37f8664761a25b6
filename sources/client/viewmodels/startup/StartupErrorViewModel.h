#pragma once

#include <QObject>
#include <QString>

#include <mutex>

namespace qv::cloud::client {

/// What keeps the application from working, for the overlay that covers the window. Lives on the GUI thread, but is
/// safe to use from any; it signals on the caller's.
class StartupErrorViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ErrorType errorType READ errorType NOTIFY errorTypeChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    enum ErrorType
    {
        NoneErrorType,
        /// The application runs from a read-only volume, which no retry can mend.
        AppLocationErrorType,
        /// The helper tool is not, or not yet, installed in the expected version.
        HelperToolErrorType,
    };
    Q_ENUM(ErrorType)

    ErrorType errorType() const { return problem().type; }
    QString title() const { return problem().title; }
    QString message() const { return problem().message; }

Q_SIGNALS:
    void titleChanged(QString const& title);
    void messageChanged(QString const& message);
    void errorTypeChanged(qv::cloud::client::StartupErrorViewModel::ErrorType errorType);
    void retryInstallHelperTool();

public Q_SLOTS:
    void requestRetryInstallHelperTool();
    /// Stores all three before it signals any.
    void setError(ErrorType type, QString const& title, QString const& message);

private:
    struct Problem
    {
        ErrorType type = NoneErrorType;
        QString title;
        QString message;
    };

    Problem problem() const;
    Problem exchangeProblem(Problem problem);

    mutable std::mutex m_mutex;
    Problem m_problem;
};

} // namespace qv::cloud::client
