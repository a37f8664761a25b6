#pragma once

#include "productdb/common/Error.h"
#include "productdb/common/OperationData.h"

#include <cstdint>
#include <string>

namespace QV::UIA {
class Picture;
}

namespace QV::PA {

enum eEngineOperation : std::uint32_t
{
    /// No kind: as a selector, every operation.
    eOperationNone = 0,
    eOperationProductInfoScan = 1,
    eOperationProductScan = 2,
    eOperationCompleteScan = 3,
    eOperationResourceScan = 7,
};

enum eOperationCBEvent : std::uint32_t
{
    eEventOther = 0,
    eEventProgress = 1,
    eEventPaused = 2,
    /// The operation's last message.
    eEventFinished = 3,
};

enum eAfterProductScan : std::uint32_t
{
    eAfterScanNothing = 0,
    eAfterScanResourceScan = 1,
};

enum eNotification : std::uint32_t
{
    eNotificationStateChanged = 0,
    eNotificationScanFinished = 4,
    /// Carries a `NeedImageNotificationData`.
    eNotificationNeedImage = 7,
};

/// Identifies one operation message.
struct tMessageInfo
{
    std::uint32_t operationId = 0;
    eEngineOperation operation = eOperationNone;
    eOperationCBEvent event = eEventOther;
};

struct NotificationData
{
    virtual ~NotificationData() = default;
};

/// Asks the clients for a picture that the engine does not have. One that fills `picture` sets `loaded`.
struct NeedImageNotificationData final : NotificationData
{
    UIA::Picture* picture = nullptr;
    std::string name;
    bool loaded = false;
};

/// How the engine and the library call back whoever started an operation or registered for notifications.
class ClientBase
{
public:
    virtual ~ClientBase() = default;

    virtual void onPANotification(eNotification notification, NotificationData& data) = 0;
    virtual void onPAOperationMsg(tMessageInfo const& info, eError error, OperationData const& data) = 0;
};

} // namespace QV::PA
