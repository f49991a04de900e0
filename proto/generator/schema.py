"""The part of a protobuf schema the record generator supports, read from protoc's descriptors.

Supported: proto3 files of one package, singular scalar fields of the types in SCALARS,
enumeration fields, and message-typed fields inside a oneof. Anything else is rejected with an
error naming the field, so an unsupported schema change fails the build instead of producing
wrong code.
"""

from dataclasses import dataclass, field as dataclass_field
from typing import List, Optional

from google.protobuf import descriptor_pb2

FieldProto = descriptor_pb2.FieldDescriptorProto


class SchemaError(Exception):
    pass


@dataclass(frozen=True)
class Scalar:
    cpp_type: str  # value type in the record API
    by_reference: bool  # getters return a const reference, setters take const& and &&
    wire_type: int
    writer: str  # WireWriter member
    reader: str  # WireReader member
    set_test: str  # C++ expression template telling "not at its default", {v} is the value
    max_size: str  # C++ expression template of the encoded size bound without the tag
    equal: str  # C++ expression template comparing {a} and {b}


SCALARS = {
    FieldProto.TYPE_INT64: Scalar('QtProtobuf::int64', False, 0, 'writeInt64', 'readInt64',
                                  '{v} != 0', 'QtProtobuf::MaxVarintSize', '{a} == {b}'),
    FieldProto.TYPE_INT32: Scalar('QtProtobuf::int32', False, 0, 'writeInt32', 'readInt32',
                                  '{v} != 0', 'QtProtobuf::MaxVarintSize', '{a} == {b}'),
    FieldProto.TYPE_BOOL: Scalar('bool', False, 0, 'writeBool', 'readBool',
                                 '{v}', '1', '{a} == {b}'),
    FieldProto.TYPE_STRING: Scalar('QString', True, 2, 'writeString', 'readString',
                                   '!{v}.isEmpty()', 'QtProtobuf::maxStringSize({v})',
                                   '{a} == {b}'),
    FieldProto.TYPE_BYTES: Scalar('QByteArray', True, 2, 'writeBytes', 'readBytes',
                                  '!{v}.isEmpty()', 'QtProtobuf::maxBytesSize({v})',
                                  '{a} == {b}'),
    FieldProto.TYPE_DOUBLE: Scalar('double', False, 1, 'writeDouble', 'readDouble',
                                   '!QtProtobuf::isDefaultDouble({v})', '8',
                                   'QtProtobuf::sameDouble({a}, {b})'),
}


def capitalized(name: str) -> str:
    return name[:1].upper() + name[1:]


def varint_size(value: int) -> int:
    size = 1
    while value >= 0x80:
        value >>= 7
        size += 1
    return size


@dataclass
class Enum:
    name: str
    values: List[tuple]  # (name, number) in declaration order

    @property
    def gadget(self) -> str:
        return self.name + 'Gadget'

    @property
    def cpp_type(self) -> str:
        return '{0}::{1}'.format(self.gadget, self.name)


@dataclass
class Field:
    name: str
    number: int
    scalar: Optional[Scalar] = None
    enum: Optional[Enum] = None
    message: Optional[str] = None  # record name of a oneof member
    oneof: Optional['Oneof'] = None
    alternative: int = 0  # index in the oneof's std::variant (0 is "none")

    @property
    def cap(self) -> str:
        return capitalized(self.name)

    @property
    def wire_type(self) -> int:
        if self.scalar:
            return self.scalar.wire_type
        return 0 if self.enum else 2

    @property
    def tag(self) -> int:
        return (self.number << 3) | self.wire_type

    @property
    def tag_size(self) -> int:
        return varint_size(self.tag)

    @property
    def cpp_type(self) -> str:
        if self.scalar:
            return self.scalar.cpp_type
        return self.enum.cpp_type if self.enum else self.message

    def qualified_type(self, namespace: str) -> str:
        """The type as a property declaration spells it, resolvable outside the namespace."""
        if self.scalar:
            return self.scalar.cpp_type
        return '{0}::{1}'.format(namespace, self.cpp_type)

    @property
    def by_reference(self) -> bool:
        return self.message is not None or (self.scalar is not None and self.scalar.by_reference)


@dataclass
class Oneof:
    name: str
    members: List[Field] = dataclass_field(default_factory=list)

    @property
    def cap(self) -> str:
        return capitalized(self.name)

    @property
    def enum_name(self) -> str:
        return self.cap + 'Fields'


@dataclass
class Record:
    name: str
    fields: List[Field]  # in field-number order
    oneofs: List[Oneof]

    @property
    def nested(self) -> str:
        return self.name + '_QtProtobufNested'

    def members_used(self) -> List[str]:
        return [f.message for o in self.oneofs for f in o.members]


@dataclass
class File:
    proto_name: str
    namespace: str  # C++ namespace of the package
    base_name: str  # file name without directory and extension
    enums: List[Enum]
    records: List[Record]  # in dependency order
    containers: dict  # record name -> names of records that hold it in a oneof

    @property
    def anchor(self) -> str:
        """The symbol that keeps the file's registration when linked from a static library."""
        return 'vorlane_proto_{0}_registered'.format(
            ''.join(c if c.isalnum() else '_' for c in self.base_name))


def _fail(where: str, what: str):
    raise SchemaError('{0}: {1}'.format(where, what))


def _read_record(message, package: str, enums: dict) -> Record:
    where = '{0}.{1}'.format(package, message.name)
    if message.nested_type or message.enum_type:
        _fail(where, 'nested types are not supported')
    oneofs = [Oneof(o.name) for o in message.oneof_decl]
    fields = []
    for proto in message.field:
        field_where = '{0}.{1}'.format(where, proto.name)
        if proto.label != FieldProto.LABEL_OPTIONAL:
            _fail(field_where, 'repeated fields are not supported')
        if proto.proto3_optional:
            _fail(field_where, 'optional fields are not supported')
        if proto.json_name and proto.json_name != proto.name:
            _fail(field_where, 'field names must be lowerCamelCase')
        field = Field(proto.name, proto.number)
        if proto.type in SCALARS:
            field.scalar = SCALARS[proto.type]
        elif proto.type == FieldProto.TYPE_ENUM:
            field.enum = enums.get(proto.type_name)
        elif proto.type == FieldProto.TYPE_MESSAGE:
            field.message = proto.type_name.rsplit('.', 1)[-1]
            if not proto.type_name.startswith('.{0}.'.format(package)):
                _fail(field_where, 'only records of package {0} can be nested'.format(package))
        else:
            _fail(field_where, '{0} is not supported'.format(FieldProto.Type.Name(proto.type)))
        if proto.type == FieldProto.TYPE_ENUM and field.enum is None:
            _fail(field_where, 'enumerations must be declared in the same file')
        if proto.HasField('oneof_index'):
            field.oneof = oneofs[proto.oneof_index]
            field.oneof.members.append(field)
            field.alternative = len(field.oneof.members)
        if field.message and not field.oneof:
            _fail(field_where, 'message fields are supported only inside a oneof')
        if field.oneof and not field.message:
            _fail(field_where, 'oneof members must be records')
        fields.append(field)
    fields.sort(key=lambda f: f.number)
    return Record(message.name, fields, oneofs)


def _dependency_order(records: List[Record], where: str) -> List[Record]:
    by_name = {r.name: r for r in records}
    ordered, placed = [], set()

    def place(record, path):
        if record.name in placed:
            return
        if record.name in path:
            _fail(where, 'records {0} contain each other'.format(', '.join(path)))
        for member in record.members_used():
            if member not in by_name:
                _fail(where, '{0} must be declared in the same file'.format(member))
            place(by_name[member], path + [record.name])
        placed.add(record.name)
        ordered.append(record)

    for record in records:
        place(record, [])
    return ordered


def read_file(proto) -> File:
    where = proto.name
    if proto.syntax != 'proto3':
        _fail(where, 'only proto3 is supported')
    if not proto.package:
        _fail(where, 'a package is required')
    if proto.dependency:
        _fail(where, 'imports are not supported')
    enums = {}
    for enum in proto.enum_type:
        enums['.{0}.{1}'.format(proto.package, enum.name)] = Enum(
            enum.name, [(v.name, v.number) for v in enum.value])
    records = [_read_record(m, proto.package, enums) for m in proto.message_type]
    containers = {}
    for record in records:
        for member in record.members_used():
            containers.setdefault(member, set()).add(record.name)
    base_name = proto.name.rsplit('/', 1)[-1]
    if base_name.endswith('.proto'):
        base_name = base_name[:-len('.proto')]
    return File(proto.name, proto.package.replace('.', '::'), base_name, list(enums.values()),
                _dependency_order(records, where), containers)
