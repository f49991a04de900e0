#include "contacts/ContactManager.h"

#include "api/ApiAnswer.h"
#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/KeyRequests.h"
#include "contacts/ContactManagerLogging.h"
#include "contacts/PublicKeyCheck.h"
#include "crypto/engine/CryptoEngine.h"
#include "messenger/parsing/Base64Utils.h"

#include <QPointer>

namespace vorlane {

bool ContactManager::getPubkeys(const QList<QByteArray> &hashes)
{
    qCDebug(lcContactManager) << "getPubkeys" << hashes;
    if (hashes.size() == 1) {
        const QByteArray hash = Utils::normalizePkHash(hashes.first()).toLatin1();
        // The own key is always at hand: no request, and the caller has its key.
        if (!hash.isEmpty() && hash == Utils::normalizePkHash(m_crypto->pkHash()).toLatin1()) {
            qCWarning(lcContactManager) << "getPubkeys"
                                        << "Ignoring self hash" << hashes;
            return true;
        }
        if (hash.isEmpty() || m_missingPubkeyHashes.contains(hash)) {
            qCWarning(lcContactManager) << "getPubkeys"
                                        << "Ignoring hash" << hashes;
            return false;
        }
    }
    auto *request = new GetPubkeyRequest(hashes);
    QPointer<ContactManager> self(this);
    request->onFinished([self, request, hashes] {
        if (!self)
            return;
        GetPubkeyResponse response;
        if (!ApiAnswer::read(self->m_net, request, &response, lcContactManager(),
                             "GetPubkeyRequest")) {
            emit self->pubkeyRequestError(hashes,
                                          request->errors().isEmpty() ? response.errorMessage()
                                                                      : request->errorString(true));
            return;
        }
        self->onPubkeysAnswered(hashes, response.pubkeys());
    });
    m_net->send(request);
    return true;
}

void ContactManager::onPubkeysAnswered(const QList<QByteArray> &asked, const QVariantList &pubkeys)
{
    QSet<QByteArray> saved;
    for (const QVariant &entry : pubkeys) {
        const QVariantMap map = entry.toMap();
        const QByteArray hash
            = Utils::normalizePkHash(map.value(QStringLiteral("hash")).toString()).toLatin1();
        const QByteArray der
            = QByteArray::fromBase64(map.value(QStringLiteral("pubkey")).toString().toLatin1(),
                                     QByteArray::Base64UrlEncoding);
        if (hash.isEmpty())
            continue;
        // The store files a key only under the hash of its own bytes: a key the server files
        // under another user's hash is refused and counts as no key.
        if (publicKeyMatchesHash(der, hash)) {
            m_crypto->savePubkey(hash, der);
            saved.insert(hash);
            continue;
        }
        qCWarning(lcContactManager) << "operator()"
                                    << "Received empty pubkey for hash" << hash;
        if (!m_missingPubkeyHashes.contains(hash))
            m_missingPubkeyHashes.append(hash);
        emit pubKeyNotExists(hash);
    }
    // A hash the answer leaves out is neither saved nor known to be missing: asked again later.
    qCDebug(lcContactManager) << "onPubkeysAnswered" << saved.size() << "of" << asked.size();
    emit pubKeysSaved(saved);
}

} // namespace vorlane
