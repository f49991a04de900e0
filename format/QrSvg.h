#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// The SVG text of QR codes, the QrSvg singleton of the interface (qr/QRGenerator.qml). The code
// holds its content as UTF-8 bytes at the requested error-correction level, in the smallest
// version that takes them (the level is never raised). Options, by name (defaults in brackets):
// content; padding (4): light border in modules; width, height (256): the picture's size; color
// ("black"): the dark modules; background ("white"): not drawn, the caller's surface shows
// through; ecl ("L"): "L", "M", "Q" or "H"; join (true): all dark modules in one path;
// predefined (false): one module shape in a definitions block, used per module (when not
// joined); pretty (false): indented lines; swap (false): x and y exchanged; xmlDeclaration
// (false); container ("svg"): "svg" (width and height only), "svg-viewbox" (a view box only),
// "g" or "none".
class QrSvg : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    static QrSvg *instance();

    // The SVG text; empty for an empty content, a content too long for the largest version and
    // options out of range.
    Q_INVOKABLE QString svg(const QVariantMap &options) const;
};
