/*
 * Backs the form for a new account. `createAccount` checks the fields and, when nothing is
 * missing, emits `accountCreationTriggered`; `MainWindow` connects that to the API, whose answer
 * arrives in `accountCreationResult`. The state is running between the two and idle otherwise, and
 * both ways back to idle set the error texts first. Every change goes through a setter, so that
 * QML hears of it.
 */
#include "client/viewmodels/account/AccountCreationViewModel.h"

#include "client/common/LoggingCategories.h"
#include "client/common/Notify.h"

#include <algorithm>
#include <array>

namespace qv::cloud::client {

void AccountCreationViewModel::createAccount()
{
    setState(RunningState);

    // Every check runs, so that the user sees all that is missing at once.
    std::array const missing{verifyEmail(), verifyPassword(), verifyEulaAccepted(), verifyFirstName(),
                             verifyLastName()};
    // The array already holds all five answers, so stopping at the first hit skips no check. With
    // no email and the EULA not accepted it is {true, false, true, false, false}: two fields show
    // a request, the form shows the general error, and nothing is sent.
    if (std::ranges::any_of(missing, std::identity{})) {
        setError(tr("Please check your input"));
        setState(IdleState);
        return;
    }

    setError({});
    Q_EMIT accountCreationTriggered({m_email.trimmed().toLower(), m_password, m_firstName, m_lastName});
}

void AccountCreationViewModel::accountCreationResult(HalvexApi::Result const& result)
{
    if (result.status == HalvexApi::Result::Status::Failure) {
        qCDebug(lcAccountCreation) << "Account creation failed";
        qCDebug(lcAccountCreation) << result.message;
        showFailure(result);
    } else {
        qCDebug(lcAccountCreation) << "Account creation successful";
    }
    // Success and failure both end here. A success leaves the fields as they are; emptying them is
    // up to `reset`.
    setState(IdleState);
}

// Leaves the state alone: a request under way stays running until its result arrives.
void AccountCreationViewModel::reset()
{
    setEmail({});
    setPassword({});
    setEulaAccepted(false);
    setFirstName({});
    setLastName({});
    setErrorEmail({});
    setErrorPassword({});
    setErrorEulaAccepted({});
    setError({});
    setErrorFirstName({});
    setErrorLastName({});
    setHasFieldErrors(false);
}

bool AccountCreationViewModel::verifyEmail()
{
    return verifyField(m_email.isEmpty(), &AccountCreationViewModel::setErrorEmail,
                       tr("Please enter your email address"));
}

bool AccountCreationViewModel::verifyPassword()
{
    return verifyField(m_password.isEmpty(), &AccountCreationViewModel::setErrorPassword,
                       tr("Please enter a password"));
}

// The condition is negated, because `verifyField` asks whether something is missing.
bool AccountCreationViewModel::verifyEulaAccepted()
{
    return verifyField(!m_eulaAccepted, &AccountCreationViewModel::setErrorEulaAccepted, tr("Please accept the EULA"));
}

bool AccountCreationViewModel::verifyFirstName()
{
    return verifyField(m_firstName.isEmpty(), &AccountCreationViewModel::setErrorFirstName,
                       tr("Please enter your first name"));
}

bool AccountCreationViewModel::verifyLastName()
{
    return verifyField(m_lastName.isEmpty(), &AccountCreationViewModel::setErrorLastName,
                       tr("Please enter your last name"));
}

// Returns true when the field is missing, not when it is valid. The text is set in both cases, so
// a request from an earlier attempt disappears once the field is filled.
bool AccountCreationViewModel::verifyField(bool missing, ErrorSetter setFieldError, QString const& request)
{
    (this->*setFieldError)(missing ? request : QString{});
    if (missing) {
        setHasFieldErrors(true);
    }
    return missing;
}

// A field without an entry gets an empty text, which clears its old error: with an entry for
// "email" alone, the other three texts become empty. The EULA has no entry, since `createAccount`
// sends nothing before it is accepted.
void AccountCreationViewModel::showFailure(HalvexApi::Result const& result)
{
    setError(result.message);
    setHasFieldErrors(!result.fieldErrors.isEmpty());
    setErrorEmail(result.fieldErrors.value(QStringLiteral("email")));
    setErrorPassword(result.fieldErrors.value(QStringLiteral("password")));
    setErrorFirstName(result.fieldErrors.value(QStringLiteral("first_name")));
    setErrorLastName(result.fieldErrors.value(QStringLiteral("last_name")));
}

// Each setter from here on pairs a field with the signal of the same property. A wrong pair would
// compile and leave QML showing the old value.
void AccountCreationViewModel::setEmail(QString const& email)
{
    setAndNotify(this, m_email, email, &AccountCreationViewModel::emailChanged);
}

void AccountCreationViewModel::setPassword(QString const& password)
{
    setAndNotify(this, m_password, password, &AccountCreationViewModel::passwordChanged);
}

void AccountCreationViewModel::setEulaAccepted(bool accepted)
{
    setAndNotify(this, m_eulaAccepted, accepted, &AccountCreationViewModel::eulaAcceptedChanged);
}

void AccountCreationViewModel::setFirstName(QString const& firstName)
{
    setAndNotify(this, m_firstName, firstName, &AccountCreationViewModel::firstNameChanged);
}

void AccountCreationViewModel::setLastName(QString const& lastName)
{
    setAndNotify(this, m_lastName, lastName, &AccountCreationViewModel::lastNameChanged);
}

void AccountCreationViewModel::setErrorEmail(QString const& error)
{
    setAndNotify(this, m_errorEmail, error, &AccountCreationViewModel::errorEmailChanged);
}

void AccountCreationViewModel::setErrorPassword(QString const& error)
{
    setAndNotify(this, m_errorPassword, error, &AccountCreationViewModel::errorPasswordChanged);
}

void AccountCreationViewModel::setErrorEulaAccepted(QString const& error)
{
    setAndNotify(this, m_errorEulaAccepted, error, &AccountCreationViewModel::errorEulaAcceptedChanged);
}

void AccountCreationViewModel::setError(QString const& error)
{
    setAndNotify(this, m_error, error, &AccountCreationViewModel::errorChanged);
}

void AccountCreationViewModel::setErrorFirstName(QString const& error)
{
    setAndNotify(this, m_errorFirstName, error, &AccountCreationViewModel::errorFirstNameChanged);
}

void AccountCreationViewModel::setErrorLastName(QString const& error)
{
    setAndNotify(this, m_errorLastName, error, &AccountCreationViewModel::errorLastNameChanged);
}

void AccountCreationViewModel::setHasFieldErrors(bool hasFieldErrors)
{
    setAndNotify(this, m_hasFieldErrors, hasFieldErrors, &AccountCreationViewModel::hasFieldErrorsChanged);
}

// Within this file only `createAccount` sets the running state, and it does so before its checks.
void AccountCreationViewModel::setState(State state)
{
    setAndNotify(this, m_state, state, &AccountCreationViewModel::stateChanged);
}

} // namespace qv::cloud::client

#include "moc_AccountCreationViewModel.cpp"
