#pragma once

#include <QFlags>
#include <QMetaType>
#include <QString>
#include <QVariant>

namespace dwel::persistor {

// One column of a persistor's table: its name (also the record field it reads), declared value
// type, roles, extra SQL constraints and default value. A field is valid when it has a name.
//
// The escaped name, the form written into SQL, is computed from the name on first request unless
// set explicitly; it takes no part in equality.
class Field
{
public:
    enum Flag {
        NoFlags = 0,
        PrimaryKey = 1, // the table's key; exactly one field of a table has it
        Index = 2, // gets a one-column index named after the field
        Unique = 4, // a UNIQUE index with Index, else a UNIQUE column constraint
        Object = 8, // holds the serialized record
        Hash = 16, // holds the content hash of the serialized record
        NullIfEmpty = 64, // an empty value is stored as NULL
    };
    Q_DECLARE_FLAGS(Flags, Flag)

    Field() = default;
    Field(const QString &name, QMetaType::Type type, Flags flags = NoFlags,
          const QString &extraConstraints = {}, const QVariant &value = {});

    QMetaType::Type type() const { return m_type; }
    void setType(const QMetaType::Type &type) { m_type = type; }
    Flags flags() const { return m_flags; }
    void setFlags(Flags flags) { m_flags = flags; }
    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString escName() const;
    void setEscName(const QString &escName) { m_escName = escName; }
    QString extraConstraints() const { return m_extraConstraints; }
    void setExtraConstraints(const QString &constraints) { m_extraConstraints = constraints; }
    // The column's DEFAULT; a persistor's working copies also carry the value being written here.
    QVariant value() const { return m_value; }
    void setValue(const QVariant &value) { m_value = value; }

    void setFlag(Flag flag, bool on = true) { m_flags.setFlag(flag, on); }
    // Every bit of flag set; for NoFlags, no flag set at all.
    bool testFlag(Flag flag) const { return m_flags.testFlag(flag); }
    bool testAnyFlags(Flags flags) const { return (m_flags & flags) != 0; }

    bool isValid() const { return !m_name.isEmpty(); }
    // PrimaryKey or Unique: the column identifies a row.
    bool isUniqueIndex() const { return testAnyFlags(Flags(PrimaryKey) | Unique); }
    // The type that decides the SQL column type: the default value's type when it has one, else
    // the declared type.
    QMetaType::Type valueType() const;

private:
    QMetaType::Type m_type = QMetaType::UnknownType;
    Flags m_flags;
    QString m_name;
    mutable QString m_escName;
    QString m_extraConstraints;
    QVariant m_value;
};

bool operator==(const Field &lhs, const Field &rhs);
bool operator!=(const Field &lhs, const Field &rhs);

} // namespace dwel::persistor

Q_DECLARE_OPERATORS_FOR_FLAGS(dwel::persistor::Field::Flags)
Q_DECLARE_METATYPE(dwel::persistor::Field)
