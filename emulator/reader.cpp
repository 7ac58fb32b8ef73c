#include "emulator/reader.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace harvell::emulator {

namespace {

constexpr std::uint32_t address_mask = 0xFFFFFF;

// Works from the top bit down, with the byte folded into the high half. From crc 0, byte 0x01
// gives 0x0100; seven shifts make 0x8000, and the eighth drops that bit and leaves 0x1021.
std::uint16_t crc16_step(std::uint16_t crc, std::uint8_t byte)
{
    crc = static_cast<std::uint16_t>(crc ^ (byte << 8));
    for (int bit = 0; bit < 8; ++bit)
        crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    return crc;
}

// Low byte first: bytes 08 01 read as 0x0108. The block's stored CRC has the opposite order.
std::uint16_t code_of(const std::uint8_t* block)
{
    return static_cast<std::uint16_t>(block[1] | block[2] << 8);
}

std::uint32_t address_of(const std::uint8_t* block)
{
    return static_cast<std::uint32_t>(block[3] | block[4] << 8 | block[5] << 16);
}

}  // namespace

std::uint16_t block_crc16(const std::uint8_t* block)
{
    // The sum starts from 0 and stops before the last two bytes, which hold the stored CRC itself.
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < block_size - 2; ++i)
        crc = crc16_step(crc, block[i]);
    return crc;
}

Reader::Reader(Cartridge& cartridge, ReaderConfig config, EventLog& log, Clock& clock)
    : cartridge_(cartridge),
      config_(std::move(config)),
      log_(log),
      clock_(clock),
      last_ms_(clock.now_ms())
{
    // A longer firmware text is cut to the area's size; after a shorter one the rest stays zero.
    const std::size_t n = std::min(config_.firmware.size(), firmware_.size());
    std::memcpy(firmware_.data(), config_.firmware.data(), n);
    // Until the host asks for a key, the reader holds one it has not handed out.
    key_ = config_.fixed_key ? *config_.fixed_key : random_header_key();
    // A limit of 0 must be handled here, because the later check runs only after a command file
    // has been carried out.
    if (config_.faults.unplug_after && *config_.faults.unplug_after == 0)
        plugged_ = false;
}

void Reader::catch_up_time()
{
    // Elapsed time is handed to the chips as a difference, so time spent on programming reaches
    // them at the next call.
    const std::uint64_t now = clock_.now_ms();
    if (now > last_ms_)
        cartridge_.advance(now - last_ms_);
    last_ms_ = now;
}

void Reader::run_command_file(const std::uint8_t* data, std::size_t size)
{
    if (!plugged_)
        return;
    catch_up_time();
    const std::uint64_t seq = ++stats_.command_files;
    const std::size_t blocks = (size + block_size - 1) / block_size;
    const Faults& f = config_.faults;
    const bool dropped
        = (f.drop_every != 0 && seq % f.drop_every == 0) || loses_id_mode(data, size);
    log_.write(format("cmd seq=%" PRIu64 " blocks=%zu bytes=%zu%s", seq, blocks, size,
                      dropped ? " dropped=1" : ""));
    if (dropped) {
        ++stats_.dropped_files;
    } else {
        for (std::size_t i = 0; i < blocks; ++i) {
            if ((i + 1) * block_size > size) {
                ++stats_.bad_blocks;
                log_.write(format("block seq=%" PRIu64 " i=%zu bad=short", seq, i));
                break;
            }
            run_block(data + i * block_size, seq, i);
        }
    }
    if (program_us_ != 0) {
        clock_.spend_us(program_us_);
        program_us_ = 0;
    }
    if (f.unplug_after && stats_.command_files >= *f.unplug_after)
        plugged_ = false;
}

// A command file that puts the chip named by --lose-id-mode into ID mode (a write of 90 at its
// 5555), while the fault still takes such files.
bool Reader::loses_id_mode(const std::uint8_t* data, std::size_t size)
{
    const Faults& f = config_.faults;
    if (!f.lose_id_mode_chip
        || (f.lose_id_mode_count != 0 && id_mode_files_lost_ >= f.lose_id_mode_count))
        return false;
    const std::uint32_t command
        = static_cast<std::uint32_t>(*f.lose_id_mode_chip) * chip_size + unlock_address1;
    for (std::size_t at = 0; at + block_size <= size; at += block_size) {
        const std::uint8_t* block = data + at;
        if (code_of(block) == static_cast<std::uint16_t>(CommandCode::WriteByte)
            && address_of(block) == command
            && block[6] == static_cast<std::uint8_t>(Opcode::Autoselect)) {
            ++id_mode_files_lost_;
            return true;
        }
    }
    return false;
}

void Reader::run_block(const std::uint8_t* block, std::uint64_t seq, std::size_t index)
{
    const std::string head = format("block seq=%" PRIu64 " i=%zu", seq, index);
    const std::uint16_t crc = static_cast<std::uint16_t>(block[510] << 8 | block[511]);
    const char* bad = nullptr;
    // The first failed check names the fault: a wrong mark hides a wrong CRC.
    if (block[0] != block_mark)
        bad = "mark";
    else if (block_crc16(block) != crc)
        bad = "crc";
    const std::uint16_t code = code_of(block);
    const std::uint32_t address = address_of(block);
    // Bytes 6 and 7 are a length only for WriteData; WriteByte takes byte 6 as its value.
    const std::size_t length = static_cast<std::size_t>(block[6] | block[7] << 8);
    // The payload starts at byte 8, so 502 bytes end at 510, just where the CRC begins.
    if (!bad && code == static_cast<std::uint16_t>(CommandCode::WriteData)
        && (length == 0 || length > max_payload))
        bad = "length";
    if (!bad) {
        switch (static_cast<CommandCode>(code)) {
        case CommandCode::Prepare: log_.write(head + " code=0108"); break;
        case CommandCode::WriteByte:
            log_.write(head
                       + format(" code=0208 addr=%06" PRIX32 " value=%02X", address,
                                static_cast<unsigned>(block[6])));
            write_byte(address, block[6]);
            break;
        case CommandCode::ReadByte:
            log_.write(head + format(" code=0308 addr=%06" PRIX32, address));
            read_byte(address);
            break;
        case CommandCode::WriteData: {
            log_.write(head + format(" code=0408 addr=%06" PRIX32 " len=%zu", address, length));
            // Refused bytes do not make the block bad; it still counts as carried out.
            const std::size_t refused = write_data(address, block + 8, length);
            if (refused != 0
                && (cartridge_.model() == CartModel::Flash
                    || cartridge_.model() == CartModel::Official))
                log_.write(
                    format("program seq=%" PRIu64 " i=%zu refused=%zu", seq, index, refused));
            break;
        }
        case CommandCode::KeyRequest:
            log_.write(head + " code=04F0");
            hand_out_key();
            break;
        default: bad = "code";
        }
    }
    // Tested again rather than joined to the check above, since an unknown code is found only
    // inside the switch.
    if (bad) {
        ++stats_.bad_blocks;
        log_.write(head + " bad=" + bad);
    } else {
        ++stats_.blocks;
    }
}

void Reader::write_byte(std::uint32_t address, std::uint8_t value)
{
    const BusEffect e = cartridge_.write(address, value);
    // The effect's offset is relative to its chip; adding the chip's base gives the cartridge
    // address for the log.
    const std::uint32_t chip_base = static_cast<std::uint32_t>(e.chip) * chip_size;
    switch (e.effect.kind) {
    case WriteEffect::Kind::SectorErase:
        ++stats_.erases;
        log_.write(
            format("erase chip=%d sector=0x%06" PRIX32, e.chip, chip_base + e.effect.offset));
        break;
    case WriteEffect::Kind::ChipErase:
        ++stats_.erases;
        log_.write(format("erase chip=%d sector=all", e.chip));
        break;
    case WriteEffect::Kind::Program:
        ++stats_.programmed_bytes;
        program_us_ += cartridge_.program_us_per_byte(address);
        break;
    case WriteEffect::Kind::None: break;
    }
}

void Reader::read_byte(std::uint32_t address)
{
    reply_.fill(0);
    reply_[0] = cartridge_.read(address);
    // From here on the key_unreadable fault no longer blocks the reply.
    reply_holds_key_ = false;
}

void Reader::hand_out_key()
{
    ++stats_.key_requests;
    key_ = config_.fixed_key ? *config_.fixed_key : random_header_key();
    reply_.fill(0);
    std::copy(key_.begin(), key_.end(), reply_.begin());
    reply_holds_key_ = true;
    // Bytes still waiting were enciphered for the previous key and would decipher wrongly under
    // the new one.
    header_have_.reset();
}

std::size_t Reader::write_data(std::uint32_t address, const std::uint8_t* payload,
                               std::size_t length)
{
    // Marks just the payload's first address, so at most one byte per write is flipped.
    if (config_.faults.corrupt_writes)
        corrupt_address_ = address;
    std::size_t refused = 0;
    for (std::size_t k = 0; k < length; ++k) {
        // Addresses wrap at 24 bits: the byte after 0xFFFFFF goes to 0, and so into the header
        // path.
        const std::uint32_t a = static_cast<std::uint32_t>((address + k) & address_mask);
        const bool taken
            = a < header_size ? stage_header_byte(a, payload[k]) : program(a, payload[k]);
        if (!taken)
            ++refused;
    }
    corrupt_address_.reset();
    return refused;
}

// The header arrives enciphered; each 8-byte block is deciphered and programmed once all
// of its bytes are in.
bool Reader::stage_header_byte(std::uint32_t address, std::uint8_t value)
{
    header_cipher_[address] = value;
    header_have_.set(address);
    // Rounds down to the block's start: 0x2D belongs to 0x28..0x2F. Bytes may arrive in any order
    // and across several writes; an incomplete block reports success because nothing has been
    // programmed yet.
    const std::uint32_t first = address & ~7u;
    for (std::uint32_t a = first; a < first + 8; ++a)
        if (!header_have_.test(a))
            return true;
    std::uint8_t plain[8];
    std::copy_n(header_cipher_.begin() + first, 8, plain);
    decipher_header_block(key_, plain);
    bool all = true;
    for (std::uint32_t i = 0; i < 8; ++i) {
        // Clearing the marks lets the same block be sent again later.
        header_have_.reset(first + i);
        // program comes before the && so that all eight bytes are tried even after a refusal. The
        // caller counts such a block as one refusal, however many bytes failed.
        all = program(first + i, plain[i]) && all;
    }
    return all;
}

bool Reader::program(std::uint32_t address, std::uint8_t value)
{
    if (corrupt_address_ && *corrupt_address_ == address)
        value ^= 0x01;
    // A refused byte adds neither to the count nor to the programming time.
    if (!cartridge_.program(address, value))
        return false;
    ++stats_.programmed_bytes;
    program_us_ += cartridge_.program_us_per_byte(address);
    return true;
}

// The reply sits at the start, the firmware text at 0x8000, and the gaps read as zero.
std::uint8_t Reader::status_byte(std::uint64_t offset) const
{
    if (offset < reply_.size())
        return reply_[offset];
    if (offset >= firmware_offset && offset < firmware_offset + firmware_.size())
        return firmware_[offset - firmware_offset];
    return 0;
}

long Reader::read_status(std::uint64_t offset, std::uint8_t* out, std::size_t length)
{
    if (!plugged_)
        return -EIO;
    ++stats_.status_reads;
    long got = 0;
    const Faults& f = config_.faults;
    const bool reply_fails = f.reply_unreadable || (f.key_unreadable && reply_holds_key_);
    // The starting offset alone decides: a read that begins below the firmware fails whole, even
    // if it runs into it.
    if (f.status_unreadable || (reply_fails && offset < firmware_offset)) {
        got = -EIO;
    } else {
        // Stops at the file's end, so a read starting there or beyond returns 0 bytes.
        for (std::uint64_t o = offset; o < status_file_size && o < offset + length; ++o)
            out[got++] = status_byte(o);
        stats_.status_bytes += static_cast<std::uint64_t>(got);
    }
    log_.write(format("read file=V-DRIVER.DMP offset=%" PRIu64 " length=%zu got=%ld%s", offset,
                      length, got < 0 ? 0L : got, got < 0 ? " error=EIO" : ""));
    return got;
}

long Reader::read_cartridge(std::uint64_t offset, std::uint8_t* out, std::size_t length)
{
    if (!plugged_)
        return -EIO;
    // Brings the chips up to date first, so the bytes reflect the time passed since the last
    // access.
    catch_up_time();
    ++stats_.cartridge_reads;
    const std::uint64_t end_of_file = cartridge_size;
    // The offset is compared before subtracting, as the unsigned difference would wrap past the
    // end.
    std::uint64_t want
        = offset < end_of_file ? std::min<std::uint64_t>(length, end_of_file - offset) : 0;
    // With a limit of 1000 and 900 bytes served, a 512-byte read gives 100; once the limit is
    // reached, the next gives 256.
    if (const auto& limit = config_.faults.short_read_after) {
        if (stats_.cartridge_bytes >= *limit)
            want /= 2;
        else
            want = std::min(want, *limit - stats_.cartridge_bytes);
    }
    for (std::uint64_t i = 0; i < want; ++i)
        out[i] = cartridge_.read(static_cast<std::uint32_t>(offset + i));
    stats_.cartridge_bytes += want;
    log_.write(format("read file=DUMP.ROM offset=%" PRIu64 " length=%zu got=%" PRIu64, offset,
                      length, want));
    return static_cast<long>(want);
}

std::string Reader::stats_line() const
{
    const Stats& s = stats_;
    return format(
        "stats cmd=%" PRIu64 " dropped=%" PRIu64 " blocks=%" PRIu64 " bad=%" PRIu64
        " erases=%" PRIu64 " programmed=%" PRIu64 " keys=%" PRIu64 " status_reads=%" PRIu64
        " status_bytes=%" PRIu64 " rom_reads=%" PRIu64 " rom_bytes=%" PRIu64,
        s.command_files, s.dropped_files, s.blocks, s.bad_blocks, s.erases, s.programmed_bytes,
        s.key_requests, s.status_reads, s.status_bytes, s.cartridge_reads, s.cartridge_bytes);
}

}  // namespace harvell::emulator
