/*
 * Launches the gateway script and keeps the JSON line that carries its address in m_info, from
 * which the getters read. Admin requests use the same line channel: a command goes out and the
 * next "admin" event brings the answer. The getters and admin() need a successful start() first.
 */
#include "JanusGateway.h"

namespace {

constexpr int kGatewayStartTimeoutMs = 60000;
constexpr int kAdminTimeoutMs = 15000;

} // namespace

bool JanusGateway::start(QString *error)
{
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    if (!m_process.start(QStringLiteral("janus_gateway.py"), {m_folder.path()}, error))
        return false;
    // Accepting "error" as well as "ws_url" ends the wait as soon as the script reports a failure,
    // not after the full minute. Other lines are passed over.
    m_info = m_process.waitFor(
        [](const QJsonObject &line) {
            return line.contains(QLatin1String("ws_url")) || line.contains(QLatin1String("error"));
        },
        kGatewayStartTimeoutMs);
    if (!m_info.contains(QLatin1String("ws_url"))) {
        *error = QStringLiteral("janus_gateway.py did not start: ")
            + m_info.value(QLatin1String("error")).toString();
        return false;
    }
    return true;
}

QString JanusGateway::wsUrl() const
{
    return m_info.value(QLatin1String("ws_url")).toString();
}

QString JanusGateway::apiSecret() const
{
    return m_info.value(QLatin1String("api_secret")).toString();
}

QString JanusGateway::room() const
{
    // The room arrives as a JSON number, so 1234 becomes "1234".
    return QString::number(m_info.value(QLatin1String("room")).toInteger());
}

QString JanusGateway::pin() const
{
    return m_info.value(QLatin1String("pin")).toString();
}

QJsonObject JanusGateway::admin(const QJsonObject &request)
{
    // Counted before sending, so that an earlier answer is not taken for this one: with 3 events
    // collected, the search starts at index 3.
    const qsizetype from = m_process.events().size();
    m_process.send(
        {{QStringLiteral("cmd"), QStringLiteral("admin")}, {QStringLiteral("request"), request}});
    return m_process.waitForEvent(QStringLiteral("admin"), kAdminTimeoutMs, from)
        .value(QLatin1String("answer"))
        .toObject();
}
