#pragma once

#include <QByteArrayView>
#include <QString>

#include <array>

namespace QtProtobuf {

// While a scope is open on a thread, the string fields that thread's readers decode share their
// data with an equal short string decoded before under the scope: records read together (a page
// of one chat) then hold one copy of their repeated values (the two key hashes, the status, the
// kind) instead of one per record. A field that changes later detaches as any QString does.
// Scopes nest; the innermost serves. Not copyable, lives on the stack of the reading code.
class SharedStrings
{
public:
    SharedStrings();
    ~SharedStrings();
    SharedStrings(const SharedStrings &) = delete;
    SharedStrings &operator=(const SharedStrings &) = delete;

    // The scope open on this thread, or null.
    static SharedStrings *current() noexcept;

    // The string kept for exactly these bytes, or null when none is.
    const QString *find(QByteArrayView utf8) const noexcept;
    // Keeps value as the string of utf8 (valid UTF-8 that decodes to value), replacing whatever
    // its slot held; bytes longer than MaxBytes are not kept.
    void keep(QByteArrayView utf8, const QString &value);

    static constexpr qsizetype MaxBytes = 64;

private:
    struct Slot
    {
        qsizetype size = -1;
        std::array<char, MaxBytes> bytes {};
        QString value;
    };
    static constexpr size_t SlotCount = 16;
    static size_t slotOf(QByteArrayView utf8) noexcept;

    std::array<Slot, SlotCount> m_slots;
    SharedStrings *m_outer = nullptr;
};

} // namespace QtProtobuf
