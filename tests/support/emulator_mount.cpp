/*
 * Runs an emulator daemon as a child process that serves a FUSE mount inside a private temporary
 * directory, and reads its event log back as parsed lines. Construction makes the directory,
 * start() forks the daemon and polls /proc/self/mountinfo until the mount shows up, and stop() or
 * the destructor unmounts and reaps it. The state they share is pid_: it is positive only while
 * there is a child to signal or wait for, and mounted() rests on it. Log queries read the file
 * afresh on each call, so they also work after the daemon has ended.
 */
#include "emulator_mount.h"

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace harvell::test {

namespace {

constexpr int mount_timeout_ms = 10000;
constexpr int exit_timeout_ms = 10000;
constexpr auto poll_interval = std::chrono::milliseconds(5);

bool in_path(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// /proc/self/mountinfo writes a space in a path as \040.
std::string unescape_mount_path(const std::string& text)
{
    // A backslash counts as an escape only when three octal digits follow, so "a\040b" becomes "a
    // b" (octal 040 is 32, a space) and other backslashes are copied as they are.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string octal = text.substr(i + 1, 3);
            if (octal.size() == 3 && octal.find_first_not_of("01234567") == std::string::npos) {
                out += static_cast<char>(std::strtol(octal.c_str(), nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Compares the fifth field of each mountinfo line with the path as plain text, so the caller must
// pass an absolute path with its symbolic links already resolved.
bool is_mounted(const std::string& mountpoint)
{
    std::ifstream info("/proc/self/mountinfo");
    std::string line;
    while (std::getline(info, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        if (fields >> id >> parent >> device >> root >> point
            && unescape_mount_path(point) == mountpoint)
            return true;
    }
    return false;
}

// Runs a program to its end, its output appended to `output`; its exit code, or -1.
int run(const std::vector<std::string>& words, const std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    // The exec family finds the end of the argument list by this null pointer. The other entries
    // point into `words`, which must stay alive and unchanged until the spawn.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawnp searches PATH and returns an error number instead of setting errno.
    const int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts the daemon with its output in `output` and default signal handling. Should the
// test process die first (a crash, a CTest time-out), the daemon gets SIGTERM and unmounts:
// no stale mount is left behind.
pid_t spawn_daemon(const std::vector<char*>& argv, const std::string& output)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // Child: only async-signal-safe calls until exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died between fork and prctl, no death signal will ever arrive. The changed
    // parent id reveals this, and the child gives up instead of running on as an orphan.
    if (getppid() != parent)
        _exit(127);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0)
        _exit(127);
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    // Exec resets caught signals to their defaults but keeps ignored ones ignored, and the signal
    // mask is inherited too. Without these steps a test that ignores or blocks SIGTERM would start
    // a daemon that does the same.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGPIPE})
        sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

// Callback for nftw. Returning 0 even when a removal fails keeps the walk going, so the rest of
// the tree is still cleared.
int remove_entry(const char* path, const struct stat*, int, struct FTW*)
{
    std::remove(path);
    return 0;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Folds a wait status into one number as a shell does: an exit code stays as it is, and death by
// SIGKILL (9) gives 137.
int decode_status(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

int count_blocks(const std::vector<LogLine>& log, const std::string& code)
{
    int count = 0;
    for (const LogLine& line : log)
        count += line.kind == "block" && line.get("code") == code;
    return count;
}

LogLine LogLine::parse(const std::string& text)
{
    LogLine line;
    line.text = text;
    std::istringstream words(text);
    words >> line.kind;
    std::string word;
    while (words >> word) {
        // Only the first '=' splits, so "a=b=c" gives key "a" with value "b=c". A word without '='
        // is kept as a key with an empty value, which has() can tell from an absent one.
        const auto eq = word.find('=');
        if (eq == std::string::npos)
            line.fields.emplace_back(word, "");
        else
            line.fields.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    return line;
}

bool LogLine::has(const std::string& key) const
{
    for (const auto& f : fields)
        if (f.first == key)
            return true;
    return false;
}

// With a repeated key the first one in the line wins.
std::string LogLine::get(const std::string& key) const
{
    for (const auto& f : fields)
        if (f.first == key)
            return f.second;
    return {};
}

// An absent key or a value that starts with no digit gives 0; use has() where that differs from a
// logged 0.
std::uint64_t LogLine::number(const std::string& key) const
{
    return std::strtoull(get(key).c_str(), nullptr, 10);
}

std::uint64_t LogLine::hex(const std::string& key) const
{
    return std::strtoull(get(key).c_str(), nullptr, 16);  // accepts a 0x prefix
}

bool EmulatorMount::available()
{
    // Opening the device, rather than only testing its permissions, shows that the kernel really
    // accepts it.
    const int fd = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    close(fd);
    return in_path("fusermount3") && access(emulator_path().c_str(), X_OK) == 0;
}

std::string EmulatorMount::emulator_path()
{
    if (const char* override_path = std::getenv("HARVELL_EMULATOR"))
        return override_path;
    return HARVELL_EMULATOR_PATH;
}

EmulatorMount::EmulatorMount()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/harvell-emu-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy. On failure
    // work_dir_ stays empty, which start() and the destructor take as the sign that there is
    // nothing to use or remove.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) {
        error_ = "cannot make a temporary directory: " + std::string(std::strerror(errno));
        return;
    }
    char resolved[PATH_MAX];
    // The kernel lists mounts by their resolved path. Were the temporary directory reached through
    // a symbolic link, is_mounted() would never match the unresolved name.
    work_dir_ = realpath(name.data(), resolved) ? resolved : name.data();
    mountpoint_ = work_dir_ + "/mnt";
    log_path_ = work_dir_ + "/emulator.log";
    output_path_ = work_dir_ + "/emulator.out";
    mkdir(mountpoint_.c_str(), 0755);
}

EmulatorMount::EmulatorMount(const std::vector<std::string>& options)
    : EmulatorMount()
{
    // Skipping start() here keeps the mkdtemp message in error_, which start() would replace with
    // its more general one.
    if (!work_dir_.empty())
        start(options);
}

EmulatorMount::EmulatorMount(std::initializer_list<std::string> options)
    : EmulatorMount(std::vector<std::string>(options))
{
}

EmulatorMount::~EmulatorMount()
{
    if (pid_ > 0 && stop() < 0)
        force_stop();
    // While the mount is still up, the directory is left alone: the walk would otherwise go into
    // it and delete files through the emulator. FTW_DEPTH visits contents before their directory,
    // so each is empty when its turn comes, and FTW_PHYS does not follow symbolic links.
    if (!work_dir_.empty() && !is_mounted(mountpoint_))
        nftw(work_dir_.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

bool EmulatorMount::start(const std::vector<std::string>& options)
{
    error_.clear();
    if (work_dir_.empty()) {
        error_ = "no temporary directory";
        return false;
    }
    if (pid_ > 0) {
        error_ = "already started";
        return false;
    }
    std::vector<std::string> words = {emulator_path(), mountpoint_};
    bool has_log = false;
    for (const std::string& o : options) {
        words.push_back(o);
        // Both "--log FILE" and "--log=FILE" count. A caller's own log option does not change
        // log_path_, so log() and wait_for_log() keep reading the default file.
        has_log = has_log || o == "--log" || o.rfind("--log=", 0) == 0;
    }
    if (!has_log) {
        words.push_back("--log");
        words.push_back(log_path_);
    }
    // Pointers are taken only once `words` is complete, since a later push_back could move the
    // strings. This also comes before the fork, because the child must not allocate.
    std::vector<char*> argv;
    for (const std::string& w : words)
        argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);

    const pid_t pid = spawn_daemon(argv, output_path_);
    if (pid < 0) {
        error_ = "cannot start " + words[0] + ": " + std::strerror(errno);
        return false;
    }

    const auto deadline
        = std::chrono::steady_clock::now() + std::chrono::milliseconds(mount_timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (is_mounted(mountpoint_)) {
            pid_ = pid;
            return true;
        }
        int status = 0;
        // An early exit is reaped here and pid_ stays -1, so the object can be started again. A
        // failed exec shows up this way too, as status 127.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            error_ = "emulator exited with status " + std::to_string(decode_status(status))
                + " before mounting: " + output();
            return false;
        }
        std::this_thread::sleep_for(poll_interval);
    }
    // force_stop() kills and reaps through pid_, so it must be set first, and is back at -1
    // afterwards.
    pid_ = pid;
    error_ = "emulator did not mount within " + std::to_string(mount_timeout_ms) + " ms";
    force_stop();
    return false;
}

std::vector<LogLine> EmulatorMount::log() const
{
    std::vector<LogLine> lines;
    std::ifstream in(log_path_);
    std::string text;
    while (std::getline(in, text))
        if (!text.empty())
            lines.push_back(LogLine::parse(text));
    return lines;
}

std::vector<LogLine> EmulatorMount::log(const std::string& kind) const
{
    std::vector<LogLine> lines;
    for (LogLine& l : log())
        if (l.kind == kind)
            lines.push_back(std::move(l));
    return lines;
}

bool EmulatorMount::wait_for_log(const std::function<bool(const LogLine&)>& match,
                                 int timeout_ms) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // The log is read at least once, even with a time-out of 0. Each round starts from the first
    // line, so earlier events match too, and `match` sees the same lines repeatedly: it should not
    // count calls.
    do {
        for (const LogLine& l : log())
            if (match(l))
                return true;
        std::this_thread::sleep_for(poll_interval);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::string EmulatorMount::output() const
{
    return read_file(output_path_);
}

bool EmulatorMount::signal(int sig) const
{
    // The guard matters: kill() with -1 would signal every process the user may reach.
    return pid_ > 0 && kill(pid_, sig) == 0;
}

// Returns -2 on time-out and keeps pid_, so that the caller can still kill the child. In every
// other outcome pid_ is cleared, as the process id may be reused once reaped.
int EmulatorMount::wait_for_exit(int timeout_ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_ || (done < 0 && errno != EINTR)) {
            pid_ = -1;
            return done == -1 ? -1 : decode_status(status);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return -2;
        std::this_thread::sleep_for(poll_interval);
    }
}

int EmulatorMount::stop()
{
    if (pid_ <= 0)
        return -1;
    // The daemon may be unmounting itself (after a signal): then fusermount3 finds nothing.
    if (is_mounted(mountpoint_) && run({"fusermount3", "-u", mountpoint_}, output_path_) != 0
        && is_mounted(mountpoint_))
        run({"fusermount3", "-u", "-z", mountpoint_}, output_path_);
    const int code = wait_for_exit(exit_timeout_ms);
    if (code == -2) {
        force_stop();
        return -1;
    }
    return code;
}

void EmulatorMount::force_stop()
{
    // Unmounting comes first because a daemon ended by SIGKILL cannot do it itself. It also runs
    // when pid_ is already cleared, which lets the destructor retry after a failed stop().
    if (is_mounted(mountpoint_))
        run({"fusermount3", "-u", "-z", mountpoint_}, output_path_);
    if (pid_ <= 0)
        return;
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    pid_ = -1;
}

}  // namespace harvell::test
