// Device-file access through the real Linux platform: piece-wise unbuffered reads of
// ordinary files (with O_DIRECT, and without it where the filesystem refuses it) and the
// flushed whole-file write.
#include "check.h"
#include "device/platform_linux.h"
#include "device/reader_link.h"
#include "fake_platform.h"
#include "temp_dir.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace harvell;
using harvell::test::Bytes;
using harvell::test::CountingPlatform;
using harvell::test::TempDir;

namespace {

// Mixing in i >> 8 keeps the pattern from repeating every 256 bytes: with seed 1, byte 0 is 1 but
// byte 256 is 0. Data returned from the wrong offset therefore shows up, and different seeds tell
// two contents of one file apart.
Bytes pattern(std::size_t length, unsigned seed = 1)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 31 + seed) ^ (i >> 8));
    return bytes;
}

// The stream is a temporary, so it is flushed and closed before the function returns, and callers
// can open the file at once. An existing file is truncated.
void write_file(const std::string& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The open-file flags of this process's descriptor for `path`, or -1.
long open_flags_of(const std::string& path)
{
    DIR* fds = ::opendir("/proc/self/fd");
    long flags = -1;
    // A failed opendir gives a null `fds`, which ends the loop at once and leaves -1 as the
    // result.
    while (const dirent* entry = fds ? ::readdir(fds) : nullptr) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        // readlink adds no terminating null, so the string is built from the returned length. The
        // "." and ".." entries are not links; readlink fails on them and they are skipped. The
        // match is exact, so `path` must be absolute and free of symbolic links.
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length <= 0 || std::string(target, static_cast<std::size_t>(length)) != path)
            continue;
        // The kernel prints the flags in octal. Read as decimal, the number would have other bits
        // set and a test against O_DIRECT would mean nothing.
        std::ifstream info(std::string("/proc/self/fdinfo/") + entry->d_name);
        std::string key;
        while (info >> key)
            if (key == "flags:")
                info >> std::oct >> flags;
    }
    if (fds)
        ::closedir(fds);
    return flags;
}

bool filesystem_takes_o_direct(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECT);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0;
}

// The order matters: each member from `platform` on refers to the one declared before it. Calls go
// from the link through the counting platform to the real one, which lets a case check how many
// opens and pieces a read took.
struct Files {
    TempDir dir;
    LinuxPlatform real;
    CountingPlatform platform{real};
    ReaderLink link{platform};
};

void piece_wise_reads_of_ordinary_files()
{
    Files f;
    const Bytes six_hundred = pattern(600);
    write_file(f.dir / "600.bin", six_hundred);
    const Bytes short_second = pattern(1024 + 300, 7);
    write_file(f.dir / "1324.bin", short_second);

    // The extra byte leaves exactly 4096 bytes behind the shifted pointer, enough for the largest
    // read below.
    Bytes buffer(4096 + 1, 0xEE);
    std::uint8_t* unaligned = buffer.data() + 1;  // the caller's buffer needs no alignment

    // 600-byte file, 1024 asked: 600.
    CHECK_EQ(f.link.read_device_file(f.dir / "600.bin", unaligned, 1024, 0), 600u);
    CHECK(std::equal(six_hundred.begin(), six_hundred.end(), unaligned));
    CHECK_EQ(unaligned[600], std::uint8_t{0xEE});

    // 4096 asked, the second piece is short: 1324, and no third piece is read.
    f.platform.pieces = 0;
    CHECK_EQ(f.link.read_device_file(f.dir / "1324.bin", unaligned, 4096, 0), 1324u);
    CHECK_EQ(f.platform.pieces, 2u);
    CHECK(std::equal(short_second.begin(), short_second.end(), unaligned));

    // At an offset.
    CHECK_EQ(f.link.read_device_file(f.dir / "1324.bin", unaligned, 1024, 1024), 300u);
    CHECK(std::equal(short_second.begin() + 1024, short_second.end(), unaligned));

    // 0 bytes: the file is opened and closed, nothing is read.
    f.platform.opens = 0;
    f.platform.pieces = 0;
    CHECK_EQ(f.link.read_device_file(f.dir / "600.bin", unaligned, 0, 0), 0u);
    CHECK_EQ(f.platform.opens, 1u);
    CHECK_EQ(f.platform.pieces, 0u);

    // A missing file: 0, buffer unchanged.
    Bytes untouched(2048, 0xEE);
    CHECK_EQ(f.link.read_device_file(f.dir / "missing.bin", untouched.data(), 2048, 0), 0u);
    CHECK(
        std::all_of(untouched.begin(), untouched.end(), [](std::uint8_t b) { return b == 0xEE; }));
}

void reads_bypass_the_cache_with_o_direct()
{
    Files f;
    const std::string path = f.dir / "direct.bin";
    write_file(path, pattern(8192, 3));
    if (!filesystem_takes_o_direct(path)) {
        std::printf("  (the build tree's filesystem refuses O_DIRECT; checked elsewhere)\n");
        return;
    }
    // Opened through the platform itself, not through read_device_file, so that the descriptor
    // stays open while its flags are looked up.
    const auto reader = f.real.open_unbuffered(path, 2048);
    if (!CHECK(reader != nullptr))
        return;
    const long flags = open_flags_of(path);
    CHECK(flags >= 0 && (flags & O_DIRECT) != 0);

    // O_DIRECT generally wants an aligned buffer. Offset 3 checks that read_piece takes any
    // address, as the reader interface has no alignment rule for its callers.
    std::uint8_t piece[1024 + 3];
    CHECK_EQ(reader->read_piece(piece + 3), 1024u);
    const Bytes expected = pattern(8192, 3);
    CHECK(std::equal(expected.begin() + 2048, expected.begin() + 3072, piece + 3));

    // Bytes changed behind the reader's back are what the next read returns.
    write_file(path, pattern(8192, 9));
    CHECK_EQ(reader->read_piece(piece), 1024u);
    const Bytes changed = pattern(8192, 9);
    CHECK(std::equal(changed.begin() + 3072, changed.begin() + 4096, piece));
}

void reads_fall_back_where_o_direct_is_refused()
{
    // procfs refuses O_DIRECT at open (so does tmpfs on older kernels).
    const std::string path = "/proc/self/environ";
    CHECK(!filesystem_takes_o_direct(path));
    std::ifstream in(path, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(in)), {});

    LinuxPlatform real;
    ReaderLink link(real);
    // Leaves at least one whole piece more than the content needs: 3000 bytes get (2 + 1) * 1024 +
    // 1024 = 4096. The read must then stop at the end of the file, not at the end of the buffer.
    Bytes buffer((expected.size() / 1024 + 1) * 1024 + 1024);
    const std::size_t got = link.read_device_file(path, buffer.data(), buffer.size(), 0);
    CHECK(got > 0);
    CHECK_EQ(std::string(buffer.begin(), buffer.begin() + static_cast<long>(got)), expected);
}

void whole_file_writes_create_truncate_and_flush()
{
    Files f;
    const std::string path = f.dir / "image.ngp";
    const Bytes big = pattern(0x20000);
    CHECK(f.real.write_whole_file(path, big.data(), big.size()));
    CHECK(harvell::test::read_all(path) == std::vector<unsigned char>(big.begin(), big.end()));

    const Bytes small = pattern(512, 5);
    CHECK(f.real.write_whole_file(path, small.data(), small.size()));
    CHECK(harvell::test::read_all(path) == std::vector<unsigned char>(small.begin(), small.end()));

    CHECK(f.real.write_whole_file(path, nullptr, 0));
    CHECK(harvell::test::read_all(path).empty());

    CHECK(!f.real.write_whole_file(f.dir / "no/such/dir/file", small.data(), small.size()));
}

void command_files_reach_the_drive_named_by_its_root()
{
    Files f;
    const std::string root = f.dir / "NGP";
    harvell::test::make_dirs(root);
    // Has to exist before use_device_at, which accepts the directory only after reading a matching
    // firmware string from this file.
    write_file(root + "/V-DRIVER.DMP", harvell::test::status_file_with_firmware("NGP real"));
    CHECK(f.link.use_device_at(root, "NGP").found());

    CHECK(f.link.cmd_prepare());
    const auto file = harvell::test::read_all(root + "/CMD.CMD");
    CHECK_EQ(file.size(), 512u);
    CHECK_EQ(file.at(0), 0x5A);
    CHECK_EQ(f.link.command_file(), root + "/CMD.CMD");
}

// The OS's reason reaches the candidate: a drive whose status file is missing, and one whose
// status file cannot be opened for reading.
void an_unreadable_status_file_gives_the_oss_reason()
{
    Files f;
    // The directory is never created, yet the drive must still be listed as examined, with the
    // reason, so that a caller can tell the user why it was passed over.
    const Discovery missing = f.link.use_device_at(f.dir / "absent", "NGP");
    if (CHECK_EQ(missing.examined.size(), 1u))
        CHECK_EQ(missing.examined[0].error, std::string(std::strerror(ENOENT)));

    const std::string root = f.dir / "locked";
    harvell::test::make_dirs(root);
    write_file(root + "/V-DRIVER.DMP", harvell::test::status_file_with_firmware("NGP"));
    ::chmod((root + "/V-DRIVER.DMP").c_str(), 0);
    // Mode 0 does not stop a privileged user, for whom the open would succeed and EACCES never
    // appear. The case then ends without its second half.
    if (::access((root + "/V-DRIVER.DMP").c_str(), R_OK) == 0)
        return;  // root reads it anyway
    const Discovery locked = f.link.use_device_at(root, "NGP");
    if (CHECK_EQ(locked.examined.size(), 1u)) {
        CHECK_EQ(locked.examined[0].verdict, DriveVerdict::status_unreadable);
        CHECK_EQ(locked.examined[0].error, std::string(std::strerror(EACCES)));
    }
}

}  // namespace

int main()
{
    return harvell::test::run_cases({
        {"piece-wise reads of ordinary files", piece_wise_reads_of_ordinary_files},
        {"reads bypass the cache with O_DIRECT", reads_bypass_the_cache_with_o_direct},
        {"reads fall back where O_DIRECT is refused", reads_fall_back_where_o_direct_is_refused},
        {"whole-file writes create, truncate and flush",
         whole_file_writes_create_truncate_and_flush},
        {"command files reach the drive named by its root",
         command_files_reach_the_drive_named_by_its_root},
        {"an unreadable status file gives the OS's reason",
         an_unreadable_status_file_gives_the_oss_reason},
    });
}
