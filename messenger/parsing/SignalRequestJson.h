#pragma once

#include "proto/message.qpb.h"

#include <QJsonObject>

// The plaintext of one service message, as this client writes it from a stored
// Proto::SignalMessage row. Rows of the peer or group (receipts, edit 6, removal 7, clear 8,
// deletion 120) become the request family {"request": {...}, "requestId": n}; rows of the
// own-device types (above 10000) become a body whose "type" names the kind, with no wrapper.
// Ids in requests are decimal strings, times "yyyy-MM-dd HH:mm:ss.zzz" in UTC.
namespace vorlane::SignalRequestJson {

enum SystemType : int {
    Edit = 6,
    Removal = 7,
    ClearChat = 8,
    GroupChange = 9,
    DeviceInfo = 104,
    DeleteChat = 120,
    FirstOwnDevice = 10001,
    LastOwnDevice = 10012,
};

bool isOwnDeviceType(int systemType);

// The request object of a peer or group row. A receipt acknowledges one id, stamped with now
// (ms since the epoch); a receipt with no id to acknowledge carries no "requestType" and no
// "messageids", so a reader takes nothing from it. A removal names the removed message's author
// ("replymessageauthor", the key hash in its stored form) when the row holds one; readers of
// older builds ignore the key.
QJsonObject request(const Proto::SignalMessage &row, qint64 now);
// The body of an own-device row; empty for a type no writer makes. The ids a body names (the
// answer, the notice, the call) are the row's remote id: the row's own id is a key of this
// device's table.
QJsonObject ownDeviceBody(const Proto::SignalMessage &row);
// The whole plaintext document of row: ownDeviceBody, or {"request", "requestId"}.
QJsonObject document(const Proto::SignalMessage &row, qint64 requestId, qint64 now);

} // namespace vorlane::SignalRequestJson
