/*
 * Gives Qt's meta-type system the pointers, lists and value types that persistors pass around,
 * under fully qualified names.
 */
#include "persistor/MetaTypes.h"

#include "persistor/Condition.h"
#include "persistor/Field.h"
#include "persistor/PersistableObject.h"
#include "persistor/Persistor.h"
#include "persistor/PersistorDatabase.h"

namespace dwel::persistor {

void registerPersistorTypes()
{
    // The initializer of a function-local static runs once even when several threads arrive
    // together; later calls only pass its guard.
    static const bool registered = [] {
        qRegisterMetaType<PersistorDatabasePtr>("dwel::persistor::PersistorDatabasePtr");
        qRegisterMetaType<PersistableObjectPtr>("dwel::persistor::PersistableObjectPtr");
        qRegisterMetaType<PersistableObjectPtrVector>(
            "dwel::persistor::PersistableObjectPtrVector");
        // The same C++ type as the list above. This second name matches how Persistor's signals
        // spell their parameter, so a look-up by that text finds it.
        qRegisterMetaType<Persistor::ObjectPtrVector>(
            "dwel::persistor::Persistor::ObjectPtrVector");
        qRegisterMetaType<Persistor::ObjectIdVector>("dwel::persistor::Persistor::ObjectIdVector");
        qRegisterMetaType<PersistorPtr>("dwel::persistor::PersistorPtr");
        qRegisterMetaType<Field>("dwel::persistor::Field");
        qRegisterMetaType<Condition>("dwel::persistor::Condition");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace dwel::persistor
