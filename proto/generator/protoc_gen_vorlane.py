"""protoc plugin that generates the Qt value classes of the record schema.

For every file to generate, writes proto/<name>.qpb.h and proto/<name>.qpb.cpp.
"""

import sys

from google.protobuf.compiler import plugin_pb2

from header import write_header
from schema import SchemaError, read_file
from source import write_source


def generate(request):
    response = plugin_pb2.CodeGeneratorResponse()
    files = {proto.name: proto for proto in request.proto_file}
    try:
        for name in request.file_to_generate:
            schema = read_file(files[name])
            for suffix, text in (('h', write_header(schema)), ('cpp', write_source(schema))):
                output = response.file.add()
                output.name = 'proto/{0}.qpb.{1}'.format(schema.base_name, suffix)
                output.content = text
    except SchemaError as error:
        response.error = str(error)
    return response


def main():
    request = plugin_pb2.CodeGeneratorRequest.FromString(sys.stdin.buffer.read())
    sys.stdout.buffer.write(generate(request).SerializeToString())


if __name__ == '__main__':
    main()
