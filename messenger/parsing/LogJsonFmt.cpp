/*
 * Turns each accepted input into a JSON document and has one shared helper render it into the
 * calling overload's own buffer.
 */
#include "messenger/parsing/LogJsonFmt.h"

#include <QVariant>

namespace {

const char *render(QByteArray &buffer, const QJsonDocument &document)
{
    buffer = document.isNull() ? QByteArray() : document.toJson(QJsonDocument::Indented);
    // An empty QByteArray still points at a terminating NUL, so a null document gives "" here, not
    // a null pointer.
    return buffer.constData();
}

} // namespace

const char *logJsonFmt(const QVariantMap &map)
{
    thread_local QByteArray buffer;
    return render(buffer, QJsonDocument::fromVariant(QVariant(map)));
}

const char *logJsonFmt(const QJsonObject &object)
{
    thread_local QByteArray buffer;
    return render(buffer, QJsonDocument(object));
}

const char *logJsonFmt(const QJsonDocument &document)
{
    thread_local QByteArray buffer;
    return render(buffer, document);
}

const char *logJsonFmt(const QByteArray &json)
{
    thread_local QByteArray buffer;
    return render(buffer, QJsonDocument::fromJson(json));
}
