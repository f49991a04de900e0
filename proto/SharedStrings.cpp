#include "proto/SharedStrings.h"

#include <cstring>

namespace QtProtobuf {

namespace {

thread_local SharedStrings *t_current = nullptr;

} // namespace

SharedStrings::SharedStrings() : m_outer(t_current)
{
    t_current = this;
}

SharedStrings::~SharedStrings()
{
    t_current = m_outer;
}

SharedStrings *SharedStrings::current() noexcept
{
    return t_current;
}

size_t SharedStrings::slotOf(QByteArrayView utf8) noexcept
{
    // The length and a few bytes spread the usual repeated values (hashes of one length, short
    // words) over the slots; equality is decided by the full comparison.
    const auto *bytes = reinterpret_cast<const uchar *>(utf8.data());
    const size_t size = size_t(utf8.size());
    const size_t mix = size * 31 + bytes[0] * 7 + bytes[size / 2] * 3 + bytes[size - 1];
    return mix % SlotCount;
}

const QString *SharedStrings::find(QByteArrayView utf8) const noexcept
{
    if (utf8.isEmpty() || utf8.size() > MaxBytes)
        return nullptr;
    const Slot &slot = m_slots[slotOf(utf8)];
    if (slot.size != utf8.size()
        || std::memcmp(slot.bytes.data(), utf8.data(), size_t(slot.size)) != 0)
        return nullptr;
    return &slot.value;
}

void SharedStrings::keep(QByteArrayView utf8, const QString &value)
{
    if (utf8.isEmpty() || utf8.size() > MaxBytes)
        return;
    Slot &slot = m_slots[slotOf(utf8)];
    slot.size = utf8.size();
    std::memcpy(slot.bytes.data(), utf8.data(), size_t(slot.size));
    slot.value = value;
}

} // namespace QtProtobuf
