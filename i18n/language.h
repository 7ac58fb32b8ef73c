// The language of the programs' texts. Harvell's own translations are built into the programs
// (harvell_LANG.qm, made from harvell_LANG.ts); Qt's own, for its dialogs and its command-line
// parser, come from the system where it has them. The source texts are English; the English
// translation holds only the plural forms.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTranslator;

namespace harvell {

// The languages Harvell's texts come in, as ISO 639 codes: "en" and the translations.
QStringList available_languages();

// The language to show: `requested` ("ja", "en", or a locale name such as "ja_JP") when given,
// else the first of the system's UI languages (`system_languages`, best first, as
// QLocale::uiLanguages() gives them) that Harvell has. Any other language is English.
QString choose_language(const QString& requested, const QStringList& system_languages);

// What --lang does, for the programs' help.
QString language_option_description();

// A language's translations, installed into the application (a QCoreApplication must exist)
// for as long as this lives. A front end owns one for its run.
class Translation {
public:
    // `requested`: as for choose_language(); empty: the system's language.
    explicit Translation(const QString& requested);
    ~Translation();
    Translation(const Translation&) = delete;
    Translation& operator=(const Translation&) = delete;

    // "en" or "ja".
    const QString& language() const { return language_; }

private:
    void install(const QString& file, const QString& folder);

    QString language_;
    std::vector<std::unique_ptr<QTranslator>> installed_;
};

}  // namespace harvell
