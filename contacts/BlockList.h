#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vorlane {

// The account's block list as the server holds it, kept in memory for the interface. A fetch
// reads it page by page: the page from offset 0 replaces the list, later ones extend it, and the
// one change signal comes when the last page is in. One fetch runs at a time (an update asked for
// meanwhile is dropped); a failed page ends it with the pages read so far. A block or unblock
// goes to the server, and the list is fetched again once the server took it. Key hashes are kept
// in the one stored form whatever alphabet they arrive in.
//
// The server is reached through the two calls the owner hands in (the contact manager sends
// GetBlockRequest and PostBlockRequest); the log lines go to the contact manager's category.
// GUI thread.
class BlockList : public QObject
{
    Q_OBJECT
public:
    struct Page
    {
        int from = 0; // the offset the server says the page starts at
        int limit = 0;
        QStringList records;
    };
    using PageDone = std::function<void(const std::optional<Page> &page)>;
    // Asks for the page from offset from; done gets it, or nothing when the call failed.
    using FetchPage = std::function<void(int from, PageDone done)>;
    // Sends the change; accepted runs once the server took it, never after a failure.
    using PostChange = std::function<void(const QStringList &block, const QStringList &unblock,
                                          std::function<void()> accepted)>;

    // A fetch stops after maxPages pages even when the server keeps answering full ones.
    BlockList(FetchPage fetchPage, PostChange postChange, int maxPages, QObject *parent = nullptr);

    QStringList hashes() const { return m_hashes; }
    bool isFetching() const { return m_fetching; }

    // Starts a fetch from offset 0 unless one is under way.
    void update();
    // Nothing is sent for a text that is no key hash.
    void block(const QString &pkHash);
    void unblock(const QString &pkHash);

signals:
    // A fetch has read its last page.
    void changed();

private:
    void fetch(int from);
    void onPage(int asked, const Page &page);
    void change(const char *function, const QString &pkHash, bool block);

    FetchPage m_fetchPage;
    PostChange m_postChange;
    int m_maxPages;
    QStringList m_hashes;
    bool m_fetching = false;
    int m_pages = 0;
};

} // namespace vorlane
