#pragma once

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <functional>

// Stateless text conversions the documents and a few classes share: last-seen texts, call
// durations, the day headings and times of a conversation and the local path of a file URL. Texts
// are looked up with qtTrId. Days and clock times are the local ones, so a heading, its "Today"
// and the times under it always agree. Every instance gives the same results; instance() is the
// one the classes use. Names of days and months come from the default locale, digits are always
// Latin ones (the Arabic locale's own digits included). GUI thread only.
//
// A text made here keeps the language it was made in. retranslate(), which the program calls
// once a new translation is installed, announces the switch: a document reaches the helpers
// whose texts are in the interface language through the property translated, so that its
// binding is evaluated again (Format.translated.displayDuration(ms)), and the models and Info
// objects that hold such texts follow the signal retranslated.
class Format : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Format *translated READ translated NOTIFY retranslated)

public:
    using Clock = std::function<QDateTime()>;

    explicit Format(QObject *parent = nullptr);
    static Format *instance();

    // This object; its change signal is the language switch.
    Format *translated() { return this; }
    // Emits retranslated: the interface language changed and its translation is installed.
    void retranslate();

    // The current moment of the interface's texts and online tests: the system clock, unless a
    // test set a clock of its own (an empty clock gives the system's back).
    static QDateTime now();
    static void setClock(Clock clock);
    // now() for the documents, in ms since the epoch.
    Q_INVOKABLE qint64 nowMs() const { return now().toMSecsSinceEpoch(); }

    // The online text, or when the contact was last seen; an invalid moment (none known) gives
    // the long-time-ago text, never the online one.
    Q_INVOKABLE QString dateToOnline(const QDateTime &dateTime) const;
    // When the contact was last seen, for a moment not known to be current (the connection is
    // down): never the online text; a moment within the online minute reads "just now".
    Q_INVOKABLE QString dateToLastSeen(const QDateTime &dateTime) const;
    Q_INVOKABLE QString getBeautifullDurationFromSeconds(int duration) const;
    // The heading of a local day of messages: "Today", or the day and month (and the year when it
    // is not the current one).
    Q_INVOKABLE QString messageDateSection(const QDate &date) const;
    // The local day of a message's moment, the day its heading names.
    static QDate messageDay(const QDateTime &time);
    // A message's clock time, "14:07"; empty for an invalid moment.
    Q_INVOKABLE QString messageClock(const QDateTime &time) const;
    // When a message expires: its clock time on the current day, else "05.03.25 14:07".
    Q_INVOKABLE QString expireTime(const QDateTime &time) const;
    // The moment that heads a copied message, "[05.03.25, 14:07:09]".
    Q_INVOKABLE QString messageTimeStamp(const QDateTime &time) const;
    Q_INVOKABLE QString urlToPathLocal(const QString &urlString) const;
    // When a message came, as the lists show it (time in ms since the epoch): its local time of
    // day "hh:mm" today (a time ahead of now counts as today), "Yesterday", the short day name
    // within the five days before yesterday, else the date "dd.MM.yyyy"; in the default locale.
    Q_INVOKABLE QString messageReceivingTimeOrDate(qint64 time) const;
    // A call's length (ms) as "1 h 02 min 05 sec": the hours when there is one, the minutes when
    // there is one (two digits after hours), always the seconds (two digits after minutes).
    Q_INVOKABLE QString displayDuration(qint64 milliseconds) const;
    // A size in bytes as every place of the interface writes it, in steps of 1024: whole bytes
    // below 1024 ("0 B", "34 B"), else KB below 1024 KB, MB below 1024 MB, GB below 1024 GB,
    // rounded to precision decimals with trailing zeros dropped ("1.5 KB", "1.27 KB", "1024 KB");
    // empty from 1024 GB on. A negative or unknown size counts as 0. The units and where the
    // number goes are the language's.
    Q_INVOKABLE QString fileSize(double bytes, int precision = 1) const;
    // The preview of a chat's last message in the chat list, as plain text: a text message's
    // own text, in its own direction; a friend request accepted or a group membership change
    // told with the names; any other kind between angle brackets (the kind's name, the sender's
    // for a screenshot received, nothing for a kind not known). The names are put in as they
    // are, never read as patterns. A preview other than a text is ours, laid out in the
    // interface's direction whatever script the names are in.
    Q_INVOKABLE QString chatPreview(const QString &messageType, const QString &text, bool incoming,
                                    const QString &senderName, const QString &receiverName) const;
    // text, led by a direction mark when its first strong character reads the other way than
    // the interface language (the default locale) does.
    static QString inInterfaceDirection(const QString &text);
    // text with the characters that markup reads ("<", ">", "&", quotes) escaped, for a
    // document that adds markup of its own around a user's text.
    Q_INVOKABLE QString htmlEscaped(const QString &text) const;
    // The initials of a name: the first letter of each of the first maxLength pieces between
    // spaces (U+0020), with the marks that follow it, upper-cased and joined. A piece without a
    // letter (an emoji, digits, punctuation) adds nothing, as one left empty by a leading or a
    // doubled space, but still counts.
    Q_INVOKABLE QString initials(const QString &name, int maxLength = 2) const;
    // Where the links of a wrapping rich-text label lie (linkgeometry::linkRects), as rects in
    // the label's coordinates: what a focus ring round a link draws round.
    Q_INVOKABLE QVariantList linkRects(const QString &html, const QFont &font, qreal width,
                                       int alignment) const;
    // The file pickers' name filters. For pictures and videos: "Photos and videos (*.jpg ...)",
    // the suffixes sent as pictures and videos in both letter cases (the program's own dialog
    // matches them as written), then any file; for files, any file alone.
    Q_INVOKABLE QStringList pickerNameFilters(bool media) const;
    // Where a file picker starts: the user's pictures folder for pictures and videos when it
    // exists, else the home folder.
    Q_INVOKABLE QUrl pickerFolder(bool media) const;
    // What a file picker selects as it opens, the row it highlights first: the first entry of
    // pickerFolder(media) as the picker lists it (folders first, then the files its first name
    // filter takes, each by name in any letter case, no hidden entry); empty when it has none.
    Q_INVOKABLE QUrl pickerFirstEntry(bool media) const;

    // The same with the current moment given, for callers and tests that fix the clock.
    static QString dateToOnlineAt(const QDateTime &dateTime, const QDateTime &now);
    static QString dateToLastSeenAt(const QDateTime &dateTime, const QDateTime &now);
    static QString messageDateSectionOn(const QDate &date, const QDate &today);
    static QString expireTimeAt(const QDateTime &time, const QDateTime &now);
    static QString messageReceivingTimeOrDateAt(qint64 time, const QDateTime &now);

signals:
    void retranslated();

private:
    QString kindPreview(const QString &messageType, const QString &text, bool incoming,
                        const QString &senderName, const QString &receiverName) const;
};
