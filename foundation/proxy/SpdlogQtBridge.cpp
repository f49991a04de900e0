#include "foundation/proxy/SpdlogQtBridge.h"

#include <memory>

#include <QLoggingCategory>
#include <QMessageLogger>
#include <QString>

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

namespace client_proxy {

namespace {

// Qt logging serializes its own handling, so the sink needs no lock of its own; taking
// none also keeps a Qt handler that logs through spdlog from deadlocking.
class QtLogSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex>
{
protected:
    void sink_it_(const spdlog::details::log_msg &message) override
    {
        const QString text = QStringLiteral("[spdlog] ")
            + QString::fromUtf8(message.payload.data(),
                                static_cast<qsizetype>(message.payload.size()));
        const QLoggingCategory &category = *QLoggingCategory::defaultCategory();
        const QMessageLogger logger(nullptr, 0, nullptr, category.categoryName());
        switch (message.level) {
        case spdlog::level::trace:
        case spdlog::level::debug:
            if (category.isDebugEnabled())
                logger.debug().noquote() << text;
            break;
        case spdlog::level::info:
            if (category.isInfoEnabled())
                logger.info().noquote() << text;
            break;
        case spdlog::level::warn:
            if (category.isWarningEnabled())
                logger.warning().noquote() << text;
            break;
        default:
            if (category.isCriticalEnabled())
                logger.critical().noquote() << text;
            break;
        }
    }

    void flush_() override { }
};

} // namespace

void installSpdlogQtBridge()
{
    auto logger = std::make_shared<spdlog::logger>("qt-bridge", std::make_shared<QtLogSink>());
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(std::move(logger));
}

} // namespace client_proxy
