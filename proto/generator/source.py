"""Writes the source of one schema file: field blocks, accessors, equality, wire format and the
static registration."""

from schema import File, Record, Enum, Field

DEFAULT_INITIALISERS = {
    'QtProtobuf::int64': ' = 0',
    'QtProtobuf::int32': ' = 0',
    'bool': ' = false',
    'double': ' = 0.0',
}


def _set_test(f: Field, value: str) -> str:
    return f.scalar.set_test.format(v=value) if f.scalar else '{0} != 0'.format(value)


def _max_size(f: Field, value: str) -> str:
    payload = f.scalar.max_size.format(v=value) if f.scalar else 'QtProtobuf::MaxVarintSize'
    return '{0} + {1}'.format(f.tag_size, payload)


def _equal(f: Field, lhs: str, rhs: str) -> str:
    return f.scalar.equal.format(a=lhs, b=rhs) if f.scalar else '{0} == {1}'.format(lhs, rhs)


def _write(f: Field, value: str) -> str:
    if f.scalar:
        return 'writer.{0}({1}, {2});'.format(f.scalar.writer, f.tag, value)
    return 'writer.writeInt32({0}, qint32({1}));'.format(f.tag, value)


def _read(f: Field, target: str) -> str:
    if f.scalar:
        return 'reader.{0}({1})'.format(f.scalar.reader, target)
    return 'reader.readEnum({0})'.format(target)


def _enum_gadget(enum: Enum) -> str:
    return '''void {gadget}::registerTypes()
{{
    static const bool registered
        = (QtProtobuf::registerEnumListConverters<{name}>(), true);
    Q_UNUSED(registered)
}}

'''.format(gadget=enum.gadget, name=enum.name)


def _variant_type(oneof) -> str:
    return 'std::variant<std::monostate, {0}>'.format(', '.join(m.cpp_type for m in oneof.members))


def _data(record: Record) -> str:
    members = []
    emitted = set()
    for f in record.fields:
        if f.oneof:
            if f.oneof.name not in emitted:
                emitted.add(f.oneof.name)
                members.append('    {0} {1};'.format(_variant_type(f.oneof), f.oneof.name))
        elif f.enum:
            members.append('    {0} {1} = {0}(0);'.format(f.cpp_type, f.name))
        else:
            members.append('    {0} {1}{2};'.format(
                f.cpp_type, f.name, DEFAULT_INITIALISERS.get(f.cpp_type, '')))
    text = '''struct {name}::Data : public QSharedData
{{
{members}
}};

'''.format(name=record.name, members='\n'.join(members))
    for oneof in record.oneofs:
        numbers = ', '.join(['0'] + [str(m.number) for m in oneof.members])
        text += '''\
// The field number of each alternative of the variant that holds {name}::{oneof}.
static constexpr int {name}_{oneof}Numbers[] = {{{numbers}}};

'''.format(name=record.name, oneof=oneof.name, numbers=numbers)
    return text


def _special_members(record: Record) -> str:
    return '''{name}::{name}()
    : d(new Data)
{{
}}

{name}::{name}(const {name} &other) = default;
{name}::{name}({name} &&other) noexcept = default;
{name} &{name}::operator=(const {name} &other) = default;
{name} &{name}::operator=({name} &&other) noexcept = default;
{name}::~{name}() = default;

{name}::operator QVariant() const
{{
    return QVariant::fromValue(*this);
}}

void {name}::registerTypes()
{{
    static const bool registered = (QtProtobuf::registerRecordType<{name}>(), true);
    Q_UNUSED(registered)
}}

const QMetaObject *{name}::metaObject() const
{{
    return &staticMetaObject;
}}

'''.format(name=record.name)


def _plain_accessors(record: Record, f: Field) -> str:
    values = {'name': record.name, 'field': f.name, 'cap': f.cap, 'type': f.cpp_type,
              'unequal': '!({0})'.format(_equal(f, 'd.constData()->' + f.name, 'value'))}
    if f.by_reference:
        return '''const {type} &{name}::{field}() const
{{
    return d->{field};
}}

void {name}::set{cap}(const {type} &value)
{{
    if ({unequal})
        d->{field} = value;
}}

void {name}::set{cap}({type} &&value)
{{
    if ({unequal})
        d->{field} = std::move(value);
}}

'''.format(**values)
    return '''{type} {name}::{field}() const
{{
    return d->{field};
}}

void {name}::set{cap}({type} value)
{{
    if ({unequal})
        d->{field} = value;
}}

'''.format(**values)


def _oneof_accessors(record: Record, f: Field) -> str:
    return '''bool {name}::has{cap}() const
{{
    return d->{oneof}.index() == {index};
}}

const {type} &{name}::{field}() const
{{
    if (const auto *held = std::get_if<{index}>(&d->{oneof}))
        return *held;
    return QtProtobuf::emptyRecord<{type}>();
}}

{type} &{name}::mut{cap}()
{{
    Data &fields = *d;
    if (fields.{oneof}.index() != {index})
        fields.{oneof}.emplace<{index}>();
    return std::get<{index}>(fields.{oneof});
}}

const {type} *{name}::{field}_p() const
{{
    return &{field}();
}}

void {name}::set{cap}(const {type} &value)
{{
    const auto *held = std::get_if<{index}>(&d.constData()->{oneof});
    if (!held || *held != value)
        d->{oneof}.emplace<{index}>(value);
}}

void {name}::set{cap}({type} &&value)
{{
    const auto *held = std::get_if<{index}>(&d.constData()->{oneof});
    if (!held || *held != value)
        d->{oneof}.emplace<{index}>(std::move(value));
}}

void {name}::set{cap}_p(const {type} *value)
{{
    if (value)
        set{cap}(*value);
    else
        set{cap}({type}());
}}

'''.format(name=record.name, field=f.name, cap=f.cap, type=f.cpp_type, oneof=f.oneof.name,
           index=f.alternative)


def _oneof_members(record: Record, oneof) -> str:
    return '''{name}::{enum} {name}::{oneof}Field() const
{{
    return {enum}({name}_{oneof}Numbers[d->{oneof}.index()]);
}}

void {name}::clear{cap}()
{{
    if (d.constData()->{oneof}.index() != 0)
        d->{oneof}.emplace<0>();
}}

'''.format(name=record.name, enum=oneof.enum_name, oneof=oneof.name, cap=oneof.cap)


def _equality(record: Record) -> str:
    terms, emitted = [], set()
    for f in record.fields:
        if f.oneof:
            if f.oneof.name not in emitted:
                emitted.add(f.oneof.name)
                terms.append('l.{0} == r.{0}'.format(f.oneof.name))
        else:
            terms.append(_equal(f, 'l.' + f.name, 'r.' + f.name))
    return '''bool comparesEqual(const {name} &lhs, const {name} &rhs) noexcept
{{
    const {name}::Data &l = *lhs.d;
    const {name}::Data &r = *rhs.d;
    return &l == &r
        || ({terms});
}}

'''.format(name=record.name, terms='\n            && '.join(terms))


def _wire(record: Record) -> str:
    bounds, writes, reads = [], [], []
    for f in record.fields:
        if f.oneof:
            member = 'std::get_if<{0}>(&fields.{1})'.format(f.alternative, f.oneof.name)
            bounds.append('''    if (const auto *member = {member})
        bound += {tag_size} + QtProtobuf::maxMessageSize(member->maxSerializedSize());'''.format(
                member=member, tag_size=f.tag_size))
            writes.append('''    if (const auto *member = {member}) {{
        const qsizetype bound = member->maxSerializedSize();
        char *slot = writer.beginMessage({tag}, bound);
        member->writeTo(writer);
        writer.endMessage(slot, bound);
    }}'''.format(member=member, tag=f.tag))
            reads.append('''        case {tag}: {{
            if (fields.{oneof}.index() != {index})
                fields.{oneof}.emplace<{index}>();
            QtProtobuf::WireReader member;
            read = reader.readMessage(member)
                && std::get<{index}>(fields.{oneof}).mergeFrom(member);
            break;
        }}'''.format(tag=f.tag, oneof=f.oneof.name, index=f.alternative))
            continue
        value = 'fields.' + f.name
        bounds.append('    if ({0})\n        bound += {1};'.format(
            _set_test(f, value), _max_size(f, value)))
        writes.append('    if ({0})\n        {1}'.format(_set_test(f, value), _write(f, value)))
        reads.append('        case {0}:\n            read = {1};\n            break;'.format(
            f.tag, _read(f, value)))
    return '''qsizetype {name}::maxSerializedSize() const
{{
    const Data &fields = *d;
    qsizetype bound = 0;
{bounds}
    return bound;
}}

void {name}::writeTo(QtProtobuf::WireWriter &writer) const
{{
    const Data &fields = *d;
{writes}
}}

bool {name}::mergeFrom(QtProtobuf::WireReader &reader)
{{
    Data &fields = *d;
    quint32 tag = 0;
    while (!reader.atEnd()) {{
        if (!reader.readTag(tag))
            return false;
        bool read = false;
        switch (tag) {{
{reads}
        default:
            read = reader.skipField(tag);
            break;
        }}
        if (!read)
            return false;
    }}
    return true;
}}

QByteArray {name}::serialize() const
{{
    const qsizetype bound = maxSerializedSize();
    if (bound == 0)
        return {{}};
    QByteArray bytes(bound, Qt::Uninitialized);
    QtProtobuf::WireWriter writer(bytes.data());
    writeTo(writer);
    bytes.truncate(writer.position() - bytes.constData());
    return bytes;
}}

bool {name}::deserialize(QByteArrayView data)
{{
    {name} parsed;
    QtProtobuf::WireReader reader(data);
    if (!parsed.mergeFrom(reader))
        return false;
    *this = std::move(parsed);
    return true;
}}

bool {name}::deserializeFresh(QByteArrayView data)
{{
    QtProtobuf::WireReader reader(data);
    return mergeFrom(reader);
}}

'''.format(name=record.name, bounds='\n'.join(bounds), writes='\n'.join(writes),
           reads='\n'.join(reads))


def _registration(file: File) -> str:
    calls = ''.join('    {0}::registerTypes();\n'.format(e.gadget) for e in file.enums)
    calls += ''.join('    {0}::registerTypes();\n'.format(r.name) for r in file.records)
    return '''namespace {{

// Named after the file: a unity build compiles several generated files as one.
bool {register}()
{{
{calls}    return true;
}}

}} // namespace

}} // namespace {namespace}

// Runs the registration while the program loads. The library's link options name this symbol, so
// a static link keeps this file even when no code refers to its records directly.
extern "C" {{
extern const bool {anchor};
const bool {anchor} = {namespace}::{register}();
}}
'''.format(calls=calls, namespace=file.namespace, anchor=file.anchor,
           register='register' + ''.join(c for c in file.base_name.title() if c.isalnum()) + 'File')


def write_source(file: File) -> str:
    text = '''// Generated by protoc-gen-vorlane from {proto}. Do not edit.
#include "proto/{base}.qpb.h"

#include "proto/EnumListConverters.h"
#include "proto/RecordSupport.h"
#include "proto/WireReader.h"
#include "proto/WireWriter.h"

#include <utility>
#include <variant>

namespace {namespace} {{

'''.format(proto=file.proto_name, base=file.base_name, namespace=file.namespace)
    text += ''.join(_enum_gadget(e) for e in file.enums)
    for record in file.records:
        text += _data(record) + _special_members(record)
        for f in record.fields:
            text += _oneof_accessors(record, f) if f.oneof else _plain_accessors(record, f)
        text += ''.join(_oneof_members(record, o) for o in record.oneofs)
        text += _equality(record) + _wire(record)
    return text + _registration(file)
