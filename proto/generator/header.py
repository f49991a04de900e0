"""Writes the header of one schema file: enumeration gadgets, field-number enumerations and the
declarations of the record classes."""

from schema import File, Record, Enum


def _enum_gadget(enum: Enum) -> str:
    values = ''.join('        {0} = {1},\n'.format(name, number) for name, number in enum.values)
    return '''class {gadget}
{{
    Q_GADGET

public:
    enum {name} : int {{
{values}    }};
    Q_ENUM({name})

    // Registers the enumeration, its list type and the list conversions to numbers and keys.
    static void registerTypes();
}};

'''.format(gadget=enum.gadget, name=enum.name, values=values)


def _nested_namespace(record: Record) -> str:
    numbers = ''.join('    {0}ProtoFieldNumber = {1},\n'.format(f.cap, f.number)
                      for f in record.fields)
    text = '''namespace {nested} {{
Q_NAMESPACE
enum class QtProtobufFieldEnum : int {{
{numbers}}};
Q_ENUM_NS(QtProtobufFieldEnum)
'''.format(nested=record.nested, numbers=numbers)
    for oneof in record.oneofs:
        members = ''.join('    {0} = {1},\n'.format(m.cap, m.number) for m in oneof.members)
        text += '''enum class {name} : int {{
    UninitializedField = 0,
{members}}};
Q_ENUM_NS({name})
'''.format(name=oneof.enum_name, members=members)
    return text + '}} // namespace {0}\n\n'.format(record.nested)


def _properties(record: Record, namespace: str) -> str:
    lines = []
    for f in record.fields:
        if f.oneof:
            lines.append('    Q_PROPERTY(const {0} *{1}_p READ {1}_p WRITE set{2}_p)'.format(
                f.qualified_type(namespace), f.name, f.cap))
            lines.append('    Q_PROPERTY(bool has{0} READ has{0})'.format(f.cap))
        else:
            lines.append('    Q_PROPERTY({0} {1} READ {1} WRITE set{2})'.format(
                f.qualified_type(namespace), f.name, f.cap))
    return '\n'.join(lines) + '\n'


def _getters(record: Record) -> str:
    text = ''
    for f in record.fields:
        if f.oneof:
            text += '''    bool has{cap}() const;
    // The held {name}, or an empty one while the oneof holds another member or none.
    const {type} &{name}() const;
    // Makes the oneof hold {name} (an empty one unless it did) and returns it for writing; the
    // reference is valid until the record is next copied, written or destroyed.
    {type} &mut{cap}();
    // For the meta-object: the held member, read only (the record may share it with copies;
    // write with mut{cap} or set{cap}_p).
    const {type} *{name}_p() const;
'''.format(cap=f.cap, name=f.name, type=f.cpp_type)
        elif f.by_reference:
            text += '    const {0} &{1}() const;\n'.format(f.cpp_type, f.name)
        else:
            text += '    {0} {1}() const;\n'.format(f.cpp_type, f.name)
    for oneof in record.oneofs:
        text += '    {0} {1}Field() const;\n'.format(oneof.enum_name, oneof.name)
    return text


def _setters(record: Record) -> str:
    text = ''
    for f in record.fields:
        if f.by_reference:
            text += '    void set{0}(const {1} &value);\n'.format(f.cap, f.cpp_type)
            text += '    void set{0}({1} &&value);\n'.format(f.cap, f.cpp_type)
        else:
            text += '    void set{0}({1} value);\n'.format(f.cap, f.cpp_type)
        if f.oneof:
            text += '    // Stores a copy of *value; a null pointer stores an empty {0}.\n'.format(
                f.cpp_type)
            text += '    void set{0}_p(const {1} *value);\n'.format(f.cap, f.cpp_type)
    for oneof in record.oneofs:
        text += '    void clear{0}();\n'.format(oneof.cap)
    return text


def _record_class(record: Record, file: File) -> str:
    aliases = '    using QtProtobufFieldEnum = {0}::QtProtobufFieldEnum;\n'.format(record.nested)
    for oneof in record.oneofs:
        aliases += '    using {1} = {0}::{1};\n'.format(record.nested, oneof.enum_name)
    friends = ''.join('    friend class {0};\n'.format(c)
                      for c in sorted(file.containers.get(record.name, ())))
    return '''class {name} final : public QProtobufMessage
{{
    Q_GADGET
{properties}
public:
{aliases}
    {name}();
    {name}(const {name} &other);
    {name}({name} &&other) noexcept;
    {name} &operator=(const {name} &other);
    {name} &operator=({name} &&other) noexcept;
    ~{name}() override;

    operator QVariant() const;
    // Registers {name} and QList<{name}> with QMetaType; runs before main.
    static void registerTypes();

    const QMetaObject *metaObject() const override;
    QByteArray serialize() const override;
    bool deserialize(QByteArrayView data) override;
    bool deserializeFresh(QByteArrayView data) override;

{getters}
{setters}
private:
{friends}    friend bool comparesEqual(const {name} &lhs, const {name} &rhs) noexcept;

    qsizetype maxSerializedSize() const;
    void writeTo(QtProtobuf::WireWriter &writer) const;
    bool mergeFrom(QtProtobuf::WireReader &reader);

    struct Data;
    QSharedDataPointer<Data> d;
}};

// Equal when every field is, in field-number order.
bool comparesEqual(const {name} &lhs, const {name} &rhs) noexcept;
inline bool operator==(const {name} &lhs, const {name} &rhs) noexcept
{{
    return comparesEqual(lhs, rhs);
}}
inline bool operator!=(const {name} &lhs, const {name} &rhs) noexcept
{{
    return !comparesEqual(lhs, rhs);
}}

'''.format(name=record.name, properties=_properties(record, file.namespace), aliases=aliases,
           getters=_getters(record), setters=_setters(record), friends=friends)


CLASS_COMMENT = '''\
// Record classes: implicitly shared values. Copies share one field block until one of them is
// written; a setter given the value already held changes nothing and keeps the block shared.
// Getters of strings, bytes and oneof members return references into the block, valid until the
// record is written or destroyed. Copies may be read from several threads; one record object is
// written by one thread at a time.
'''


def write_header(file: File) -> str:
    text = '''// Generated by protoc-gen-vorlane from {proto}. Do not edit.
#pragma once

#include "proto/QProtobufMessage.h"
#include "proto/QtProtobufTypes.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QVariant>

namespace QtProtobuf {{
class WireReader;
class WireWriter;
}} // namespace QtProtobuf

namespace {namespace} {{

'''.format(proto=file.proto_name, namespace=file.namespace)
    text += ''.join(_enum_gadget(e) for e in file.enums)
    text += ''.join('class {0};\n'.format(r.name) for r in file.records) + '\n'
    text += CLASS_COMMENT + '\n'
    for record in file.records:
        text += _nested_namespace(record) + _record_class(record, file)
    return text + '}} // namespace {0}\n'.format(file.namespace)
