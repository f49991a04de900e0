#pragma once

#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <utility>

namespace vorlane::OptionalKeys {

// Adds each key whose text is not empty; optional keys of a request are left out when empty.
inline void insertNonEmpty(QJsonObject &object,
                           std::initializer_list<std::pair<QString, QString>> fields)
{
    for (const auto &[key, value] : fields) {
        if (!value.isEmpty())
            object.insert(key, value);
    }
}

} // namespace vorlane::OptionalKeys
