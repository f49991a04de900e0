#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QTranslator;

// The interface's translations, id-based, from one folder of <language>.qm files. The English
// file is installed first and stays; the chosen language's file is installed over it, so an id
// that file lacks shows its English text rather than the id. load() also makes the language the
// default locale and sets the application's layout direction from the locale's text direction
// (right to left for Arabic). Documents follow once the engine retranslates. GUI thread.
class InterfaceLanguage : public QObject
{
    Q_OBJECT

public:
    explicit InterfaceLanguage(const QString &folder, QObject *parent = nullptr);
    ~InterfaceLanguage() override;

    // Loads language, one of "en", "ru" and "ar" (other values are refused): true when its file
    // is installed (for "en" the English file alone). On a failure the English file stays
    // installed alone, and the locale and direction are those of language still.
    bool load(const QString &language);
    static bool isLoadable(const QString &language);
    // The language the setting "language" names: the system locale's language for "system",
    // the value itself otherwise (which may not be loadable).
    static QString languageOf(const QString &setting);
    // The text of id in one language's file of folder, without installing it; id itself when the
    // language is not loadable or its file lacks id.
    static QString translation(const QString &folder, const QString &language, const QString &id);
    // The texts of id in every loadable language that has one, each once.
    static QStringList translations(const QString &folder, const QString &id);

private:
    QString m_folder;
    QTranslator *m_english;
    QTranslator *m_chosen;
};
