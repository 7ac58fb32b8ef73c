// One set of rules for the user's files, in every job of the job table that takes one: each such
// job against each kind of path it may be given. A path that cannot be used is refused with the
// job's line before the reader is even looked for (the emulated reader's log stays empty); a
// full disk, which only the save can find, fails the run at its end. Either way the path is left
// as it was and no file is left behind.
#include "cart_images.h"
#include "emulated_reader.h"
#include "fault_support.h"
#include "job_record.h"
#include "jobs/job_table.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <unistd.h>

using namespace harvell;
using namespace harvell::test;

namespace {

enum class Path {
    missing_folder,  // in a folder that does not exist
    under_a_file,    // in a "folder" that is a regular file
    folder,
    link_to_folder,
    fifo,
    link_to_fifo,
    device,         // a character device node of the test's own
    no_permission,  // an earlier file the job may not write, or may not read
    read_only_folder,
    read_only_filesystem,
    full_disk,  // an earlier file on a filesystem too small for the new one
};

// What a job is told for each kind of path: the refusal of a job that writes the file and of one
// that reads it (%1 the path, %2 what the file should be); null where the kind is no case for it.
struct PathCase {
    Path path;
    const char* name;
    const char* writing;
    const char* reading;
};

const char* const folder_out = "Can not save %1: it is a folder; it was left as it is.";
const char* const folder_in = "%1 is a folder, not %2.";
const char* const not_a_file_out
    = "Can not save %1: it is not a regular file (a device or a pipe); it was left as it is.";
const char* const not_a_file_in = "%1 is not a regular file (a device, a pipe or a socket).";

const PathCase path_cases[] = {
    {Path::missing_folder, "missing folder", "Can not save %1: No such file or directory",
     "The file %1 does not exist."},
    {Path::under_a_file, "folder that is a file", "Can not save %1: Not a directory",
     "The file %1 does not exist."},
    {Path::folder, "folder", folder_out, folder_in},
    {Path::link_to_folder, "link to a folder", folder_out, folder_in},
    {Path::fifo, "FIFO", not_a_file_out, not_a_file_in},
    {Path::link_to_fifo, "link to a FIFO", not_a_file_out, not_a_file_in},
    {Path::device, "device node", not_a_file_out, not_a_file_in},
    {Path::no_permission, "file without permission", "Can not save %1: Permission denied",
     "Can not read %1: Permission denied"},
    {Path::read_only_folder, "read-only folder", "Can not save %1: Permission denied", nullptr},
    {Path::read_only_filesystem, "read-only filesystem", "Can not save %1: Read-only file system",
     nullptr},
    {Path::full_disk, "full disk", "Can not save %1: No space left on device", nullptr},
};

// The line each job says before its refusal of a file.
QStringList lead_lines(const QString& verb)
{
    if (verb == QLatin1String("dump"))
        return {"Dump rom fail!"};
    if (verb == QLatin1String("flash"))
        return {"open rom file error."};
    return {};
}

bool writes(JobFile file)
{
    return file == JobFile::rom_out || file == JobFile::save_out;
}

bool is_rom(JobFile file)
{
    return file == JobFile::rom_in || file == JobFile::rom_out;
}

const QByteArray earlier("an earlier file that must survive");

// The file type of `path` (links not followed) and of what it leads to; zeros where there is
// nothing.
QPair<mode_t, mode_t> kind_of(const QString& path)
{
    struct stat own {};
    struct stat led_to {};
    const QByteArray name = QFile::encodeName(path);
    const mode_t own_kind = ::lstat(name.constData(), &own) == 0 ? own.st_mode & S_IFMT : 0;
    const mode_t led_to_kind = ::stat(name.constData(), &led_to) == 0 ? led_to.st_mode & S_IFMT : 0;
    return {own_kind, led_to_kind};
}

bool make_fifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

}  // namespace

Q_DECLARE_METATYPE(Path)

class UserFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refusals_data();
    void refusals();

private:
    QTemporaryDir dir_;
    QStringList rom_cart_;    // 512 KiB, sized by its chip's ID: the dump's
    QStringList flash_cart_;  // the save blocks of the backup
};

void UserFilesTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    const QString image = dir_.filePath("cart.ngp");
    QVERIFY(write_file(image, make_image(0x80000, 0, 0x10, "USERFILES")));
    rom_cart_ = QStringList{"--cart", "rom", "--rom", image, "--id", "98:AB"};
    flash_cart_ = QStringList{"--cart", "flash", "--rom", image};
}

void UserFilesTest::refusals_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<Path>("path");
    QTest::addColumn<QStringList>("refusal");  // the run's last lines, %1 the path

    for (const JobKind& job : job_kinds()) {
        if (job.file == JobFile::none)
            continue;
        const QString verb = QLatin1String(job.verb);
        for (const PathCase& c : path_cases) {
            const char* line = writes(job.file) ? c.writing : c.reading;
            if (line == nullptr)
                continue;
            const QString what = is_rom(job.file) ? "a ROM file" : "a save file";
            QTest::addRow("%s, %s", job.verb, c.name)
                << verb << c.path
                << lead_lines(verb) + QStringList{QString(line).replace("%2", what)};
        }
    }
}

void UserFilesTest::refusals()
{
    QFETCH(QString, verb);
    QFETCH(Path, path);
    QFETCH(QStringList, refusal);
    const JobKind* job = find_job_kind(verb);
    QVERIFY(job != nullptr);

    const TargetFolder folder(dir_.path(),
                              path == Path::read_only_filesystem ? "ro"
                                  : path == Path::full_disk      ? "size=64k"
                                                                 : "");
    QVERIFY2(folder.made(), qPrintable(folder.error()));
    if (!folder.ready())
        QSKIP(qPrintable(folder.error()));
    const QDir in(folder.path());
    const QString name = is_rom(job->file) ? "game.ngp" : "saves.ngf";
    const QString elsewhere = in.filePath("elsewhere");
    const QString file = path == Path::missing_folder ? in.filePath("no such folder/" + name)
        : path == Path::under_a_file                  ? elsewhere + "/" + name
                                                      : in.filePath(name);
    const QByteArray encoded = QFile::encodeName(file);
    QString earlier_file;  // a file that must be left as it was
    switch (path) {
    case Path::missing_folder:
    case Path::read_only_filesystem: break;
    case Path::under_a_file:
        QVERIFY(write_file(elsewhere, earlier));
        earlier_file = elsewhere;
        break;
    case Path::folder: QVERIFY(in.mkpath(name)); break;
    case Path::link_to_folder:
        QVERIFY(in.mkpath("elsewhere") && QFile::link(elsewhere, file));
        break;
    case Path::fifo: QVERIFY(make_fifo(file)); break;
    case Path::link_to_fifo: QVERIFY(make_fifo(elsewhere) && QFile::link(elsewhere, file)); break;
    case Path::device:
        // The null device's numbers; a node of the test's own, never the system's.
        if (::mknod(encoded.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP(qPrintable("cannot make a device node: " + qt_error_string()));
        break;
    case Path::no_permission:
        QVERIFY(write_file(file, earlier));
        QCOMPARE(::chmod(encoded.constData(), writes(job->file) ? 0444 : 0200), 0);
        earlier_file = file;
        break;
    case Path::read_only_folder:
        QCOMPARE(::chmod(QFile::encodeName(in.path()).constData(), 0555), 0);
        break;
    case Path::full_disk:
        QVERIFY(write_file(file, earlier));
        earlier_file = file;
        break;
    }
    const QString unwritable = path == Path::read_only_folder ? in.path()
        : path == Path::no_permission && writes(job->file)    ? file
                                                              : QString();
    if (!unwritable.isEmpty() && ::access(QFile::encodeName(unwritable).constData(), W_OK) == 0)
        QSKIP("this process may write there anyway (root): the permission bits do not stop it");
    const QStringList before = entries(in.path());
    const QPair<mode_t, mode_t> kind_before = kind_of(file);
    const QStringList inside_before = QFileInfo(file).isDir() ? entries(file) : QStringList();

    EmulatedReader reader(verb == QLatin1String("dump") ? rom_cart_ : flash_cart_);
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    Session session{harvell::test::os_platform()};
    session.set_device_dir(reader.root().toStdString());
    session.set_vault_folder(dir_.filePath("vault"));
    // Root reads any file: without its override the job is refused as anyone else would be.
    std::optional<WithoutFileOverride> as_anyone;
    if (path == Path::no_permission && !writes(job->file)) {
        as_anyone.emplace();
        if (QFile(file).open(QIODevice::ReadOnly))
            QSKIP("this process may read the file anyway (root keeps its file override)");
    }
    const JobRecord record = run_job(job->make(session, JobRequest{file, false}));
    as_anyone.reset();
    const QStringList log = reader.log();
    QCOMPARE(reader.stop(), 0);

    QVERIFY(record.done);
    QCOMPARE(record.results, QList<int>{0});
    QCOMPARE(record.last.saved_file, QString());
    QStringList expected;
    for (const QString& line : refusal)
        expected << (line.contains("%1") ? line.arg(QDir::toNativeSeparators(file)) : line);
    if (path == Path::full_disk) {
        QVERIFY2(!log.isEmpty(), "the cartridge was not read");
        QCOMPARE(record.lines.mid(record.lines.size() - expected.size()), expected);
    } else {
        QCOMPARE(record.lines, expected);
        QCOMPARE(log, QStringList{});  // the reader was not even looked for
    }
    QCOMPARE(kind_of(file), kind_before);
    QCOMPARE(entries(in.path()), before);
    if (QFileInfo(file).isDir())
        QCOMPARE(entries(file), inside_before);
    if (!earlier_file.isEmpty()) {
        QVERIFY(
            QFile::setPermissions(earlier_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(read_file(earlier_file), earlier);
    }
}

HARVELL_EMULATOR_TEST_MAIN(UserFilesTest)
#include "test_user_files.moc"
