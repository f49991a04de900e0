/*
 * Builds outgoing API requests and opens their answers. doSend() calls prepare(), which seals the
 * parameters when the request needs it, settles the URL and chooses query, form, JSON or
 * multipart; the result goes to the HTTP base class, or to failLocally() when it could not be
 * built. The session key noted on the request in prepare() is the one getJsonResponse() later
 * decrypts with, which ties the two ends together. The user id from uuidV5() goes into the session
 * header and into URL paths that ask for it. Everything cryptographic is left to the engine.
 */
#include "api/ApiClient.h"

#include "api/ApiLogging.h"
#include "api/Base64Text.h"
#include "api/Request.h"
#include "api/RequestEnvelope.h"
#include "api/ServerAddresses.h"
#include "crypto/engine/CryptoEngine.h"
#include "foundation/network/NetworkLogging.h"
#include "foundation/network/RetryRequestQueue.h"
#include "foundation/proxy/ProxySelector.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QUuid>

namespace vorlane {

namespace {

// A build setting: it must equal the server's namespace of user ids.
const QUuid kUserNamespace {QLatin1String(addresses::userNamespace)};
// A request's urlPath() may contain this marker; prepare() puts the own user id in its place.
const QString kSessionPlaceholder = QStringLiteral("{session_id}");

// Encodes everything except letters, digits and "-._~", so an '&', '=' or '+' within a value
// cannot be taken for form syntax.
QByteArray percent(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

// Joins the pairs in list order: {"a", "x&y"} and {"b", "1"} become "a=x%26y&b=1". An empty list
// gives an empty text.
QByteArray formText(const QList<QPair<QString, QString>> &items)
{
    QByteArray text;
    for (const auto &item : items) {
        if (!text.isEmpty())
            text.append('&');
        text.append(percent(item.first)).append('=').append(percent(item.second));
    }
    return text;
}

dwel::network::HttpRequest::HttpMultiPart
formPart(const QByteArray &disposition, const QByteArray &body, const QString &filePath = {})
{
    dwel::network::HttpRequest::HttpMultiPart part;
    part.headers.insert(QByteArrayLiteral("Content-Disposition"), disposition);
    part.body = body;
    part.filePath = filePath;
    return part;
}

} // namespace

ApiClient::ApiClient(CryptoEngine *engine, QObject *parent) : ApiClient(engine, nullptr, parent) { }

ApiClient::ApiClient(CryptoEngine *engine, ClientAccount *account, QObject *parent)
    : dwel::network::HttpRequestManager(parent), m_engine(engine), m_account(account)
{
    // The base's transport; the self-ping goes through it too.
    m_transport = findChild<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly);
    if (!m_account)
        return;
    chooseAddresses();
    loadLastEventId();
    connect(this, &ApiClient::loggedIn, this, &ApiClient::onLoggedIn);
    connect(this, &RequestManager::readyChanged, this, &ApiClient::onReadyChanged);
}

ApiClient::~ApiClient()
{
    // The socket must not reach the handlers of a client that is going away.
    resetLongPollSocket();
}

void ApiClient::setServerUrl(const QString &url)
{
    m_serverUrl = url;
}

void ApiClient::doSend(dwel::network::Request *request)
{
    auto *call = qobject_cast<Request *>(request);
    if (!call) {
        qCWarning(lcApiClient) << "doSend"
                               << "request invalid";
        return;
    }
    QString failure;
    if (!prepare(call, &failure)) {
        failLocally(call, failure);
        return;
    }
    qCDebug(lcApiClient).noquote()
        << "doSend" << call->method() << dwel::network::loggablePath(call->url());
    dwel::network::HttpRequestManager::doSend(call);
}

// Writes the wire form into the request itself: URL, body, session header and, for a sealed call,
// the session key. It reads the engine's key and the UDID anew on every call, so an attempt made
// after a new login carries the new values. On false, failure holds the reason and the request
// must not be sent.
bool ApiClient::prepare(Request *request, QString *failure)
{
    if (!request->localError().isEmpty()) {
        *failure = request->localError();
        return false;
    }
    const QJsonObject parameters = request->toJson().object();
    QList<QPair<QString, QString>> items;
    QJsonObject envelope;
    const bool isGet = request->method() == "GET";
    const bool isJson = request->contentType() == "application/json";

    // A sealed call exposes only two fields, the UDID and the sealed text; the parameters
    // themselves travel inside the latter.
    if (request->authRequired()) {
        const QByteArray sealed = RequestEnvelope::seal(parameters, *m_engine);
        if (sealed.isEmpty()) {
            *failure = QStringLiteral("Failed to encrypt the request");
            return false;
        }
        // The answer comes under this key, whatever login happens before it does.
        request->setSessionKey(m_engine->sessionKey());
        const QString udid = QString::fromLatin1(m_udid);
        const QString text = QString::fromLatin1(sealed);
        // Only a JSON body is built from the envelope; queries and forms take the same two fields
        // from items.
        if (!isGet && isJson) {
            envelope.insert(QStringLiteral("UDID"), udid);
            envelope.insert(QStringLiteral("request"), text);
        }
        if (!request->uploadFilePath().isEmpty()) {
            // Each attempt sends the same three parts, not more.
            request->setMultiparts({
                formPart(QByteArrayLiteral("form-data; name=\"container\"; filename=\"container\""),
                         {}, request->uploadFilePath()),
                formPart(QByteArrayLiteral("form-data; name=\"UDID\""), m_udid),
                formPart(QByteArrayLiteral("form-data; name=\"request\""), sealed),
            });
        } else {
            items = {{QStringLiteral("UDID"), udid}, {QStringLiteral("request"), text}};
        }
    } else {
        // Unsealed parameters go out under their own names. A query or form carries only string
        // values, and another type leaves its name with an empty value; a JSON body is built from
        // parameters directly and keeps the types.
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            items.append({it.key(), it.value().isString() ? it.value().toString() : QString()});
    }

    QUrl url(m_serverUrl, QUrl::TolerantMode);
    QString path = request->urlPath();
    // An empty path leaves the server URL's own path in place; otherwise the request's path
    // replaces it whole. DecodedMode takes the text literally, so a '%' in it is itself encoded.
    if (!path.isEmpty()) {
        path.replace(kSessionPlaceholder, uuidV5());
        url.setPath(path, QUrl::DecodedMode);
    }
    if (isGet) {
        QUrlQuery query;
        // QUrlQuery leaves a plain '+' as it is, and form decoders commonly read that as a space.
        // Encoding first turns it into "%2B", which keeps Base64 text intact.
        for (const auto &item : items)
            query.addQueryItem(QString::fromLatin1(percent(item.first)),
                               QString::fromLatin1(percent(item.second)));
        url.setQuery(query);
    }
    request->setUrl(url);

    // An upload already has its body in the multiparts, and a GET has its fields in the query.
    if (!isGet && request->uploadFilePath().isEmpty()) {
        if (isJson) {
            // An empty envelope here means an unsealed call, whose parameters form the body as
            // they are.
            request->setContent(QJsonDocument(envelope.isEmpty() ? parameters : envelope));
        } else {
            request->setContent(formText(items));
            // A content type the request already names is kept.
            if (request->contentType().isEmpty())
                request->setContentType(QByteArrayLiteral("application/x-www-form-urlencoded"));
        }
    }
    request->setHeader(kSessionHeader, uuidV5().toLatin1());
    return true;
}

// The order matters: the error is set first, so whoever hears of the end can read it, and the
// queue lets go of the request before the finished signals run handlers that may send more.
void ApiClient::failLocally(dwel::network::Request *request, const QString &reason)
{
    qCWarning(lcApiClient).noquote() << "doSend" << reason << request;
    request->setError(QNetworkReply::ProtocolInvalidOperationError, reason,
                      QByteArrayLiteral("apiclient"));
    auto *retryQueue = queue();
    if (retryQueue && retryQueue->contains(request))
        retryQueue->finish(request, dwel::network::RequestQueue::Exceeded);
    request->setStatus(dwel::network::Request::Finished);
    emit finished(request);
    emit request->finished();
    // Deletion waits for the event loop because handlers and callers up the stack may still use
    // the request; nobody may keep the pointer beyond that.
    request->deleteLater();
}

QJsonDocument ApiClient::getJsonResponse(dwel::network::Request *request, bool decrypt) const
{
    auto *jsonRequest = qobject_cast<dwel::network::JsonHttpRequest *>(request);
    if (!jsonRequest) {
        qCCritical(lcApiClient) << "getJsonResponse"
                                << "Request is not a JsonHttpRequest";
        return {};
    }
    QJsonDocument document = QJsonDocument::fromJson(jsonRequest->responseContent());
    // Answers without an encrypted part, such as a server error, pass through unchanged here or at
    // the next check.
    if (!decrypt || !document.isObject())
        return document;
    QJsonObject root = document.object();
    QJsonObject result = root.value(QStringLiteral("result")).toObject();
    if (!result.contains(QStringLiteral("encryptedResult")))
        return document;
    const QByteArray block = QByteArray::fromBase64(
        result.value(QStringLiteral("encryptedResult")).toString().toLatin1());
    // Under the key the request was sealed with: a login since then may have replaced the
    // engine's.
    const auto *call = qobject_cast<const Request *>(request);
    // A request that carries no key, being unsealed or of another type, falls back to the engine's
    // current one.
    const QByteArray key
        = call && !call->sessionKey().isEmpty() ? call->sessionKey() : m_engine->sessionKey();
    const QByteArray plain = block.isEmpty() ? QByteArray() : CryptoEngine::decryptWith(block, key);
    result.insert(QStringLiteral("decryptedResult"), QJsonDocument::fromJson(plain).object());
    // QJsonObject hands out values, not references, so the extended result has to be put back into
    // root.
    root.insert(QStringLiteral("result"), result);
    return QJsonDocument(root);
}

// Decoding and encoding again makes both spellings of a hash give one id: "-_8=" and "+/8=" both
// become "+/8=". The UUID is computed over that text, not over the raw bytes, so changing the form
// would change every id.
QString ApiClient::uuidV5(const QString &fingerprint) const
{
    const QString hash = fingerprint.isEmpty() ? QString::fromLatin1(pkHash()) : fingerprint;
    const QByteArray standard = Base64Text::decodeAny(hash).toBase64();
    return QUuid::createUuidV5(kUserNamespace, standard).toString(QUuid::WithoutBraces).toUpper();
}

QByteArray ApiClient::pkHash() const
{
    return m_engine->pkHash();
}

QByteArray ApiClient::encryptMessage(const QByteArray &data, const QByteArray &pkHash) const
{
    return m_engine->rsaEncryptAndPack(data, pkHash);
}

QByteArray ApiClient::encryptMessage(const QByteArray &data, EVP_PKEY *publicKey) const
{
    return m_engine->rsaEncryptAndPack(data, publicKey);
}

// The channel's reconnects call this before opening a new socket, so that later requests do not
// reuse connections made to the earlier address.
void ApiClient::clearNetworkCaches()
{
    for (auto *manager :
         findChildren<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly)) {
        manager->clearConnectionCache();
        manager->clearAccessCache();
    }
}

} // namespace vorlane
