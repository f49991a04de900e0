#pragma once

#include "persistor/Persistor.h"

namespace vorlane::LocalRowIds {

// The id of a new row of table, a table whose rows several writers make (the chats of contacts,
// of groups and the favourites chat): above every stored id and above *last, the writer's last
// one, and no lower than now in milliseconds; *last becomes it. Read through the writable
// connection, inside the writer's transaction, so that writers on it never hand out one id twice.
qint64 next(const dwel::persistor::PersistorPtr &table, qint64 *last);

} // namespace vorlane::LocalRowIds
