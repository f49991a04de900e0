/*
 * Finds the attachments in either of two loading states with one OR condition and stores each
 * again as Ready. A row already changed no longer matches, so a repeated run passes over it.
 */
#include "database/migrations/Migration_0_1.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

#include "persistor/ConditionUtil.h"

#include "proto/attachment.qpb.h"

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

Migration_0_1::Migration_0_1(const QString &databasePath) : m_databasePath(databasePath) { }

bool Migration_0_1::execute()
{
    DatabaseManager db(m_databasePath);
    const auto state = QStringLiteral("loadingState");
    const auto decrypted = ConditionUtil::make(state, int(Proto::LoadingStateGadget::Decrypted),
                                               ConditionUtil::Equal);
    const auto loaded
        = ConditionUtil::make(state, int(Proto::LoadingStateGadget::Loaded), ConditionUtil::Equal);
    const auto condition = ConditionUtil::unionAll({&decrypted, &loaded}, ConditionUtil::Or);
    for (const auto &object : db.wattachments()->load(condition, {}, -1, -1)) {
        if (const auto attachment = QProtobufPersistObject::cast<Proto::Attachment>(object)) {
            attachment->setLoadingState(Proto::LoadingStateGadget::Ready);
            // attachment is a typed view of object, so the new state is stored by handing over
            // object itself; each record is stored by its own call.
            db.wattachments()->persist({object}, -1);
        }
    }
    return true;
}
