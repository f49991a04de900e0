/*
 * Maps a stored schema version to the object that performs the step to the next one.
 * createMigration() builds a new step on each call and hands over its ownership, so a caller
 * moving through several versions asks once per version. Nothing is migrated here; the work
 * happens in the step's execute().
 */
#include "database/migrations/MigrationFactory.h"

#include "database/migrations/Migration_0_1.h"
#include "database/migrations/Migration_10_11.h"
#include "database/migrations/Migration_11_12.h"
#include "database/migrations/Migration_12_13.h"
#include "database/migrations/Migration_13_14.h"
#include "database/migrations/Migration_14_15.h"
#include "database/migrations/Migration_15_16.h"
#include "database/migrations/Migration_16_17.h"
#include "database/migrations/Migration_17_18.h"
#include "database/migrations/Migration_18_19.h"
#include "database/migrations/Migration_19_20.h"
#include "database/migrations/Migration_1_2.h"
#include "database/migrations/Migration_20_21.h"
#include "database/migrations/Migration_21_22.h"
#include "database/migrations/Migration_2_3.h"
#include "database/migrations/Migration_3_4.h"
#include "database/migrations/Migration_4_5.h"
#include "database/migrations/Migration_5_6.h"
#include "database/migrations/Migration_6_7.h"
#include "database/migrations/Migration_7_8.h"
#include "database/migrations/Migration_8_9.h"
#include "database/migrations/Migration_9_10.h"

#include <QDebug>

MigrationFactory::MigrationFactory(MigrationHooks hooks) : m_hooks(std::move(hooks)) { }

std::unique_ptr<IMigration> MigrationFactory::createMigration(const QString &databasePath,
                                                              int fromVersion) const
{
    qDebug() << "DB Migration from version:" << fromVersion;
    const QString &path = databasePath;
    // The case number is the version being left, not the one reached: 4 gives Migration_4_5, and
    // going from 20 to 22 takes two calls, with 20 and then 21. A new step needs its include above
    // and a case here, or the chain ends before it.
    switch (fromVersion) {
    case 0:
        return std::make_unique<Migration_0_1>(path);
    case 1:
        return std::make_unique<Migration_1_2>(path);
    case 2:
        return std::make_unique<Migration_2_3>(path);
    case 3:
        return std::make_unique<Migration_3_4>(path);
    case 4:
        return std::make_unique<Migration_4_5>(path);
    case 5:
        return std::make_unique<Migration_5_6>(path);
    case 6:
        return std::make_unique<Migration_6_7>(path);
    case 7:
        return std::make_unique<Migration_7_8>(path);
    case 8:
        return std::make_unique<Migration_8_9>(path);
    case 9:
        // Steps 9 and 11 are the two that receive the hooks; the member is const here, so the
        // factory's set stays intact for later calls.
        return std::make_unique<Migration_9_10>(path, m_hooks);
    case 10:
        return std::make_unique<Migration_10_11>(path);
    case 11:
        return std::make_unique<Migration_11_12>(path, m_hooks);
    case 12:
        return std::make_unique<Migration_12_13>(path);
    case 13:
        return std::make_unique<Migration_13_14>(path);
    case 14:
        return std::make_unique<Migration_14_15>(path);
    case 15:
        return std::make_unique<Migration_15_16>(path);
    case 16:
        return std::make_unique<Migration_16_17>(path);
    case 17:
        return std::make_unique<Migration_17_18>(path);
    case 18:
        return std::make_unique<Migration_18_19>(path);
    case 19:
        return std::make_unique<Migration_19_20>(path);
    case 20:
        return std::make_unique<Migration_20_21>(path);
    case 21:
        return std::make_unique<Migration_21_22>(path);
    // Versions outside 0 to 21, such as 22 or -1, end here, so the result must be tested before
    // execute() is called.
    default:
        return nullptr;
    }
}
