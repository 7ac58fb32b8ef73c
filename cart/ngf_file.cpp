/*
 * Reads and writes save files in memory and converts addresses between cartridge and console.
 * parse_ngf checks the header, then has read_records try the two length forms in turn and keeps
 * the first that fits the stated length exactly. build_ngf does the reverse, cutting long records
 * into pieces. The address functions stand apart: neither parsing nor building converts, so
 * records keep the addresses they came with.
 */
#include "cart/ngf_file.h"

#include <algorithm>

namespace harvell {

namespace {

constexpr std::uint32_t chip_window = 0x200000;

std::uint32_t u16_at(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t u32_at(const std::uint8_t* p)
{
    // The bytes 78 56 34 12 give 0x12345678.
    return u16_at(p) | u16_at(p + 2) << 16;
}

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

enum class LengthForm { u32, u16_padded };

// The records of `count`, read in `form`; none unless they end exactly at `end`.
std::optional<std::vector<SaveRecord>> read_records(const std::uint8_t* data, std::size_t end,
                                                    std::uint32_t count, LengthForm form)
{
    std::vector<SaveRecord> records;
    std::size_t at = ngf_header_size;
    for (std::uint32_t i = 0; i < count; ++i) {
        // The position never passes end, so this unsigned subtraction cannot wrap; that relies on
        // the caller giving an end of at least ngf_header_size.
        if (end - at < ngf_record_head_size)
            return std::nullopt;
        const std::uint8_t* head = data + at;
        // The u16 form ignores the two bytes after the length: 00 10 AA BB reads as 0x1000 there
        // but as 0xBBAA1000 in the u32 form, which is refused when it overruns end.
        const std::size_t length = form == LengthForm::u32 ? u32_at(head + 4) : u16_at(head + 4);
        at += ngf_record_head_size;
        if (end - at < length)
            return std::nullopt;
        records.push_back({u32_at(head), std::vector<std::uint8_t>(data + at, data + at + length)});
        at += length;
    }
    if (at != end)
        return std::nullopt;
    return records;
}

}  // namespace

NgfParse parse_ngf(const std::uint8_t* data, std::size_t size)
{
    NgfParse parse;
    if (size < ngf_header_size) {
        parse.problem = NgfProblem::too_short;
        return parse;
    }
    if (u16_at(data) != ngf_magic) {
        parse.problem = NgfProblem::wrong_magic;
        return parse;
    }
    const std::uint32_t count = u16_at(data + 2);
    parse.stated_length = u32_at(data + 4);
    // Bytes after the stated length are ignored; only a file shorter than it is refused here.
    if (parse.stated_length > size) {
        parse.problem = NgfProblem::truncated;
        return parse;
    }
    if (parse.stated_length < ngf_header_size) {
        parse.problem = NgfProblem::records_differ;
        return parse;
    }
    // The u32 form first: a u16 length whose padding is zero reads the same in it.
    for (LengthForm form : {LengthForm::u32, LengthForm::u16_padded}) {
        if (auto records = read_records(data, parse.stated_length, count, form)) {
            parse.records = std::move(*records);
            return parse;
        }
    }
    parse.problem = NgfProblem::records_differ;
    return parse;
}

std::vector<std::uint8_t> build_ngf(const std::vector<SaveRecord>& records)
{
    std::vector<std::uint8_t> body;
    std::uint32_t count = 0;
    for (const SaveRecord& record : records) {
        // A record of 0x14000 bytes at 0x200000 becomes pieces of 0x8000, 0x8000 and 0x4000 at
        // 0x200000, 0x208000 and 0x210000; an empty record writes nothing.
        for (std::size_t at = 0; at < record.bytes.size(); at += ngf_max_record) {
            const std::size_t length = std::min(ngf_max_record, record.bytes.size() - at);
            put_u32(body, record.address + std::uint32_t(at));
            put_u32(body, std::uint32_t(length));
            body.insert(body.end(), record.bytes.begin() + std::ptrdiff_t(at),
                        record.bytes.begin() + std::ptrdiff_t(at + length));
            ++count;
        }
    }
    std::vector<std::uint8_t> file;
    put_u16(file, ngf_magic);
    put_u16(file, count);
    put_u32(file, std::uint32_t(ngf_header_size + body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::uint32_t console_address(std::uint32_t cartridge_address)
{
    // 0x210000 lies 0x10000 into chip 1 and maps to 0x810000.
    return cartridge_address < chip_window ? console_chip0_base + cartridge_address
                                           : console_chip1_base + cartridge_address - chip_window;
}

std::optional<std::uint32_t> cartridge_address(std::uint32_t console_address)
{
    // Each window excludes its end: 0x3FFFFF gives 0x1FFFFF, while 0x400000 belongs to neither
    // chip and gives none.
    if (console_address >= console_chip0_base && console_address - console_chip0_base < chip_window)
        return console_address - console_chip0_base;
    if (console_address >= console_chip1_base && console_address - console_chip1_base < chip_window)
        return console_address - console_chip1_base + chip_window;
    return std::nullopt;
}

}  // namespace harvell
