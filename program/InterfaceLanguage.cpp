#include "program/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcInterfaceLanguage, "interfacelanguage")

namespace {

const QString kEnglish = QStringLiteral("en");

} // namespace

InterfaceLanguage::InterfaceLanguage(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_english(new QTranslator(this)),
      m_chosen(new QTranslator(this))
{ }

InterfaceLanguage::~InterfaceLanguage()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::removeTranslator(m_chosen);
    QCoreApplication::removeTranslator(m_english);
}

bool InterfaceLanguage::isLoadable(const QString &language)
{
    return language == kEnglish || language == QLatin1String("ru")
        || language == QLatin1String("ar");
}

QString InterfaceLanguage::languageOf(const QString &setting)
{
    return setting == QLatin1String("system")
        ? QLocale::languageToCode(QLocale::system().language())
        : setting;
}

bool InterfaceLanguage::load(const QString &language)
{
    if (!isLoadable(language))
        return false;
    if (m_english->isEmpty()) {
        if (m_english->load(QLocale(QLocale::English), QString(), QString(), m_folder))
            QCoreApplication::installTranslator(m_english);
        else
            qCWarning(lcInterfaceLanguage) << "load"
                                           << "No English translation in" << m_folder;
    }
    QCoreApplication::removeTranslator(m_chosen);
    const QLocale locale(language);
    QLocale::setDefault(locale);
    QGuiApplication::setLayoutDirection(locale.textDirection());
    if (language == kEnglish)
        return !m_english->isEmpty();
    return m_chosen->load(locale, QString(), QString(), m_folder)
        && QCoreApplication::installTranslator(m_chosen);
}
