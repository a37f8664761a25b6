/*
 * Holds the input, the error texts and the progress of a form as Qt properties that a QML window
 * can bind to. The five input properties can be written from the window, while the error texts,
 * the error flag and the state are declared read-only there and change through the setters. Data
 * leaves through `accountCreationTriggered` and the outcome comes back through
 * `accountCreationResult`, so the class itself needs no reference to the cloud API. Input, errors
 * and state are separate members, and each has its own change signal.
 */
#pragma once

#include "client/cloud/api/AccountCreationData.h"
#include "client/cloud/api/HalvexApi.h"

#include <QObject>
#include <QString>

namespace qv::cloud::client {

/// The form for a new account. It checks only that nothing is missing, and leaves all else to the server. Lives on the
/// GUI thread.
class AccountCreationViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool eulaAccepted READ eulaAccepted WRITE setEulaAccepted NOTIFY eulaAcceptedChanged)
    Q_PROPERTY(QString firstName READ firstName WRITE setFirstName NOTIFY firstNameChanged)
    Q_PROPERTY(QString lastName READ lastName WRITE setLastName NOTIFY lastNameChanged)
    Q_PROPERTY(QString errorEmail READ errorEmail NOTIFY errorEmailChanged)
    Q_PROPERTY(QString errorPassword READ errorPassword NOTIFY errorPasswordChanged)
    Q_PROPERTY(QString errorEulaAccepted READ errorEulaAccepted NOTIFY errorEulaAcceptedChanged)
    Q_PROPERTY(QString errorFirstName READ errorFirstName NOTIFY errorFirstNameChanged)
    Q_PROPERTY(QString errorLastName READ errorLastName NOTIFY errorLastNameChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hasFieldErrors READ hasFieldErrors NOTIFY hasFieldErrorsChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    // Unscoped, so the values are named directly in the class, as in
    // `AccountCreationViewModel::IdleState`. `Q_ENUM` below makes the names known to the
    // meta-object system, and with it to QML.
    enum State
    {
        IdleState,
        RunningState,
    };
    Q_ENUM(State)

    QString email() const { return m_email; }
    QString password() const { return m_password; }
    bool eulaAccepted() const { return m_eulaAccepted; }
    QString firstName() const { return m_firstName; }
    QString lastName() const { return m_lastName; }
    QString errorEmail() const { return m_errorEmail; }
    QString errorPassword() const { return m_errorPassword; }
    QString errorEulaAccepted() const { return m_errorEulaAccepted; }
    QString errorFirstName() const { return m_errorFirstName; }
    QString errorLastName() const { return m_errorLastName; }
    QString error() const { return m_error; }
    // Returns a stored flag and does not work it out from the five error texts. Code that changes
    // one of those texts has to keep the flag in step.
    bool hasFieldErrors() const { return m_hasFieldErrors; }
    State state() const { return m_state; }

Q_SIGNALS:
    void emailChanged(QString const& email);
    void passwordChanged(QString const& password);
    void eulaAcceptedChanged(bool accepted);
    void firstNameChanged(QString const& firstName);
    void lastNameChanged(QString const& lastName);
    void errorEmailChanged(QString const& error);
    void errorPasswordChanged(QString const& error);
    void errorEulaAcceptedChanged(QString const& error);
    void errorFirstNameChanged(QString const& error);
    void errorLastNameChanged(QString const& error);
    void errorChanged(QString const& error);
    void hasFieldErrorsChanged(bool hasFieldErrors);
    // The type is spelled with its full namespace because moc records parameter types as they are
    // written, and lookups by name must find the same spelling.
    void stateChanged(qv::cloud::client::AccountCreationViewModel::State state);
    // Carries the form's data as one object, so a receiver need not read the properties back one
    // by one.
    void accountCreationTriggered(qv::cloud::client::AccountCreationData const& data);

public Q_SLOTS:
    /// Sends the form if it is complete. Every call sends it anew, so do not call this in `RunningState`.
    void createAccount();
    // Can run after `reset` has emptied the form, since that does not stop a request. Do not count
    // on the fields still holding what was sent.
    void accountCreationResult(qv::cloud::client::HalvexApi::Result const& result);
    /// Empties the form and its error texts. A request that is under way goes on.
    void reset();

    void setEmail(QString const& email);
    void setPassword(QString const& password);
    void setEulaAccepted(bool accepted);
    void setFirstName(QString const& firstName);
    void setLastName(QString const& lastName);
    void setErrorEmail(QString const& error);
    void setErrorPassword(QString const& error);
    void setErrorEulaAccepted(QString const& error);
    // Sets the text for the form as a whole. It is separate from the five field texts, which have
    // setters of their own.
    void setError(QString const& error);
    void setErrorFirstName(QString const& error);
    void setErrorLastName(QString const& error);
    void setHasFieldErrors(bool hasFieldErrors);
    void setState(qv::cloud::client::AccountCreationViewModel::State state);

private:
    using ErrorSetter = void (AccountCreationViewModel::*)(QString const&);

    /// Each sets or clears the error text of its field, and returns true when the field is missing.
    /// @{
    bool verifyEmail();
    bool verifyPassword();
    bool verifyEulaAccepted();
    bool verifyFirstName();
    bool verifyLastName();
    // The shared part of the five checks. `setFieldError` is a pointer to one of this class's
    // error setters, so the caller chooses which field gets the text. Mind the sense of the
    // result: true means missing, not valid.
    bool verifyField(bool missing, ErrorSetter setFieldError, QString const& request);
    /// @}

    void showFailure(HalvexApi::Result const& result);

    QString m_email;
    QString m_password;
    // A bool has no empty value, so false stands both for "declined" and for "not answered yet".
    bool m_eulaAccepted = false;
    QString m_firstName;
    QString m_lastName;
    QString m_errorEmail;
    QString m_errorPassword;
    QString m_errorEulaAccepted;
    QString m_errorFirstName;
    QString m_errorLastName;
    QString m_error;
    // Starts false although every field is still empty: a fresh form shows no errors before it has
    // been checked.
    bool m_hasFieldErrors = false;
    State m_state = IdleState;
};

} // namespace qv::cloud::client
