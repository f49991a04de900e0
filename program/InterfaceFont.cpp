#include "program/InterfaceFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QResource>

Q_LOGGING_CATEGORY(lcInterfaceFont, "interfacefont")

namespace {

// A file stored uncompressed in the program is handed over in place: the font database and
// FreeType then read the program's own pages instead of a heap copy of the file each.
int addFont(const QString &name)
{
    const QResource resource(name);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char *>(resource.data()), resource.size()));
    return QFontDatabase::addApplicationFont(name);
}

} // namespace

QStringList interfacefont::files()
{
    QStringList names;
    for (const char *weight : {"Thin", "ExtraLight", "Light", "Regular", "Medium", "SemiBold",
                               "Bold", "ExtraBold", "Black"})
        names.append(QStringLiteral(":/fonts/Inter-%1.ttf").arg(QLatin1String(weight)));
    return names;
}

bool interfacefont::install()
{
    const QStringList names = files();
    for (const QString &name : names) {
        if (addFont(name) < 0) {
            qCWarning(lcInterfaceFont) << "install"
                                       << "Cannot load" << name;
            return false;
        }
    }
    // Characters Inter lacks come from these before the desktop's own fallbacks, which put
    // DejaVu Sans (monochrome emoji, its own Arabic) first.
    QFont::insertSubstitutions(
        QStringLiteral("Inter"),
        {QStringLiteral("Noto Color Emoji"), QStringLiteral("Noto Sans Arabic")});
    QFont font = QGuiApplication::font();
    font.setFamily(QStringLiteral("Inter"));
    QGuiApplication::setFont(font);
    return true;
}

void interfacefont::prepareFirstScreen()
{
    // Reading a height makes the engine of the font's common script, with its fallbacks, as a
    // text laid out in that font does.
    QFontMetricsF(QGuiApplication::font()).height();
    const std::pair<QFont::Weight, int> shown[]
        = {{QFont::Normal, 14}, {QFont::DemiBold, 14}, {QFont::DemiBold, 16}, {QFont::Normal, 12}};
    for (const auto &[weight, pixelSize] : shown) {
        QFont font(QStringLiteral("Inter"));
        font.setWeight(weight);
        font.setPixelSize(pixelSize);
        QFontMetricsF(font).height();
    }
}
