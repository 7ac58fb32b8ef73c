#include "i18n/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// The translations' resource, linked in from a static library: registered by name, outside any
// namespace.
static void register_translations()
{
    Q_INIT_RESOURCE(translations);
}

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct LanguageText {
    Q_DECLARE_TR_FUNCTIONS(LanguageText)
};

const QString english = QStringLiteral("en");

// Where this Qt keeps its own translations (qtbase_LANG.qm), for its dialogs' texts.
QString qt_translations_folder()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

// "ja" of "ja_JP", "ja-JP" or "JA".
QString language_of(const QString& name)
{
    return name.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
}

}  // namespace

QStringList available_languages()
{
    // Without this the folder :/i18n could be missing and only English would be found.
    // Translation's constructor comes through here before it loads anything, so its own load
    // relies on this call too.
    register_translations();
    QStringList languages{english};
    const QStringList files
        = QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("harvell_*.qm")}, QDir::Files);
    for (const QString& file : files) {
        // Past the 8 characters of "harvell_": harvell_ja.qm gives "ja.qm", then "ja".
        const QString language = file.mid(8).section(QLatin1Char('.'), 0, 0);
        if (!languages.contains(language))
            languages << language;
    }
    return languages;
}

QString choose_language(const QString& requested, const QStringList& system_languages)
{
    const QStringList available = available_languages();
    if (!requested.isEmpty()) {
        const QString language = language_of(requested);
        // A request that can't be met gives English; the system's list is not tried.
        return available.contains(language) ? language : english;
    }
    // The system's list in the order of the user's preference; English is one of them.
    for (const QString& name : system_languages) {
        const QString language = language_of(name);
        if (available.contains(language))
            return language;
    }
    return english;
}

QString language_option_description()
{
    return LanguageText::tr("show the texts in LANG: en (English) or ja (Japanese); without it, "
                            "in the system's language");
}

Translation::Translation(const QString& requested)
    : language_(choose_language(requested, QLocale::system().uiLanguages()))
{
    install(QStringLiteral("harvell_") + language_, QStringLiteral(":/i18n"));
    if (language_ != english)
        install(QStringLiteral("qtbase_") + language_, qt_translations_folder());
}

Translation::~Translation()
{
    for (const std::unique_ptr<QTranslator>& translator : installed_)
        QCoreApplication::removeTranslator(translator.get());
}

void Translation::install(const QString& file, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    // The application does not own an installed translator, so installed_ keeps it alive. One that
    // fails to load is dropped here, and its texts stay in the source language.
    if (translator->load(file, folder) && QCoreApplication::installTranslator(translator.get()))
        installed_.push_back(std::move(translator));
}

}  // namespace harvell
