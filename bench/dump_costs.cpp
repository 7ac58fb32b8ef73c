// The Dump job's fixed costs one by one, on the device layer, cart/ and the jobs' file rules as
// the job calls them: finding the reader and taking its lock, the chip probe, the read of the
// image (for scale), the known-dump check (the CRC-32 of the image and of each prefix a
// database lists, the SHA-1, the two database verdicts and their lines; the CRC-32 and the
// SHA-1 also timed alone), and the save. What a dump costs beyond reading its bytes is the sum
// of all but the read, plus the process's start-up.
//
//   harvell-bench-dump-costs DIR BYTES TARGET
//
// Prints one line of key=value figures, times in milliseconds.
#include "cart/crc32.h"
#include "cart/gcrypt_setup.h"
#include "cart/known_dump_check.h"
#include "device/cartridge_session.h"
#include "device/reader_link.h"
#include "jobs/dump_job.h"
#include "jobs/text/known_dump_text.h"
#include "jobs/files/user_files.h"

#include <gcrypt.h>

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace harvell;

namespace {

class Stopwatch {
public:
    // Milliseconds since the last call (or since construction).
    double lap()
    {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        return ms;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: harvell-bench-dump-costs DIR BYTES TARGET\n");
        return 2;
    }
    const std::uint32_t size = std::uint32_t(std::strtoul(argv[2], nullptr, 10));
    constexpr std::uint32_t block = DumpJob::block_size;
    std::vector<std::uint8_t> image((size + block - 1) / block * block);

    Stopwatch watch;
    const std::unique_ptr<Platform> platform = make_system_platform();
    ReaderLink link(*platform);
    const Discovery found = link.use_device_at(argv[1], "NGP");
    const LockAttempt lock = link.lock_reader();
    const double reader_ms = watch.lap();
    if (!found.found() || !lock.lock) {
        std::fprintf(stderr, "harvell-bench-dump-costs: no reader at %s\n", argv[1]);
        return 1;
    }

    CartridgeSession cart(link);
    const CartridgeProbe probe = cart.open({});
    const double probe_ms = watch.lap();

    std::size_t got = 0;
    for (std::uint32_t offset = 0; offset < size; offset += block)
        got += cart.read(image.data() + offset, block, offset);
    const double read_ms = watch.lap();

    const volatile std::uint32_t crc = crc32(int(size), image.data());
    const double crc32_ms = watch.lap();
    std::uint8_t digest[20];
    libgcrypt_ready();
    watch.lap();
    gcry_md_hash_buffer(GCRY_MD_SHA1, digest, image.data(), size);
    const double sha1_ms = watch.lap();
    const QStringList lines = known_dump_lines(check_image(image.data(), size), size);
    const double check_ms = watch.lap();

    const SavedFile saved = save_output_file(QString::fromLocal8Bit(argv[3]), image.data(), size);
    const double save_ms = watch.lap();

    std::printf("bytes=%u got=%zu crc32=%08X probe_outcome=%d lines=%d reader_ms=%.2f "
                "probe_ms=%.2f read_ms=%.2f crc32_ms=%.2f sha1_ms=%.2f check_ms=%.2f "
                "verdicts_ms=%.2f save_ms=%.2f\n",
                size, got, unsigned(crc), int(probe.outcome), int(lines.size()), reader_ms,
                probe_ms, read_ms, crc32_ms, sha1_ms, check_ms, check_ms - crc32_ms - sha1_ms,
                save_ms);
    return got >= size && saved.problem.isEmpty() ? 0 : 1;
}
