#pragma once

#include "foundation/network/JsonHttpResponse.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace vorlane {

// The answer document of one server call: {"request", "result": {"errorCode",
// "errorMessage", "encryptedResult", "decryptedResult"}}. Every accessor walks the document
// afresh; a level that is missing or not an object reads as empty, so missing values come
// back undefined and errorCode() as 0.
//
// errorCode() 0 alone does not prove that the server did anything: a reply without a
// "result" object also reads as 0. Callers of calls that change state test isError().
class Response : public dwel::network::JsonHttpResponse
{
public:
    Response() = default;
    explicit Response(const QJsonDocument &document);

    QJsonDocument json() const { return m_document; }
    void fromJson(const QJsonDocument &document) override;

    QJsonValue value(const QString &key) const;
    QString request() const;
    QJsonValue result(const QString &key) const;
    QJsonValue decryptedResult(const QString &key) const;
    QJsonObject decryptedObject() const;
    int errorCode() const;
    QString errorMessage() const;

    // True when the reply holds no "result" object or a non-zero "errorCode".
    bool isError() const;

private:
    QJsonObject resultObject() const;

    QJsonDocument m_document;
};

} // namespace vorlane
