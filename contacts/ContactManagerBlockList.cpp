#include "contacts/ContactManager.h"

#include "api/ApiAnswer.h"
#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/BlockRequests.h"
#include "contacts/ContactManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"

#include <QPointer>

namespace vorlane {

void ContactManager::updateBlocklist()
{
    qCDebug(lcContactManager) << "updateBlocklist" << m_blocklistFetchInProgress;
    if (m_blocklistFetchInProgress)
        return;
    m_blocklistPages = 0;
    sendGetBlock(0);
}

void ContactManager::sendGetBlock(int from)
{
    qCDebug(lcContactManager) << "sendGetBlock" << from;
    m_blocklistFetchInProgress = true;
    ++m_blocklistPages;
    auto *request = new GetBlockRequest(from, kPageSize);
    QPointer<ContactManager> self(this);
    request->onFinished([self, request, from] {
        if (!self)
            return;
        GetBlockResponse response;
        if (!ApiAnswer::read(self->m_net, request, &response, lcContactManager(),
                             "GetBlockRequest")) {
            self->m_blocklistFetchInProgress = false;
            return;
        }
        qCDebug(lcContactManager) << "operator()"
                                  << "GetBlockRequest result" << response.records().size();
        self->onBlockPage(from, response.from(), response.limit(), response.records());
    });
    m_net->send(request);
}

void ContactManager::onBlockPage(int asked, int from, int limit, const QStringList &records)
{
    if (from == 0)
        m_blocklist.clear();
    int added = 0;
    for (const QString &record : records) {
        const QString hash = Utils::normalizePkHash(record);
        if (!hash.isEmpty() && !m_blocklist.contains(hash)) {
            m_blocklist.append(hash);
            ++added;
        }
    }
    if (limit > 0 && records.size() == limit) {
        // The next page starts after what the server says this one held. A server whose mark
        // does not move past the page asked for, or that answers only entries it gave before,
        // would be asked for ever.
        const int next = from + int(records.size());
        if (next > asked && added > 0 && m_blocklistPages < kMaxPages) {
            sendGetBlock(next);
            return;
        }
        qCWarning(lcContactManager)
            << "onBlockPage"
            << "Paging stopped: the list does not advance" << next << m_blocklistPages;
    }
    m_blocklistFetchInProgress = false;
    emit blocklistChanged();
}

void ContactManager::blockUser(const QString &pkHash)
{
    qCDebug(lcContactManager) << "blockUser" << pkHash;
    const QString hash = Utils::normalizePkHash(pkHash);
    if (hash.isEmpty()) {
        qCWarning(lcContactManager) << "blockUser"
                                    << "Invalid pkHash" << pkHash;
        return;
    }
    sendBlockChange({hash}, {});
}

void ContactManager::unblockUser(const QString &pkHash)
{
    qCDebug(lcContactManager) << "unblockUser" << pkHash;
    const QString hash = Utils::normalizePkHash(pkHash);
    if (hash.isEmpty()) {
        qCWarning(lcContactManager) << "unblockUser"
                                    << "Invalid pkHash" << pkHash;
        return;
    }
    sendBlockChange({}, {hash});
}

void ContactManager::sendBlockChange(const QList<QString> &block, const QList<QString> &unblock)
{
    auto *request = new PostBlockRequest(block, unblock, false);
    QPointer<ContactManager> self(this);
    request->onFinished([self, request] {
        if (!self)
            return;
        GetBlockResponse response;
        if (!ApiAnswer::read(self->m_net, request, &response, lcContactManager(),
                             "PostBlockRequest"))
            return;
        qCDebug(lcContactManager) << "operator()"
                                  << "PostBlockRequest result";
        self->updateBlocklist();
    });
    m_net->send(request);
}

} // namespace vorlane
