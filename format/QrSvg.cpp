#include "format/QrSvg.h"

#include <QLoggingCategory>

#include <qrcodegen.hpp>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcQrSvg, "qr_svg", QtInfoMsg)

namespace {

struct QrOptions
{
    QByteArray content;
    int padding = 4;
    int width = 256;
    int height = 256;
    QString color = QStringLiteral("black");
    QString ecl = QStringLiteral("L");
    bool join = true;
    bool predefined = false;
    bool pretty = false;
    bool swap = false;
    bool xmlDeclaration = false;
    QString container = QStringLiteral("svg");
};

QrOptions readOptions(const QVariantMap &map)
{
    QrOptions options;
    options.content = map.value(QStringLiteral("content")).toString().toUtf8();
    options.padding = map.value(QStringLiteral("padding"), options.padding).toInt();
    options.width = map.value(QStringLiteral("width"), options.width).toInt();
    options.height = map.value(QStringLiteral("height"), options.height).toInt();
    options.color = map.value(QStringLiteral("color"), options.color).toString();
    options.ecl = map.value(QStringLiteral("ecl"), options.ecl).toString();
    options.join = map.value(QStringLiteral("join"), options.join).toBool();
    options.predefined = map.value(QStringLiteral("predefined"), options.predefined).toBool();
    options.pretty = map.value(QStringLiteral("pretty"), options.pretty).toBool();
    options.swap = map.value(QStringLiteral("swap"), options.swap).toBool();
    options.xmlDeclaration
        = map.value(QStringLiteral("xmlDeclaration"), options.xmlDeclaration).toBool();
    options.container = map.value(QStringLiteral("container"), options.container).toString();
    return options;
}

bool eccOf(const QString &ecl, qrcodegen::QrCode::Ecc *ecc)
{
    using Ecc = qrcodegen::QrCode::Ecc;
    static const QHash<QString, Ecc> levels {{QStringLiteral("L"), Ecc::LOW},
                                             {QStringLiteral("M"), Ecc::MEDIUM},
                                             {QStringLiteral("Q"), Ecc::QUARTILE},
                                             {QStringLiteral("H"), Ecc::HIGH}};
    const auto level = levels.constFind(ecl);
    if (level == levels.cend())
        return false;
    *ecc = level.value();
    return true;
}

QString number(double value)
{
    return QString::number(value, 'g', 10);
}

// The text of the code's dark modules and its wrapper.
class SvgWriter
{
public:
    SvgWriter(const QrOptions &options, const qrcodegen::QrCode &code)
        : m_options(options), m_code(code),
          m_moduleWidth(double(options.width) / (code.getSize() + 2 * options.padding)),
          m_moduleHeight(double(options.height) / (code.getSize() + 2 * options.padding)),
          m_style(QStringLiteral("fill:%1;shape-rendering:crispEdges;")
                      .arg(options.color.toHtmlEscaped()))
    { }

    QString text()
    {
        if (m_options.xmlDeclaration)
            line(0, QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"));
        const int depth = open();
        if (m_options.join)
            joinedModules(depth);
        else if (m_options.predefined)
            usedModules(depth);
        else
            rectModules(depth);
        close();
        return m_text;
    }

private:
    void line(int depth, const QString &text)
    {
        if (m_options.pretty && !m_text.isEmpty())
            m_text += u'\n';
        if (m_options.pretty)
            m_text += QString(depth * 2, u' ');
        m_text += text;
    }

    int open()
    {
        const QString width = QString::number(m_options.width);
        const QString height = QString::number(m_options.height);
        if (m_options.container == QLatin1String("svg")) {
            line(0, QStringLiteral("<svg width=\"%1\" height=\"%2\">").arg(width, height));
            return 1;
        }
        if (m_options.container == QLatin1String("svg-viewbox")) {
            line(0, QStringLiteral("<svg viewBox=\"0 0 %1 %2\">").arg(width, height));
            return 1;
        }
        if (m_options.container == QLatin1String("g")) {
            line(0, QStringLiteral("<g width=\"%1\" height=\"%2\">").arg(width, height));
            return 1;
        }
        return 0;
    }

    void close()
    {
        if (m_options.container.startsWith(QLatin1String("svg")))
            line(0, QStringLiteral("</svg>"));
        else if (m_options.container == QLatin1String("g"))
            line(0, QStringLiteral("</g>"));
    }

    // Calls visit(x, y) with the top-left corner of each dark module, row by row.
    template<typename Visit>
    void forDarkModules(Visit visit) const
    {
        const int size = m_code.getSize();
        for (int row = 0; row < size; ++row) {
            for (int column = 0; column < size; ++column) {
                if (!m_code.getModule(column, row))
                    continue;
                const int across = m_options.swap ? row : column;
                const int down = m_options.swap ? column : row;
                visit((across + m_options.padding) * m_moduleWidth,
                      (down + m_options.padding) * m_moduleHeight);
            }
        }
    }

    void joinedModules(int depth)
    {
        QString path;
        forDarkModules([&](double x, double y) {
            path += QStringLiteral("M%1,%2 V%3 H%4 V%2 H%1 Z ")
                        .arg(number(x), number(y), number(y + m_moduleHeight),
                             number(x + m_moduleWidth));
        });
        line(depth,
             QStringLiteral("<path x=\"0\" y=\"0\" style=\"%1\" d=\"%2\" />")
                 .arg(m_style, path.trimmed()));
    }

    void usedModules(int depth)
    {
        line(depth,
             QStringLiteral("<defs><path id=\"qrmodule\" d=\"M0 0 h%1 v%2 H0 z\" "
                            "style=\"%3\" /></defs>")
                 .arg(number(m_moduleWidth), number(m_moduleHeight), m_style));
        forDarkModules([&](double x, double y) {
            line(depth,
                 QStringLiteral("<use x=\"%1\" y=\"%2\" href=\"#qrmodule\" />")
                     .arg(number(x), number(y)));
        });
    }

    void rectModules(int depth)
    {
        forDarkModules([&](double x, double y) {
            line(depth,
                 QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                                "style=\"%5\"/>")
                     .arg(number(x), number(y), number(m_moduleWidth), number(m_moduleHeight),
                          m_style));
        });
    }

    const QrOptions &m_options;
    const qrcodegen::QrCode &m_code;
    const double m_moduleWidth;
    const double m_moduleHeight;
    const QString m_style;
    QString m_text;
};

} // namespace

QrSvg *QrSvg::instance()
{
    static QrSvg *svg = new QrSvg();
    return svg;
}

QString QrSvg::svg(const QVariantMap &map) const
{
    const QrOptions options = readOptions(map);
    qrcodegen::QrCode::Ecc ecc;
    if (options.content.isEmpty())
        return QString();
    if (!eccOf(options.ecl, &ecc) || options.padding < 0 || options.width <= 0
        || options.height <= 0) {
        qCWarning(lcQrSvg) << "svg"
                           << "options out of range:" << options.ecl << options.padding
                           << options.width << options.height;
        return QString();
    }
    const std::vector<std::uint8_t> bytes(options.content.cbegin(), options.content.cend());
    try {
        const qrcodegen::QrCode code = qrcodegen::QrCode::encodeSegments(
            {qrcodegen::QrSegment::makeBytes(bytes)}, ecc, qrcodegen::QrCode::MIN_VERSION,
            qrcodegen::QrCode::MAX_VERSION, -1, false);
        return SvgWriter(options, code).text();
    } catch (const qrcodegen::data_too_long &) {
        qCWarning(lcQrSvg) << "svg"
                           << "content too long for a QR code:" << options.content.size()
                           << "bytes";
    } catch (const std::exception &error) {
        qCWarning(lcQrSvg) << "svg"
                           << "no QR code:" << error.what();
    }
    return QString();
}
