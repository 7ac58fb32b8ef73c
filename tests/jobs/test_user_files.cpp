// One set of rules for the user's files, in every job of the job table that takes one: each such
// job against each kind of path it may be given. A path that cannot be used is refused with the
// job's line before the reader is even looked for (the emulated reader's log stays empty); a
// full disk or the file-size limit, which only the save can find, fails the run at its end.
// Either way the path is left as it was and no file is left behind. A link is followed to the
// file it leads to, also one that does not exist yet.
#include "cart_images.h"
#include "emulated_reader.h"
#include "fault_support.h"
#include "job_record.h"
#include "jobs/files/file_system.h"
#include "jobs/files/user_files.h"
#include "jobs/job_table.h"
#include "jobs/session.h"
#include "os_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/resource.h>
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
    full_disk,        // an earlier file on a filesystem too small for the new one
    file_size_limit,  // an earlier file, and a file-size limit (ulimit -f) below the new one
    name_too_long,    // a name of 300 characters
    dangling_link,    // a link to a file in a folder that does not exist
    link_loop,        // a link to a link back to it
    under_proc,       // a new file in /proc
    kernel_file,      // a file of /proc, which passes for a regular one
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
    {Path::file_size_limit, "file-size limit", "Can not save %1: File too large", nullptr},
    {Path::name_too_long, "name too long", "Can not save %1: File name too long",
     "The file %1 does not exist."},
    {Path::dangling_link, "link into a missing folder",
     "Can not save %1: No such file or directory", "The file %1 does not exist."},
    {Path::link_loop, "link loop", "Can not save %1: Too many levels of symbolic links", nullptr},
    {Path::under_proc, "new file in /proc", "Can not save %1: Operation not supported",
     "The file %1 does not exist."},
    {Path::kernel_file, "file of /proc", "Can not save %1: Operation not supported", nullptr},
};

// Whether the save itself finds the row's fault, after the cartridge was read.
bool found_when_saving(Path path)
{
    return path == Path::full_disk || path == Path::file_size_limit;
}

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

// While alive, no file this process writes may grow past `bytes`, as under `ulimit -f`.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        set_ = ::getrlimit(RLIMIT_FSIZE, &saved_) == 0;
        rlimit lower = saved_;
        lower.rlim_cur = bytes;
        set_ = set_ && ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        if (set_)
            ::setrlimit(RLIMIT_FSIZE, &saved_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool set() const { return set_; }

private:
    rlimit saved_{};
    bool set_ = false;
};

}  // namespace

Q_DECLARE_METATYPE(Path)

class UserFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void links_lead_to_new_files_data();
    void links_lead_to_new_files();
    void save_is_whole_or_nothing_data();
    void save_is_whole_or_nothing();

private:
    QTemporaryDir dir_;
    QStringList rom_cart_;    // 512 KiB, sized by its chip's ID: the dump's
    QStringList flash_cart_;  // the save blocks of the backup
};

void UserFilesTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    // As the programs do: past the file-size limit a write fails instead of ending the process.
    fail_writes_past_file_size_limit();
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
        : path == Path::name_too_long                 ? in.filePath(QString(300, 'n') + name)
        : path == Path::under_proc                    ? "/proc/" + name
        : path == Path::kernel_file                   ? QStringLiteral("/proc/self/status")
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
    case Path::file_size_limit:
        QVERIFY(write_file(file, earlier));
        earlier_file = file;
        break;
    case Path::name_too_long:
    case Path::under_proc:
    case Path::kernel_file: break;
    case Path::dangling_link:
        QVERIFY(QFile::link(in.filePath("no such folder/" + name), file));
        break;
    case Path::link_loop:
        QVERIFY(QFile::link(file, elsewhere) && QFile::link(elsewhere, file));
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
    std::optional<FileSizeLimit> limit;
    if (path == Path::file_size_limit) {
        limit.emplace(16 * 1024);  // below the dump and the backup, above a command file
        QVERIFY(limit->set());
    }
    JobRequest request;
    request.file = file;
    const JobRecord record = run_job(job->make(session, request));
    limit.reset();
    as_anyone.reset();
    const QStringList log = reader.log();
    QCOMPARE(reader.stop(), 0);

    QVERIFY(record.done);
    QCOMPARE(record.results, QList<int>{0});
    QCOMPARE(record.last.saved_file, QString());
    // A backup's name without a suffix gets ".ngf", as the window gives it.
    const QString saved = job->file == JobFile::save_out ? with_default_suffix(file, "ngf") : file;
    QStringList expected;
    for (const QString& line : refusal)
        expected << (line.contains("%1") ? line.arg(QDir::toNativeSeparators(saved)) : line);
    if (found_when_saving(path)) {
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

void UserFilesTest::links_lead_to_new_files_data()
{
    QTest::addColumn<QString>("verb");
    QTest::addColumn<QString>("link");  // where the link leads, from the folder
    for (const JobKind& job : job_kinds()) {
        if (!writes(job.file))
            continue;
        QTest::addRow("%s, beside the link", job.verb) << QString(job.verb) << "new file";
        QTest::addRow("%s, in a folder of its own", job.verb)
            << QString(job.verb) << "inner/new file";
        QTest::addRow("%s, through two links", job.verb) << QString(job.verb) << "second link";
    }
}

// A link whose target does not exist yet is followed as a link to an existing file is: the job
// makes the target (as `>` in a shell does) and the link stays a link, leading to it.
void UserFilesTest::links_lead_to_new_files()
{
    QFETCH(QString, verb);
    QFETCH(QString, link);
    const JobKind* job = find_job_kind(verb);
    QVERIFY(job != nullptr);
    const TargetFolder folder(dir_.path());
    QVERIFY2(folder.made(), qPrintable(folder.error()));
    QDir in(folder.path());
    QVERIFY(in.mkpath("inner"));
    const QString file = in.filePath(job->file == JobFile::save_out ? "link.ngf" : "link");
    QVERIFY(QFile::link(link, file));  // relative, as ln -s makes them
    if (link == "second link")
        QVERIFY(QFile::link("new file", in.filePath("second link")));
    const QString made = in.filePath(link == "inner/new file" ? link : "new file");

    EmulatedReader reader(verb == QLatin1String("dump") ? rom_cart_ : flash_cart_);
    QVERIFY2(reader.mounted(), qPrintable(reader.error()));
    Session session{harvell::test::os_platform()};
    session.set_device_dir(reader.root().toStdString());
    session.set_vault_folder(dir_.filePath("vault"));
    JobRequest request;
    request.file = file;
    const JobRecord record = run_job(job->make(session, request));
    QCOMPARE(reader.stop(), 0);

    QVERIFY2(record.result() == 1, qPrintable(record.lines.join('|')));
    QCOMPARE(record.last.saved_file, file);
    QVERIFY(QFileInfo(file).isSymLink());
    QVERIFY(QFileInfo(made).isFile() && !QFileInfo(made).isSymLink());
    QCOMPARE(QFileInfo(file).canonicalFilePath(), QFileInfo(made).canonicalFilePath());
    if (verb == QLatin1String("dump"))
        QCOMPARE(read_file(made).size(), 0x80000);
    else
        QVERIFY(!read_file(made).isEmpty());
}

void UserFilesTest::save_is_whole_or_nothing_data()
{
    QTest::addColumn<int>("size");
    // Below Qt's 16 KiB write buffer a file is written at commit(), above it as it is given.
    QTest::newRow("smaller than the write buffer") << 12 * 1024;
    QTest::newRow("larger than the write buffer") << 64 * 1024;
}

// A save the file-size limit cuts short fails with the system's reason, whichever way Qt writes
// it: no partial file takes the earlier one's place, and no temporary file is left.
void UserFilesTest::save_is_whole_or_nothing()
{
    QFETCH(int, size);
    const TargetFolder folder(dir_.path());
    QVERIFY2(folder.made(), qPrintable(folder.error()));
    const QString file = QDir(folder.path()).filePath("cut.ngf");
    QVERIFY(write_file(file, earlier));
    const QByteArray bytes(size, '\x5A');
    SavedFile saved;
    {
        const FileSizeLimit limit(8 * 1024);
        QVERIFY(limit.set());
        saved = save_output_file(file, reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                 std::size_t(bytes.size()));
    }
    QCOMPARE(saved.path, QString());
    QCOMPARE(saved.problem, "Can not save " + file + ": File too large");
    QCOMPARE(read_file(file), earlier);
    QCOMPARE(entries(folder.path()), QStringList{"cut.ngf"});
}

HARVELL_EMULATOR_TEST_MAIN(UserFilesTest)
#include "test_user_files.moc"
