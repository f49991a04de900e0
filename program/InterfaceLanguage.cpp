/*
 * Switches the application's texts, default locale and layout direction together, through two
 * translators that are children of the object: an English one loaded once and a second one
 * reloaded at each change. Qt searches the translator installed last first, so load() must put
 * English in before the chosen language. The static lookups use a translator of their own and
 * leave the installed ones alone.
 */
#include "program/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcInterfaceLanguage, "interfacelanguage")

namespace {

const QString kEnglish = QStringLiteral("en");
// Defined after kEnglish, which its initialiser copies; the order here is also the order of the
// texts translations() returns.
const QStringList kLanguages {kEnglish, QStringLiteral("ru"), QStringLiteral("ar")};

} // namespace

InterfaceLanguage::InterfaceLanguage(const QString &folder, QObject *parent)
    : QObject(parent), m_folder(folder), m_english(new QTranslator(this)),
      m_chosen(new QTranslator(this))
{ }

InterfaceLanguage::~InterfaceLanguage()
{
    // Once the application object is gone there is no translator list left to take these out of.
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::removeTranslator(m_chosen);
    QCoreApplication::removeTranslator(m_english);
}

bool InterfaceLanguage::isLoadable(const QString &language)
{
    return kLanguages.contains(language);
}

QString InterfaceLanguage::languageOf(const QString &setting)
{
    // A Russian system gives "ru"; a German one gives "de", which load() then refuses.
    return setting == QLatin1String("system")
        ? QLocale::languageToCode(QLocale::system().language())
        : setting;
}

QString InterfaceLanguage::translation(const QString &folder, const QString &language,
                                       const QString &id)
{
    if (!isLoadable(language))
        return id;
    QTranslator translator;
    if (!translator.load(QLocale(language), QString(), QString(), folder))
        return id;
    const QString text = translator.translate("", id.toLatin1().constData());
    return text.isEmpty() ? id : text;
}

QStringList InterfaceLanguage::translations(const QString &folder, const QString &id)
{
    QStringList texts;
    for (const QString &language : kLanguages) {
        const QString text = translation(folder, language, id);
        if (text != id && !texts.contains(text))
            texts.append(text);
    }
    return texts;
}

bool InterfaceLanguage::load(const QString &language)
{
    if (!isLoadable(language))
        return false;
    // Still empty after a failed load, so the next call tries the English file again.
    if (m_english->isEmpty()) {
        if (m_english->load(QLocale(QLocale::English), QString(), QString(), m_folder))
            QCoreApplication::installTranslator(m_english);
        else
            qCWarning(lcInterfaceLanguage) << "load"
                                           << "No English translation in" << m_folder;
    }
    // Taken out before the reload, so that the former language's texts do not stay on top when
    // English is chosen or the new file fails to load.
    QCoreApplication::removeTranslator(m_chosen);
    const QLocale locale(language);
    QLocale::setDefault(locale);
    QGuiApplication::setLayoutDirection(locale.textDirection());
    if (language == kEnglish)
        return !m_english->isEmpty();
    return m_chosen->load(locale, QString(), QString(), m_folder)
        && QCoreApplication::installTranslator(m_chosen);
}
