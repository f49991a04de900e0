#!/usr/bin/python3
"""Google's protobuf implementation as the oracle for the record wire format.

Usage: wire_oracle.py <folder of the *_pb2 modules generated from the record schema>

Reads one JSON array of requests from standard input and writes one JSON array of answers, in the
same order, to standard output:

  {"op": "encode", "type": "Proto.Message", "json": {...}}
      -> {"hex": <deterministic encoding of the record given in protobuf's JSON mapping>}
  {"op": "decode", "type": "Proto.Message", "hex": "..."}
      -> {"ok": <parsed>, "hex": <deterministic re-encoding, unknown fields dropped>,
          "json": <the parsed record in protobuf's JSON mapping>}
  {"op": "schema"}
      -> {"messages": {"Proto.Message": [{"name", "number", "oneof"}, ...]},
          "enums": {"Proto.LoadingState": [[name, number], ...]}}
"""

import glob
import importlib
import json
import os
import sys

from google.protobuf import json_format
from google.protobuf.message import DecodeError


def load_schema(folder):
    sys.path.insert(0, folder)
    messages, enums = {}, {}
    for path in sorted(glob.glob(os.path.join(folder, '*_pb2.py'))):
        module = importlib.import_module(os.path.basename(path)[:-3])
        for name, descriptor in module.DESCRIPTOR.message_types_by_name.items():
            messages[descriptor.full_name] = getattr(module, name)
        for descriptor in module.DESCRIPTOR.enum_types_by_name.values():
            enums[descriptor.full_name] = descriptor
    return messages, enums


def encode(messages, request):
    record = json_format.ParseDict(request['json'], messages[request['type']]())
    return {'hex': record.SerializeToString(deterministic=True).hex()}


def decode(messages, request):
    record = messages[request['type']]()
    try:
        record.ParseFromString(bytes.fromhex(request['hex']))
    except DecodeError:
        return {'ok': False}
    record.DiscardUnknownFields()
    return {'ok': True,
            'hex': record.SerializeToString(deterministic=True).hex(),
            'json': json_format.MessageToDict(record, preserving_proto_field_name=True)}


def schema(messages, enums):
    described = {}
    for name, cls in messages.items():
        described[name] = [
            {'name': f.name, 'number': f.number,
             'oneof': f.containing_oneof.name if f.containing_oneof else ''}
            for f in sorted(cls.DESCRIPTOR.fields, key=lambda f: f.number)]
    return {'messages': described,
            'enums': {name: [[v.name, v.number] for v in e.values] for name, e in enums.items()}}


def main():
    messages, enums = load_schema(sys.argv[1])
    answers = []
    for request in json.load(sys.stdin):
        op = request['op']
        if op == 'encode':
            answers.append(encode(messages, request))
        elif op == 'decode':
            answers.append(decode(messages, request))
        elif op == 'schema':
            answers.append(schema(messages, enums))
        else:
            raise ValueError('unknown op ' + op)
    json.dump(answers, sys.stdout)


if __name__ == '__main__':
    main()
