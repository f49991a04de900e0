// The login sequence of ApiClient: auth call, push token registration, feature flags.
#include "api/ApiClient.h"

#include "api/ApiLogging.h"
#include "api/ClientAccount.h"
#include "api/SecureRandom.h"
#include "api/requests/AuthRequests.h"
#include "api/requests/GetFeatureFlagsRequest.h"
#include "api/requests/PushTokenRequests.h"
#include "crypto/engine/CryptoEngine.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

#include <utility>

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

    // The new session's key replaces the engine's only once the result opens with it: until
    // then the calls sent meanwhile go under the session the UDID still names, with its key.
    const QByteArray sessionKey
        = m_engine->rsaDecrypt(response.keyAndIv(), response.tempKey(), response.tempIv());
    const QByteArray encrypted = response.encryptedResult();
    const QByteArray plain = encrypted.isEmpty() || sessionKey.isEmpty()
        ? QByteArray()
        : CryptoEngine::decryptWith(encrypted, sessionKey);
    const QJsonObject decrypted = QJsonDocument::fromJson(plain).object();
    if (decrypted.isEmpty()) {
        // A result that does not open says nothing about the account's keys: they stay.
        qCWarning(lcApiClient) << "operator()"
                               << "Failed to decrypt auth result";
        emit authResultUndecryptable();
        retryAuth();
        return;
    }
    m_engine->setSessionKey(sessionKey);

    const bool isSlave = response.isSlave();
    qCDebug(lcApiClient) << "PostAuthRequest is_slave:" << (isSlave ? "true" : "false");
    emit wantKeyIsSlave(isSlave);

    m_udid = response.udid();
    m_channelSession = kChannelPrefix + QString::fromLatin1(m_udid);
    m_longPollUrl = m_serverUrl;
    qCDebug(lcApiClient).noquote() << "longPollUrl: " << m_longPollUrl;
    m_shortContactLink = decrypted.value(QStringLiteral("contact_link")).toString();
    // The link may carry the user's card (name, organisation, title): only whether it came.
    qCDebug(lcApiClient).noquote()
        << "shortContactLink:" << (m_shortContactLink.isEmpty() ? "none" : "received");
    if (m_account)
        m_account->setShortContactLink(m_shortContactLink);
    sendPushTokensRequest();

    const SyncStatus status = syncStatus();
    qCDebug(lcApiClient).noquote() << "Auth completed. Sync status:" << syncStatusName(status);
    const auto text = [&response](const char *key) {
        return response.result(QLatin1String(key)).toString();
    };
    handOverProfile({text("name"), text("organisation"), text("position"), text("avatar")}, status);
}

void ApiClient::setSyncStatusSource(std::function<SyncStatus()> source)
{
    m_syncStatus = std::move(source);
}

SyncStatus ApiClient::syncStatus() const
{
    return m_syncStatus ? m_syncStatus() : SyncStatus::Completed;
}

void ApiClient::handOverProfile(const Profile &profile, SyncStatus status)
{
    if (status == SyncStatus::Completed) {
        QTimer::singleShot(100, Qt::PreciseTimer, this, [this, profile] {
            emit profileInfoReceived(profile.name, profile.organisation, profile.position,
                                     profile.avatar);
        });
    } else if (status == SyncStatus::Finished) {
        // The linked data is not in place yet; the newest login's profile waits for it.
        m_heldProfile = profile;
    }
}

void ApiClient::onSyncLoginCompleted()
{
    if (!m_heldProfile)
        return;
    const Profile profile = *std::exchange(m_heldProfile, std::nullopt);
    emit profileInfoReceived(profile.name, profile.organisation, profile.position, profile.avatar);
}

void ApiClient::onLoggedIn()
{
    qCDebug(lcApiClient) << "onLoggedIn";
    startLongPoll();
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
    // The token names the event channel: it stays out of the log.
    qCInfo(lcApiClient) << "PostPushTokensRequest::onFinished";
    m_isLoggedIn = true;
    emit loggedIn();
    // Queued: the listeners of loggedIn run first. Without an account nothing would be stored.
    if (m_account && syncStatus() > SyncStatus::Error)
        QMetaObject::invokeMethod(this, &ApiClient::updateFeatureFlags, Qt::QueuedConnection);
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
    const QJsonObject flags = response.decryptedObject();
    emit featureFlags(flags.toVariantMap());
    storeFeatureFlags(flags);
}

void ApiClient::storeFeatureFlags(const QJsonObject &flags)
{
    if (!m_account)
        return;
    const QString compression = QStringLiteral("media_transcode_desktop");
    if (flags.contains(compression))
        m_account->setCompressionParameters(flags.value(compression).toString());
    else
        qCDebug(lcApiClient) << "GetFeatureFlagsRequest no media_transcode_desktop field";

    const QString layout = QStringLiteral("dashboard_layout_pc");
    if (flags.contains(layout)) {
        // Text that is not an object holding a "default" array stores an empty layout.
        const QJsonArray chosen = QJsonDocument::fromJson(flags.value(layout).toString().toUtf8())
                                      .object()
                                      .value(QLatin1String("default"))
                                      .toArray();
        m_account->setDashboardLayout(
            QString::fromUtf8(QJsonDocument(chosen).toJson(QJsonDocument::Compact)));
    } else {
        qCDebug(lcApiClient) << "GetFeatureFlagsRequest no dashboard_layout_pc field";
        m_account->setDashboardLayout(m_account->defaultLayout());
    }
}

} // namespace vorlane
