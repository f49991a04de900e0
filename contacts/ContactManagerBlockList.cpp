/*
 * Connects the block list to the server: BlockList keeps the hashes and decides what to ask, while
 * the two functions handed to it send the requests and read the answers. The public methods pass
 * straight through to that object, and its change signal is forwarded as blocklistChanged.
 */
#include "contacts/ContactManager.h"

#include "api/ApiAnswer.h"
#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/BlockRequests.h"
#include "contacts/BlockList.h"
#include "contacts/ContactManagerLogging.h"

#include <QPointer>

namespace vorlane {

BlockList *ContactManager::makeBlockList()
{
    const auto fetchPage = [this](int from, BlockList::PageDone done) {
        auto *request = new GetBlockRequest(from, kPageSize);
        // The answer may come after this manager is gone. The list is its child and goes with it,
        // so done must not be called then.
        QPointer<ContactManager> self(this);
        request->onFinished([self, request, done] {
            if (!self)
                return;
            GetBlockResponse response;
            if (!ApiAnswer::read(self->m_net, request, &response, lcContactManager(),
                                 "GetBlockRequest")) {
                // A failed page is reported as nullopt, which the list can tell from a page that
                // has no records.
                done(std::nullopt);
                return;
            }
            qCDebug(lcContactManager) << "operator()"
                                      << "GetBlockRequest result" << response.records().size();
            // Offset and limit are the ones the server answered with, not the ones asked for.
            done(BlockList::Page {response.from(), response.limit(), response.records()});
        });
        m_net->send(request);
    };
    const auto postChange = [this](const QStringList &block, const QStringList &unblock,
                                   std::function<void()> accepted) {
        auto *request = new PostBlockRequest(block, unblock, false);
        QPointer<ContactManager> self(this);
        request->onFinished([self, request, accepted] {
            if (!self)
                return;
            GetBlockResponse response;
            // When the change fails, accepted is not called, so the list gets no confirmation of
            // it.
            if (!ApiAnswer::read(self->m_net, request, &response, lcContactManager(),
                                 "PostBlockRequest"))
                return;
            qCDebug(lcContactManager) << "operator()"
                                      << "PostBlockRequest result";
            accepted();
        });
        m_net->send(request);
    };
    // Owned through the QObject parent; kMaxPages is handed over as the bound on paging.
    auto *list = new BlockList(fetchPage, postChange, kMaxPages, this);
    connect(list, &BlockList::changed, this, &ContactManager::blocklistChanged);
    return list;
}

QStringList ContactManager::blocklist() const
{
    return m_blockList->hashes();
}

void ContactManager::updateBlocklist()
{
    m_blockList->update();
}

void ContactManager::blockUser(const QString &pkHash)
{
    m_blockList->block(pkHash);
}

void ContactManager::unblockUser(const QString &pkHash)
{
    m_blockList->unblock(pkHash);
}

} // namespace vorlane
