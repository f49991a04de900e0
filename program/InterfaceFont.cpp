#include "program/InterfaceFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcInterfaceFont, "interfacefont")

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
        if (QFontDatabase::addApplicationFont(name) < 0) {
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
