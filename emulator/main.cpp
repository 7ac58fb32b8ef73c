// ngp-reader-emu: an emulated cartridge reader, mounted as a FUSE filesystem.
#define FUSE_USE_VERSION 31
#include "emulator/event_log.h"
#include "emulator/image_file.h"
#include "emulator/options.h"
#include "emulator/reader.h"
#include "emulator/reader_fs.h"

#include <fuse.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace harvell::emulator;

namespace {

// Status 1 is for a failure while mounting, serving or saving; status 2 is for options, an image
// or a log file that cannot be used, found before the reader starts.
constexpr int exit_failure = 1;
constexpr int exit_usage = 2;

// A steady clock, so that setting the system time neither cuts short nor stretches a running
// erase. Its starting point is arbitrary: only differences between two readings mean anything.
class SteadyClock : public Clock {
public:
    std::uint64_t now_ms() override
    {
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now().time_since_epoch())
                                              .count());
    }
    void spend_us(std::uint64_t us) override
    {
        // Blocks the calling thread for at least this long.
        std::this_thread::sleep_for(std::chrono::microseconds(us));
    }
};

// Relies on the checks parse_options has made. On false, `error` says why and `cartridge` still
// holds what the caller put there.
bool build_cartridge(const Options& o, Cartridge& cartridge, std::string& error)
{
    std::vector<std::uint8_t> image;
    // Without an image file the vector stays empty, which gives flash chips in their erased state.
    if (!o.rom_file.empty() && !load_image(o.rom_file, cartridge_size, image, error))
        return false;
    switch (o.cart) {
    case CartModel::Flash:
        cartridge = Cartridge::flash(image, o.type, o.timing, o.protected_blocks);
        break;
    case CartModel::Official:
        // The id is dereferenced untested because check_combination refuses an official cartridge
        // without --id.
        cartridge
            = Cartridge::official(image, *o.chip0_id, o.chip1_id, o.protected_blocks, o.timing);
        break;
    case CartModel::Rom:
        // An empty file loads without an error, but a ROM needs at least one byte to repeat.
        if (image.empty()) {
            error = o.rom_file + ": empty";
            return false;
        }
        cartridge = Cartridge::rom(image, o.chip0_id, o.chip1_id);
        break;
    case CartModel::None: cartridge = Cartridge::none(); break;
    }
    // Comes after the switch, which replaces the whole cartridge. Chip 1 of a one-chip official
    // cartridge does not exist, and the option then has no effect.
    if (o.stuck_chip) {
        if (FlashChip* chip = cartridge.chip(*o.stuck_chip))
            chip->ignore_resets();
    }
    return true;
}

bool save(Reader& reader, std::mutex& lock, const std::string& path, EventLog& log)
{
    std::vector<std::uint8_t> contents;
    {
        // The lock covers the copy alone, so a slow disk does not hold up whoever else needs the
        // reader. It is taken again below for the log line.
        std::lock_guard<std::mutex> guard(lock);
        contents = reader.cartridge().contents();
    }
    std::string error;
    if (!save_image(path, contents, error)) {
        std::fprintf(stderr, "ngp-reader-emu: cannot save: %s\n", error.c_str());
        return false;
    }
    std::lock_guard<std::mutex> guard(lock);
    log.write(format("save file=%s bytes=%zu", path.c_str(), contents.size()));
    return true;
}

// SIGUSR1 arrives here (it is blocked in every other thread) and saves the cartridge.
class SaveOnSignal {
public:
    // The thread keeps references to the reader, the lock and the log, so all three must outlive
    // this object; the path is its own copy.
    SaveOnSignal(Reader& reader, std::mutex& lock, std::string path, EventLog& log)
        : thread_([this, &reader, &lock, path, &log] {
              sigset_t set;
              sigemptyset(&set);
              sigaddset(&set, SIGUSR1);
              for (;;) {
                  int sig = 0;
                  if (sigwait(&set, &sig) != 0)
                      continue;
                  // Tested between waking and saving, so the destructor's own signal ends the
                  // thread without one more save.
                  if (stopping_)
                      return;
                  if (!path.empty())
                      save(reader, lock, path, log);
              }
          })
    {
    }
    ~SaveOnSignal()
    {
        // The flag goes up before the signal. The other way round, the thread could wake, see
        // false and wait again, and join would never return.
        stopping_ = true;
        pthread_kill(thread_.native_handle(), SIGUSR1);
        thread_.join();
    }

private:
    // Must stay declared before thread_: members are initialized in this order, and the thread
    // reads the flag as soon as it has a signal.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

int serve(const Options& o, Reader& reader, std::mutex& lock, EventLog& log)
{
    ReaderFs fs(reader, lock, FsSettings{o.label, o.throttle});
    std::vector<std::string> words
        = {"ngp-reader-emu", "-o", "fsname=ngp-reader,subtype=ngp-reader-emu"};
    if (o.debug)
        words.push_back("-d");
    if (o.allow_other) {
        words.push_back("-o");
        words.push_back("allow_other");
    }
    // The pointers lead into the strings of `words`, so they are taken after the last push_back;
    // growing the vector later would move the strings.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
    fuse* f = fuse_new(&args, &ReaderFs::operations(), sizeof(fuse_operations), &fs);
    fuse_opt_free_args(&args);  // option parsing may have copied them
    if (!f)
        return exit_failure;
    // Handlers first: a signal that comes as soon as the mount is visible must still end
    // the daemon cleanly.
    fuse_session* session = fuse_get_session(f);
    if (fuse_set_signal_handlers(session) != 0) {
        fuse_destroy(f);
        return exit_failure;
    }
    // Stays negative when the mount fails, which the return below turns into a failure.
    int loop = -1;
    if (fuse_mount(f, o.mountpoint.c_str()) == 0) {
        {
            // The inner scope stops and joins the saver thread before the unmount, so no save from
            // it overlaps the final one in main.
            SaveOnSignal saver(reader, lock, o.save_file, log);
            loop = fuse_loop(f);  // ends on unmount, SIGINT, SIGTERM or SIGHUP
        }
        fuse_unmount(f);
    }
    fuse_remove_signal_handlers(session);
    fuse_destroy(f);
    // fuse_loop returns 0 after an unmount and the signal's number after a signal; both are a
    // normal end, and only a negative value is an error.
    return loop < 0 ? exit_failure : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parse_options(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "ngp-reader-emu: %s\nTry 'ngp-reader-emu --help'.\n", error.c_str());
        return exit_usage;
    }
    if (options.help) {
        std::fputs(usage_text(), stdout);
        return 0;
    }
    // A placeholder to assign to, since the constructor is private.
    Cartridge cartridge = Cartridge::none();
    if (!build_cartridge(options, cartridge, error)) {
        std::fprintf(stderr, "ngp-reader-emu: %s\n", error.c_str());
        return exit_usage;
    }
    EventLog log;
    if (!options.log_file.empty() && !log.open(options.log_file)) {
        std::perror(("ngp-reader-emu: " + options.log_file).c_str());
        return exit_usage;
    }

    // Before any thread starts, so that only the saver thread takes SIGUSR1.
    sigset_t usr1;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    // Threads inherit this mask. A SIGUSR1 that comes before the saver thread exists stays pending
    // instead of ending the process, which is its default action.
    pthread_sigmask(SIG_BLOCK, &usr1, nullptr);

    SteadyClock clock;
    std::mutex lock;
    Reader reader(cartridge, options.reader, log, clock);
    int status = serve(options, reader, lock, log);
    // Runs even when serving failed, after the saver thread has ended. A failed save turns a good
    // status into a failure.
    if (!options.save_file.empty() && !save(reader, lock, options.save_file, log))
        status = exit_failure;
    log.write(reader.stats_line());
    return status;
}
