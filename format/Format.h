#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

// Stateless text conversions the documents and a few classes share: last-seen texts, call
// durations, the day headings of a conversation and the local path of a file URL. Texts are looked
// up with qtTrId. Every instance gives the same results; instance() is the one the classes use.
// GUI thread only.
class Format : public QObject
{
    Q_OBJECT

public:
    explicit Format(QObject *parent = nullptr);
    static Format *instance();

    Q_INVOKABLE QString dateToOnline(const QDateTime &dateTime) const;
    Q_INVOKABLE QString getBeautifullDurationFromSeconds(int duration) const;
    // The heading of a day of messages. Message days are UTC dates, so "Today" and the current
    // year are taken from the UTC clock too: a heading never disagrees with its neighbours.
    Q_INVOKABLE QString messageDateSection(const QDate &date) const;
    Q_INVOKABLE QString urlToPathLocal(const QString &urlString) const;

    // The same with the current moment given, for callers and tests that fix the clock.
    static QString dateToOnlineAt(const QDateTime &dateTime, const QDateTime &now);
    static QString messageDateSectionOn(const QDate &date, const QDate &todayUtc);
};
