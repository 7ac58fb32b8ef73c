// Running harvell-cli as a user does, for the end-to-end tests.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace harvell::test {

struct CliRun {
    int exit_code = -1;  // -1: it did not end normally within the bound
    QString out;
    QString err;
};

inline CliRun run_cli(const QStringList& arguments,
                      const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(HARVELL_CLI), arguments);
    CliRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exit_code = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Standard output line by line: the jobs' lines and nothing else (no "FW:" lines of
// discovery).
inline QStringList report_lines(const QString& out)
{
    QStringList lines = out.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace harvell::test
