#include "api/RequestEnvelope.h"

#include "api/SecureRandom.h"
#include "crypto/engine/CryptoEngine.h"

#include <QJsonDocument>
#include <QRandomGenerator>

namespace vorlane::RequestEnvelope {

namespace {

constexpr int kMinPepperLength = 50;
constexpr int kPepperLengthChoices = 51; // 50 to 100 inclusive
constexpr quint64 kAlphabetSize = 94; // "!" (0x21) to "~" (0x7E)

} // namespace

QString pepper()
{
    const int length = kMinPepperLength + int(SecureRandom::below(kPepperLengthChoices));
    QString text;
    text.reserve(length);
    while (text.size() < length) {
        // Rejection keeps every character equally likely.
        const quint64 value = QRandomGenerator::system()->generate64() & 0x7f;
        if (value < kAlphabetSize)
            text.append(QChar(char16_t(0x21 + value)));
    }
    return text;
}

QByteArray seal(const QJsonObject &parameters, const CryptoEngine &engine)
{
    QJsonObject plain = parameters;
    plain.insert(QStringLiteral("pepper"), pepper());
    const QByteArray block = engine.encrypt(QJsonDocument(plain).toJson(QJsonDocument::Compact));
    if (block.isEmpty())
        return {};
    return block.toBase64(QByteArray::Base64UrlEncoding);
}

} // namespace vorlane::RequestEnvelope
