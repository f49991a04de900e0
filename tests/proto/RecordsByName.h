#pragma once

#include "proto/QProtobufMessage.h"

#include <QJsonObject>
#include <QString>

#include <memory>

// Records handled by type name only, through the meta-type registration the generated code makes
// at load time; test code built on this needs no record header.
namespace RecordsByName {

using RecordPtr = std::unique_ptr<QProtobufMessage>;

// "Proto.AttachmentImage" -> "Proto::AttachmentImage".
QByteArray cppTypeName(const QString &protoName);

// An empty record of the registered type; null when no such record type is registered.
RecordPtr create(const QByteArray &cppName);
RecordPtr create(const QString &protoName);
RecordPtr copy(const QProtobufMessage &record);
// Equality as QMetaType (and so QVariant) sees it.
bool equal(const QProtobufMessage &lhs, const QProtobufMessage &rhs);

// The record a oneof member's property (a pointer to the member record) refers to.
const QProtobufMessage *member(const QVariant &pointerProperty);
// A value for a oneof member's property that points at record.
QVariant memberPointer(const QMetaProperty &property, QProtobufMessage &record);

// Sets the fields given in protobuf's JSON mapping (int64 and double as text or number, bytes
// in Base64, enumerations by name or number, oneof members as nested objects). False with a
// message in error when a key or value does not fit the record.
bool fillFromJson(QProtobufMessage &record, const QJsonObject &json, QString *error);

} // namespace RecordsByName
