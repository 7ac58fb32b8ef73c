#define FUSE_USE_VERSION 31
#include "emulator/reader_fs.h"

#include <fuse.h>
#include <fuse_lowlevel.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

namespace harvell::emulator {

namespace {

constexpr const char* command_name = "CMD.CMD";
constexpr const char* status_name = "V-DRIVER.DMP";
constexpr const char* cartridge_name = "DUMP.ROM";
constexpr const char* label_name = ".windows-label";

// The biggest command file the host sends is 3 MiB; room to spare, but bounded.
constexpr std::size_t max_command_file = 16 * 1024 * 1024;

// USB full speed moves about 1 MB/s; each command file costs a few transactions.
constexpr std::chrono::microseconds per_byte(1);
constexpr std::chrono::milliseconds per_command_file(3);

enum class Node { Root, Command, Status, Cartridge, Label, Missing };

// One open of CMD.CMD for writing: the bytes written so far and how many were carried out.
struct CommandWriter {
    std::vector<std::uint8_t> bytes;
    std::size_t carried_out = 0;
    bool ran = false;
};

const std::time_t mount_time = std::time(nullptr);

ReaderFs& fs()
{
    return *static_cast<ReaderFs*>(fuse_get_context()->private_data);
}

bool plugged()
{
    std::lock_guard<std::mutex> guard(fs().lock());
    return fs().reader().plugged();
}

Node node_of(const char* path)
{
    if (std::strcmp(path, "/") == 0)
        return Node::Root;
    if (path[0] != '/' || !plugged())
        return Node::Missing;
    const char* name = path + 1;
    if (std::strcmp(name, command_name) == 0)
        return Node::Command;
    if (std::strcmp(name, status_name) == 0)
        return Node::Status;
    if (std::strcmp(name, cartridge_name) == 0)
        return Node::Cartridge;
    if (std::strcmp(name, label_name) == 0 && !fs().settings().label.empty())
        return Node::Label;
    return Node::Missing;
}

off_t size_of(Node node)
{
    switch (node) {
    case Node::Status: return static_cast<off_t>(status_file_size);
    case Node::Cartridge: return static_cast<off_t>(cartridge_size);
    case Node::Label: return static_cast<off_t>(fs().settings().label.size());
    default: return 0;
    }
}

void pace(std::size_t bytes)
{
    if (fs().settings().throttle && bytes)
        std::this_thread::sleep_for(per_byte * bytes);
}

CommandWriter* writer_of(fuse_file_info* fi)
{
    return fi ? reinterpret_cast<CommandWriter*>(static_cast<std::uintptr_t>(fi->fh)) : nullptr;
}

// Carries out what was written since the last time, as one command file.
void run_pending(CommandWriter& w)
{
    {
        std::lock_guard<std::mutex> guard(fs().lock());
        const std::size_t from = std::min(w.carried_out, w.bytes.size());
        fs().reader().run_command_file(w.bytes.data() + from, w.bytes.size() - from);
    }
    w.carried_out = w.bytes.size();
    w.ran = true;
    if (fs().settings().throttle)
        std::this_thread::sleep_for(per_command_file);
}

void* op_init(fuse_conn_info*, fuse_config* cfg)
{
    // Every lookup, attribute and read must reach the reader: nothing is cached.
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->direct_io = 1;
    cfg->kernel_cache = 0;
    return fuse_get_context()->private_data;
}

int op_getattr(const char* path, struct stat* st, fuse_file_info*)
{
    std::memset(st, 0, sizeof *st);
    const Node node = node_of(path);
    if (node == Node::Missing)
        return -ENOENT;
    st->st_uid = getuid();
    st->st_gid = getgid();
    st->st_atime = st->st_mtime = st->st_ctime = mount_time;
    if (node == Node::Root) {
        st->st_mode = S_IFDIR | 0755;
        st->st_nlink = 2;
        return 0;
    }
    st->st_mode = S_IFREG | (node == Node::Command ? 0666 : 0444);
    st->st_nlink = 1;
    st->st_size = size_of(node);
    st->st_blksize = 512;
    st->st_blocks = (st->st_size + 511) / 512;
    return 0;
}

int op_readdir(const char* path, void* buf, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags)
{
    if (node_of(path) != Node::Root)
        return -ENOTDIR;
    fill(buf, ".", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    fill(buf, "..", nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    if (!plugged())
        return 0;
    for (const char* name : {command_name, status_name, cartridge_name})
        fill(buf, name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    if (!fs().settings().label.empty())
        fill(buf, label_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
    return 0;
}

int op_open(const char* path, fuse_file_info* fi)
{
    const Node node = node_of(path);
    if (node == Node::Missing)
        return -ENOENT;
    if (node == Node::Root)
        return -EISDIR;
    const bool writing = (fi->flags & O_ACCMODE) != O_RDONLY;
    fi->direct_io = 1;
    fi->keep_cache = 0;
    fi->fh = 0;
    if (node != Node::Command)
        return writing ? -EACCES : 0;
    if (writing)
        fi->fh = reinterpret_cast<std::uintptr_t>(new CommandWriter);
    return 0;
}

int op_create(const char*, mode_t, fuse_file_info*)
{
    // The reader's root holds its own files only.
    return plugged() ? -EACCES : -EIO;
}

// A reader that has stopped answering: the host's read blocks in the kernel for a while (the
// whole daemon with it, as one request is served at a time), then the reader is gone and the
// read fails. The daemon still ends at once when told to.
int hang()
{
    constexpr auto hang_time = std::chrono::seconds(3);
    fuse_session* session = fuse_get_session(fuse_get_context()->fuse);
    const auto until = std::chrono::steady_clock::now() + hang_time;
    while (!fuse_session_exited(session) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::lock_guard<std::mutex> guard(fs().lock());
    fs().reader().unplug();
    return -EIO;
}

bool hung()
{
    std::lock_guard<std::mutex> guard(fs().lock());
    return fs().reader().hung();
}

int op_read(const char* path, char* buf, size_t size, off_t offset, fuse_file_info*)
{
    if (offset < 0)
        return -EINVAL;
    const Node node = node_of(path);
    if (node == Node::Missing)
        return -EIO;  // gone while open
    if ((node == Node::Status || node == Node::Cartridge) && hung())
        return hang();
    auto* out = reinterpret_cast<std::uint8_t*>(buf);
    const auto at = static_cast<std::uint64_t>(offset);
    long got = 0;
    switch (node) {
    case Node::Status: {
        std::lock_guard<std::mutex> guard(fs().lock());
        got = fs().reader().read_status(at, out, size);
        break;
    }
    case Node::Cartridge: {
        std::lock_guard<std::mutex> guard(fs().lock());
        got = fs().reader().read_cartridge(at, out, size);
        break;
    }
    case Node::Label: {
        const std::string& label = fs().settings().label;
        if (at < label.size()) {
            got = static_cast<long>(std::min<std::uint64_t>(size, label.size() - at));
            std::memcpy(buf, label.data() + at, static_cast<std::size_t>(got));
        }
        break;
    }
    case Node::Root: return -EISDIR;
    default: break;  // CMD.CMD reads empty
    }
    if (got > 0)
        pace(static_cast<std::size_t>(got));
    return static_cast<int>(got);
}

int op_write(const char*, const char* buf, size_t size, off_t offset, fuse_file_info* fi)
{
    CommandWriter* w = writer_of(fi);
    if (!w)
        return -EBADF;
    if (!plugged())
        return -EIO;
    if (offset < 0 || static_cast<std::uint64_t>(offset) + size > max_command_file)
        return -EFBIG;
    const std::size_t end = static_cast<std::size_t>(offset) + size;
    if (w->bytes.size() < end)
        w->bytes.resize(end, 0);
    std::memcpy(w->bytes.data() + offset, buf, size);
    pace(size);
    return static_cast<int>(size);
}

int op_truncate(const char* path, off_t size, fuse_file_info* fi)
{
    const Node node = node_of(path);
    if (node == Node::Missing)
        return -ENOENT;
    if (node != Node::Command)
        return -EACCES;
    if (size < 0 || static_cast<std::uint64_t>(size) > max_command_file)
        return -EFBIG;
    if (CommandWriter* w = writer_of(fi)) {
        w->bytes.resize(static_cast<std::size_t>(size), 0);
        w->carried_out = std::min(w->carried_out, w->bytes.size());
    }
    return 0;
}

bool has_pending(const CommandWriter& w)
{
    return w.bytes.size() > w.carried_out;
}

// Host close() waits for FLUSH, and fsync() for FSYNC; RELEASE comes later. Carrying the
// written bytes out on the first of these makes them take effect before the host goes on.
// A FLUSH before anything was written (a shell's dup2 and close of the first descriptor)
// carries nothing out; an fsync does, even an empty file, as the host asked for it to land.
int op_flush(const char*, fuse_file_info* fi)
{
    CommandWriter* w = writer_of(fi);
    if (w && has_pending(*w))
        run_pending(*w);
    return 0;
}

int op_fsync(const char*, int, fuse_file_info* fi)
{
    CommandWriter* w = writer_of(fi);
    if (w && (!w->ran || has_pending(*w)))
        run_pending(*w);
    return 0;
}

int op_release(const char*, fuse_file_info* fi)
{
    std::unique_ptr<CommandWriter> w(writer_of(fi));
    if (w && (!w->ran || has_pending(*w)))
        run_pending(*w);  // an open for writing without a write is an empty command file
    return 0;
}

int op_utimens(const char* path, const struct timespec*, fuse_file_info*)
{
    return node_of(path) == Node::Missing ? -ENOENT : 0;
}

int op_statfs(const char*, struct statvfs* st)
{
    std::memset(st, 0, sizeof *st);
    st->f_bsize = st->f_frsize = 512;
    st->f_blocks = cartridge_size / 512;
    st->f_namemax = 255;
    return 0;
}

fuse_operations make_operations()
{
    fuse_operations ops{};
    ops.init = op_init;
    ops.getattr = op_getattr;
    ops.readdir = op_readdir;
    ops.open = op_open;
    ops.create = op_create;
    ops.read = op_read;
    ops.write = op_write;
    ops.truncate = op_truncate;
    ops.flush = op_flush;
    ops.fsync = op_fsync;
    ops.release = op_release;
    ops.utimens = op_utimens;
    ops.statfs = op_statfs;
    return ops;
}

}  // namespace

ReaderFs::ReaderFs(Reader& reader, std::mutex& lock, FsSettings settings)
    : reader_(reader),
      lock_(lock),
      settings_(std::move(settings))
{
}

const fuse_operations& ReaderFs::operations()
{
    static const fuse_operations ops = make_operations();
    return ops;
}

}  // namespace harvell::emulator
