#pragma once

#include <QByteArray>

#include <zip.h>

namespace vorlane::WinZipAesCheck {

// Whether a WinZip AES entry of the second version (no CRC; its authentication code is its only
// check) carries a valid authentication code under password. libzip of Debian 12 compares such
// an entry's computed CRC with the empty CRC field and reports a CRC error on every one it
// reads; the extraction asks this instead for those entries.
bool isAuthentic(zip_t *archive, zip_uint64_t index, zip_uint16_t encryptionMethod,
                 const QByteArray &password);

} // namespace vorlane::WinZipAesCheck
