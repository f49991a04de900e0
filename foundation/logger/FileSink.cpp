#include "foundation/logger/FileSink.h"

#include "foundation/logger/StandardStream.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace dwel::logger {

namespace {

QString expandTimePlaceholder(const QString &filePath)
{
    static const QRegularExpression placeholder(QStringLiteral("(.*)%{time *(.*?)}(.*)"));
    const QRegularExpressionMatch match = placeholder.match(filePath);
    if (!match.hasMatch())
        return filePath;
    QString format = match.captured(2);
    if (format.isEmpty())
        format = QStringLiteral("yyyyMMdd_hhmmss");
    return match.captured(1) + QDateTime::currentDateTime().toString(format) + match.captured(3);
}

} // namespace

FileSink::FileSink(const QString &filePath)
    : IODeviceSink(QSharedPointer<QFile>::create(expandTimePlaceholder(filePath)))
{
    if (!open()) {
        StandardStream::writeLine(stderr,
                                  QStringLiteral("Logger::FileHandler: Can't open log file: ")
                                      + filePath + QStringLiteral(" error: ")
                                      + file()->errorString());
    }
}

FileSink::~FileSink()
{
    file()->close();
}

bool FileSink::flush()
{
    return file()->flush();
}

QFile *FileSink::file() const
{
    return static_cast<QFile *>(device());
}

bool FileSink::open()
{
    return file()->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

} // namespace dwel::logger
