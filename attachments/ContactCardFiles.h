#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>

namespace Proto {
class Contact;
}

namespace vorlane {

// The contact card file format: a JSON object with the contact's name, organisation, position,
// avatar (Base64 of a PNG) and key hash (standard Base64 under "hashes"."software_p2p"), and
// the location file's latitude and longitude. Pure; any thread.
namespace ContactCardFiles {

// The card of a contact, in Qt's indented JSON.
QByteArray write(const Proto::Contact &contact, const QImage &avatar);
// The key hash of a card in URL-safe Base64 with its padding; empty when the card has none.
QString keyHashOf(const QByteArray &card);
// Latitude and longitude of a location file (numbers, or texts of numbers) at single precision,
// as the sender wrote them; 0 for what is missing.
struct Location
{
    double latitude = 0;
    double longitude = 0;
};
Location locationOf(const QByteArray &file);

} // namespace ContactCardFiles

} // namespace vorlane
