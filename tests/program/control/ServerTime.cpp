#include "ServerTime.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qplatformnativeinterface.h>

#include <cstdint>

void stampWithServerTime()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !native || !screen)
        return;
    // A round trip: the server answers with its time now.
    const auto now
        = std::uint32_t(quintptr(native->nativeResourceForScreen("gettimestamp", screen)));
    if (now == 0)
        return;
    // The event's time, and the user's last interaction, as Qt keeps them on a key or a button.
    // The functions come untyped; void (*)() is the type a function pointer passes through.
    using SetTime = void (*)(QScreen *, std::uint32_t);
    for (const char *name : {"setapptime", "setappusertime"})
        if (const auto function = native->nativeResourceFunctionForIntegration(name))
            reinterpret_cast<SetTime>(reinterpret_cast<void (*)()>(function))(screen, now);
}
