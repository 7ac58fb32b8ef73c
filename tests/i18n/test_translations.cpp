// The translations against the source tree. lupdate, run on the tree as a translator runs it
// (README: Translating), must find every message translated in every language's file, and
// nothing there that the tree no longer has; each translation keeps its message's arguments;
// and no source text is a piece of a sentence (leading or trailing space, a sentence glued
// with +), which no translator could put in its place.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

const QString source_dir = QStringLiteral(HARVELL_SOURCE_DIR);
// Where the programs' translatable texts are: the device layer and the cartridge data have none.
const QStringList text_folders = {QStringLiteral("app"), QStringLiteral("cli"),
                                  QStringLiteral("jobs"), QStringLiteral("i18n")};

struct Message {
    QString context;
    QString source;
    QString state;  // the translation's type: "" when finished, else unfinished, vanished...
    QStringList translations;  // one per plural form
    bool plural = false;

    QString name() const { return context + QStringLiteral(": \"") + source + QLatin1Char('"'); }
};

QList<Message> read_ts(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<Message> messages;
    QString context;
    Message message;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QString element = xml.name().toString();
        if (element == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (element == QLatin1String("message")) {
            const bool plural
                = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            message = Message{context, {}, {}, {}, plural};
        } else if (element == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (element == QLatin1String("translation")) {
            message.state = xml.attributes().value(QLatin1String("type")).toString();
            if (!message.plural)
                message.translations << xml.readElementText();
            else
                while (xml.readNextStartElement())
                    message.translations << xml.readElementText();
            messages << message;
        }
    }
    return messages;
}

// Runs lupdate on the tree into a copy of the language's file; the messages it holds then.
QList<Message> updated(const QString& file, const QStringList& options, QTemporaryDir& work)
{
    const QString copy = work.filePath(file);
    QFile::remove(copy);
    if (!QFile::copy(QDir(source_dir).filePath(QStringLiteral("i18n/") + file), copy))
        return {};
    QStringList arguments{QStringLiteral("-I"), source_dir, QStringLiteral("-locations"),
                          QStringLiteral("none")};
    for (const QString& folder : text_folders)
        arguments << QDir(source_dir).filePath(folder);
    arguments << options << QStringLiteral("-ts") << copy;
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(HARVELL_LUPDATE), arguments);
    if (!lupdate.waitForFinished(120000) || lupdate.exitCode() != 0)
        return {};
    // lupdate reports what it cannot place (a tr() whose class it does not know) and goes on.
    for (const QString& line : QString::fromLocal8Bit(lupdate.readAll()).split('\n')) {
        const QString said = line.trimmed();
        if (said.isEmpty() || said.startsWith(QLatin1String("Scanning directory"))
            || said.startsWith(QLatin1String("Updating")) || said.startsWith(QLatin1String("Found"))
            || said.startsWith(QLatin1String("Stripping")) || said.startsWith(QLatin1String("Kept"))
            || said.startsWith(QLatin1String("Removed")))
            continue;
        qWarning("lupdate: %s", qPrintable(said));
        return {};
    }
    return read_ts(copy);
}

// "%1", "%2"... and "%n" in a text, each once.
QSet<QString> arguments_of(const QString& text)
{
    QSet<QString> found;
    QRegularExpressionMatchIterator it
        = QRegularExpression(QStringLiteral("%(?:\\d|n)")).globalMatch(text);
    while (it.hasNext())
        found << it.next().captured();
    return found;
}

// Why a source text cannot be a message of its own, or an empty string.
QString fragment(const QString& text)
{
    if (text != text.trimmed())
        return QStringLiteral("it starts or ends with a space or a line break");
    QString words = text;
    words.remove(QRegularExpression(QStringLiteral("%(?:\\d|n)")));
    if (words.count(QRegularExpression(QStringLiteral("\\p{L}"))) < 2)
        return QStringLiteral("it has no words, only arguments and punctuation");
    if (QStringLiteral(",;.)").contains(text.at(0)))
        return QStringLiteral("it continues a sentence");
    return QString();
}

}  // namespace

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    void every_message_is_translated_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("Japanese") << "harvell_ja.ts" << QStringList();
        QTest::newRow("English plural forms") << "harvell_en.ts" << QStringList{"-pluralonly"};
    }

    void every_message_is_translated()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, options);
        QTemporaryDir work;
        const QList<Message> messages = updated(file, options, work);
        QVERIFY2(!messages.isEmpty(), "lupdate failed or complained (see above)");
        QStringList problems;
        for (const Message& message : messages) {
            if (message.state == QLatin1String("unfinished"))
                problems << QStringLiteral("new or not translated: ") + message.name();
            else if (!message.state.isEmpty())
                problems << QStringLiteral("no longer in the source (%1): ").arg(message.state)
                        + message.name();
            else
                for (const QString& translation : message.translations)
                    if (translation.isEmpty()
                        || arguments_of(translation) != arguments_of(message.source))
                        problems << QStringLiteral("the translation \"%1\" does not keep the "
                                                   "arguments of ")
                                        .arg(translation)
                                + message.name();
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    void source_texts_are_whole()
    {
        QTemporaryDir work;
        const QList<Message> messages = updated(QStringLiteral("harvell_ja.ts"), {}, work);
        QVERIFY(!messages.isEmpty());
        QStringList problems;
        for (const Message& message : messages) {
            const QString why = fragment(message.source);
            if (!why.isEmpty())
                problems << message.name() + QStringLiteral(": ") + why;
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // A translated text joined to another with +: the two make a sentence no translation
    // can reorder. Joining texts is for .arg().
    void no_sentence_is_glued()
    {
        const QRegularExpression translated(QStringLiteral("\\b(?:tr|translate)\\s*\\("));
        const QRegularExpression glued(QStringLiteral(
            // + then a translated text
            "\\+\\s*(?:\\w+::)*(?:tr|translate)\\s*\\("
            // a translated text then +
            "|\\b(?:tr|translate)\\s*\\((?:\\s*\"(?:[^\"\\\\]|\\\\.)*\")+\\s*(?:,[^()]*)?\\)\\s*"
            "\\+"));
        QStringList problems;
        for (const QString& folder : text_folders) {
            const QDir dir(QDir(source_dir).filePath(folder));
            for (const QString& name :
                 dir.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files)) {
                QFile file(dir.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString code = QString::fromUtf8(file.readAll());
                if (!code.contains(translated))
                    continue;
                QRegularExpressionMatchIterator it = glued.globalMatch(code);
                while (it.hasNext()) {
                    const QRegularExpressionMatch match = it.next();
                    const int line = code.left(match.capturedStart()).count('\n') + 1;
                    problems << QStringLiteral("%1/%2:%3: %4")
                                    .arg(folder, name)
                                    .arg(line)
                                    .arg(match.captured().simplified());
                }
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TranslationsTest)
#include "test_translations.moc"
