/*
 * Reads a block list page by page into memory and sends single changes to it. A fetch runs from
 * update through fetch and onPage, which either asks for the next page or ends the run with the
 * changed signal. The fetching flag spans all pages of a run, while the page count starts anew
 * with each one.
 */
#include "contacts/BlockList.h"

#include "contacts/ContactManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"

#include <QPointer>

#include <utility>

namespace vorlane {

BlockList::BlockList(FetchPage fetchPage, PostChange postChange, int maxPages, QObject *parent)
    : QObject(parent), m_fetchPage(std::move(fetchPage)), m_postChange(std::move(postChange)),
      m_maxPages(maxPages)
{ }

void BlockList::update()
{
    qCDebug(lcContactManager) << "updateBlocklist" << m_fetching;
    if (m_fetching)
        return;
    m_pages = 0;
    fetch(0);
}

void BlockList::fetch(int from)
{
    qCDebug(lcContactManager) << "sendGetBlock" << from;
    // Set before the call, so that an answer delivered at once can clear it and have that stand.
    m_fetching = true;
    ++m_pages;
    QPointer<BlockList> self(this);
    m_fetchPage(from, [self, from](const std::optional<Page> &page) {
        // The answer may come after this object is destroyed; the guarded pointer is then null.
        if (!self)
            return;
        if (!page) {
            // A failed page ends the run without the changed signal, and a later update can start
            // anew.
            self->m_fetching = false;
            return;
        }
        self->onPage(from, *page);
    });
}

void BlockList::onPage(int asked, const Page &page)
{
    if (page.from == 0)
        m_hashes.clear();
    int added = 0;
    for (const QString &record : page.records) {
        const QString hash = Utils::normalizePkHash(record);
        if (!hash.isEmpty() && !m_hashes.contains(hash)) {
            m_hashes.append(hash);
            ++added;
        }
    }
    if (page.limit > 0 && page.records.size() == page.limit) {
        // The next page starts after what the server says this one held. A server whose mark
        // does not move past the page asked for, or that answers only entries it gave before,
        // would be asked for ever.
        const int next = page.from + int(page.records.size());
        // With a limit of 100, a full page from 0 gives next 100, which is fetched. If the answer
        // to that starts at 0 again, next is 100 once more, not above the 100 asked for, and
        // paging stops.
        if (next > asked && added > 0 && m_pages < m_maxPages) {
            fetch(next);
            return;
        }
        qCWarning(lcContactManager)
            << "onBlockPage"
            << "Paging stopped: the list does not advance" << next << m_pages;
    }
    // Cleared before the signal, so a slot that calls update gets a new fetch.
    m_fetching = false;
    emit changed();
}

void BlockList::block(const QString &pkHash)
{
    change("blockUser", pkHash, true);
}

void BlockList::unblock(const QString &pkHash)
{
    change("unblockUser", pkHash, false);
}

void BlockList::change(const char *function, const QString &pkHash, bool block)
{
    qCDebug(lcContactManager) << function << pkHash;
    const QString hash = Utils::normalizePkHash(pkHash);
    if (hash.isEmpty()) {
        qCWarning(lcContactManager) << function << "Invalid pkHash" << pkHash;
        return;
    }
    QPointer<BlockList> self(this);
    m_postChange(block ? QStringList {hash} : QStringList(),
                 block ? QStringList() : QStringList {hash}, [self] {
                     if (self)
                         self->update();
                 });
}

} // namespace vorlane
