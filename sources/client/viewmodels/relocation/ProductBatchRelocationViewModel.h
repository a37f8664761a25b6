#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace qv::cloud::client {

/// The dialog that relocates all products with a broken content folder at once, from one folder that holds them. Lives
/// on the GUI thread.
class ProductBatchRelocationViewModel final : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString error READ error WRITE setError NOTIFY errorChanged)
    Q_PROPERTY(uint numberOfRelocatableProducts READ numberOfRelocatableProducts WRITE setNumberOfRelocatableProducts
                   NOTIFY numberOfRelocatableProductsChanged)
    Q_PROPERTY(uint numberOfFailedRelocations READ numberOfFailedRelocations WRITE setNumberOfFailedRelocations NOTIFY
                   numberOfFailedRelocationsChanged)
    Q_PROPERTY(uint numberOfSuccessfulRelocations READ numberOfSuccessfulRelocations WRITE
                   setNumberOfSuccessfulRelocations NOTIFY numberOfSuccessfulRelocationsChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)

public:
    enum State
    {
        Idle,
        InProgress,
        Success,
        PartialSuccess,
        Failure,
    };
    Q_ENUM(State)

    /// Why the chosen folder cannot be used; empty when it can.
    QString error() const { return m_error; }
    uint numberOfRelocatableProducts() const { return m_numberOfRelocatableProducts; }
    uint numberOfFailedRelocations() const { return m_numberOfFailedRelocations; }
    uint numberOfSuccessfulRelocations() const { return m_numberOfSuccessfulRelocations; }
    State state() const { return m_state; }

    void setError(QString const& error);
    void setNumberOfRelocatableProducts(uint count);
    void setNumberOfFailedRelocations(uint count);
    void setNumberOfSuccessfulRelocations(uint count);
    void setState(State state);

Q_SIGNALS:
    void batchRelocateProductRequested(QUrl const& path);
    void verifyBatchRelocateContentPathRequested(QUrl const& path);
    void errorChanged(QString const& error);
    void numberOfRelocatableProductsChanged(uint count);
    void numberOfSuccessfulRelocationsChanged(uint count);
    void numberOfFailedRelocationsChanged(uint count);
    void stateChanged(qv::cloud::client::ProductBatchRelocationViewModel::State state);

public Q_SLOTS:
    void batchRelocateProducts(QUrl const& path);
    /// `error` holds the answer when this returns.
    void verifyBatchRelocateContentPath(QUrl const& path);
    /// Forgets the last batch. The number of relocatable products stays.
    void reset();

private:
    QString m_error;
    uint m_numberOfRelocatableProducts = 0;
    uint m_numberOfFailedRelocations = 0;
    uint m_numberOfSuccessfulRelocations = 0;
    State m_state = Idle;
};

} // namespace qv::cloud::client
