// The login sequence of ApiClient: auth call, push token registration, feature flags.
#include "api/ApiClient.h"

#include "api/ApiLogging.h"
#include "api/ClientAccount.h"
#include "api/SecureRandom.h"
#include "api/requests/AuthRequests.h"
#include "api/requests/FeatureFlagsRequest.h"
#include "api/requests/PushTokenRequests.h"
#include "crypto/engine/CryptoEngine.h"

#include <QJsonObject>
#include <QTimer>

namespace vorlane {

namespace {

const QString kChannelPrefix = QStringLiteral("mzlpmiesp:");

int lastErrorCode(const dwel::network::Request *request)
{
    const auto errors = request->errors();
    return errors.isEmpty() ? 0 : errors.last().code;
}

} // namespace

void ApiClient::logIn()
{
    qCDebug(lcApiClient) << "logIn";
    m_isLoggedIn = false;
    emit loginStarted();
    sendAuthRequest();
}

void ApiClient::sendAuthRequest()
{
    qCDebug(lcApiClient) << "sendAuthRequest";
    auto *request = new PostAuthRequest(m_engine->getCertBase64());
    request->onFinished([this, request] { onAuthFinished(request); });
    send(request, true);
}

void ApiClient::retryAuth()
{
    emit authError();
    QTimer::singleShot(SecureRandom::retryDelayMs(), Qt::CoarseTimer, this,
                       &ApiClient::sendAuthRequest);
}

void ApiClient::onAuthFinished(dwel::network::Request *request)
{
    if (!request->errors().isEmpty()) {
        qCDebug(lcApiClient).noquote()
            << "PostAuthRequest failed" << request->errorString() << lastErrorCode(request);
        retryAuth();
        return;
    }
    PostAuthResponse response;
    response.fromJson(getJsonResponse(request, false));
    if (response.isError()) {
        qCDebug(lcApiClient).noquote()
            << "PostAuthRequest failed" << response.errorCode() << response.errorMessage();
        retryAuth();
        return;
    }
    if (response.result(QStringLiteral("is_slave")).isUndefined()) {
        qCDebug(lcApiClient) << "PostAuthRequest failed. no is_slave field";
        retryAuth();
        return;
    }

    m_engine->decryptKeyAndIv(response.keyAndIv(), response.tempKey(), response.tempIv());
    const QByteArray encrypted = response.encryptedResult();
    const QByteArray plain = encrypted.isEmpty() ? QByteArray() : m_engine->decrypt(encrypted);
    const QJsonObject decrypted = QJsonDocument::fromJson(plain).object();
    if (decrypted.isEmpty()) {
        // A result that does not open says nothing about the account's keys: they stay.
        qCWarning(lcApiClient) << "operator()"
                               << "Failed to decrypt auth result";
        emit authResultUndecryptable();
        retryAuth();
        return;
    }

    const bool isSlave = response.isSlave();
    qCDebug(lcApiClient) << "PostAuthRequest is_slave:" << (isSlave ? "true" : "false");
    emit wantKeyIsSlave(isSlave);

    m_udid = response.udid();
    m_channelSession = kChannelPrefix + QString::fromLatin1(m_udid);
    m_longPollUrl = m_serverUrl;
    qCDebug(lcApiClient).noquote() << "longPollUrl: " << m_longPollUrl;
    m_shortContactLink = decrypted.value(QStringLiteral("contact_link")).toString();
    qCDebug(lcApiClient).noquote() << "shortContactLink: " << m_shortContactLink;
    if (m_account)
        m_account->setShortContactLink(m_shortContactLink);
    sendPushTokensRequest();
}

void ApiClient::sendPushTokensRequest()
{
    qCDebug(lcApiClient) << "sendPushTokensRequest";
    auto *request = new PostPushTokensRequest(m_channelSession, QStringLiteral("vorlane-desktop"),
                                              QStringLiteral("macos"), QString());
    request->onFinished([this, request] { onPushTokensFinished(request); });
    send(request, true);
}

void ApiClient::onPushTokensFinished(dwel::network::Request *request)
{
    const auto retry = [this] {
        QTimer::singleShot(SecureRandom::retryDelayMs(), Qt::CoarseTimer, this,
                           &ApiClient::sendPushTokensRequest);
    };
    if (!request->errors().isEmpty()) {
        qCDebug(lcApiClient).noquote()
            << "operator()"
            << "PostPushTokensRequest failed" << request->errorString() << lastErrorCode(request);
        emit tokenError();
        retry();
        return;
    }
    PostPushTokensResponse response;
    response.fromJson(getJsonResponse(request, true));
    if (response.isError() || response.token().isEmpty()) {
        qCDebug(lcApiClient).noquote()
            << "operator()"
            << "PostPushTokensRequest failed" << response.errorCode() << response.errorMessage();
        retry();
        return;
    }
    qCInfo(lcApiClient) << "PostPushTokensRequest::onFinished";
    m_isLoggedIn = true;
    emit loggedIn();
}

void ApiClient::updateFeatureFlags()
{
    qCDebug(lcApiClient) << "updateFeatureFlags";
    auto *request = new GetFeatureFlagsRequest(this);
    request->onFinished([this, request] { onFeatureFlagsFinished(request); });
    send(request, true);
}

void ApiClient::onFeatureFlagsFinished(dwel::network::Request *request)
{
    if (!request->errors().isEmpty()) {
        qCDebug(lcApiClient).noquote()
            << "GetFeatureFlagsRequest failed" << request->errorString() << lastErrorCode(request);
        return;
    }
    Response response(getJsonResponse(request, true));
    qCDebug(lcApiClient) << "GetFeatureFlagsRequest::onFinished";
    if (response.isError()) {
        qCDebug(lcApiClient).noquote()
            << "GetFeatureFlagsRequest failed" << response.errorCode() << response.errorMessage();
        return;
    }
    emit featureFlags(response.decryptedObject().toVariantMap());
}

} // namespace vorlane
