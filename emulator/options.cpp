/*
 * Turns the command line into an Options and refuses combinations that do not fit together.
 * parse_options walks the arguments once, finds each name in option_table and lets that entry's
 * setter parse the value straight into the Options; a setter that fails leaves a reason, which
 * becomes part of the error message. Once the whole line is read, check_combination applies the
 * rules between options and has the --protect ranges expanded into block starts. That step has to
 * come last, because the chips' sizes depend on --cart and --id, which may follow --protect on the
 * line.
 */
#include "emulator/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace harvell::emulator {

namespace {

// Takes decimal digits and nothing else, so "5ms" fails on the text left over.
bool parse_unsigned(const std::string& text, std::uint64_t& value)
{
    // strtoull by itself skips leading blanks and accepts a sign, and would turn "-1" into the
    // largest 64-bit number; asking for a digit first rules that out.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0])))
        return false;
    char* end = nullptr;
    // strtoull reports overflow through errno but does not clear it on success, so an older error
    // would make a good number fail.
    errno = 0;
    value = std::strtoull(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// One or two hex digits, with or without 0x. A bare "0x" is only two characters long, so it is not
// stripped and fails on the x.
bool parse_hex_byte(std::string text, std::uint8_t& value)
{
    if (text.size() > 2 && (text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0))
        text = text.substr(2);
    if (text.empty() || text.size() > 2)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    value = static_cast<std::uint8_t>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

// MM:DD or MM:DD:TT
bool parse_id_pair(const std::string& text, ChipId& id)
{
    const auto colon = text.find(':');
    const auto type_colon = colon == std::string::npos ? colon : text.find(':', colon + 1);
    // For "98:2F:85" the colons are at 2 and 5, so the device is the 2 characters from 3 on.
    // Without a second colon the length comes out huge, substr stops at the end of the text, and
    // the type keeps its value.
    return colon != std::string::npos && parse_hex_byte(text.substr(0, colon), id.maker)
        && parse_hex_byte(text.substr(colon + 1, type_colon - colon - 1), id.device)
        && (type_colon == std::string::npos
            || parse_hex_byte(text.substr(type_colon + 1), id.type));
}

bool parse_hex_address(std::string text, std::uint32_t& value)
{
    if (text.size() > 2 && (text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0))
        text = text.substr(2);
    // Six digits reach FFFFFF, past the 4 MiB space. Such an address passes here and is refused
    // later, when it matches no block start.
    if (text.empty() || text.size() > 6)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    value = static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
    return true;
}

// A[-B],...: hex block starts, a range from A to B
bool parse_ranges(const std::string& text,
                  std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges)
{
    // Cleared first, so a repeated --protect replaces the earlier list instead of adding to it.
    ranges.clear();
    std::size_t begin = 0;
    for (;;) {
        const auto comma = text.find(',', begin);
        // After the last comma the length is huge and substr takes the rest. An empty item, as in
        // "0,,10000" or after a trailing comma, fails as an address without digits.
        const std::string item = text.substr(begin, comma - begin);
        const auto dash = item.find('-');
        std::uint32_t first = 0, last = 0;
        if (!parse_hex_address(item.substr(0, dash), first))
            return false;
        // A lone address is a range of one block: "0-1F0000,200000" gives the pairs (0, 1F0000)
        // and (200000, 200000).
        last = first;
        if (dash != std::string::npos && !parse_hex_address(item.substr(dash + 1), last))
            return false;
        // A range written backwards is refused, not swapped.
        if (last < first)
            return false;
        ranges.emplace_back(first, last);
        if (comma == std::string::npos)
            return true;
        begin = comma + 1;
    }
}

// Every block start of the official cartridge's chips within the ranges; false when a range
// ends on an address that is not a block start of a present chip.
bool expand_protected_blocks(Options& o, std::string& error)
{
    // A flash cartridge's two chips are 2 MiB each; an official one's as its --id says.
    const ChipId flash_chip{flash_maker_id, flash_device_id, o.type};
    // The flash chip's device byte gives 2 MiB below, so both kinds of cartridge go through the
    // same loop. For an official cartridge the second entry is empty unless --id named two chips.
    const std::optional<ChipId> ids[] = {o.cart == CartModel::Flash ? flash_chip : o.chip0_id,
                                         o.cart == CartModel::Flash ? flash_chip : o.chip1_id};
    std::vector<std::uint32_t> starts;
    for (std::uint32_t chip = 0; chip < 2 && ids[chip]; ++chip) {
        // The sizes must come from the same function Cartridge::official uses, or the starts would
        // not line up with the chips built later.
        const std::uint32_t size = official_chip_size(ids[chip]->device);
        // Steps from one block to the next by the size of the block just listed. A 2 MiB chip
        // gives 31 blocks of 64 KiB, then starts at 1F0000, 1F8000, 1FA000 and 1FC000.
        for (std::uint32_t offset = 0; offset < size; offset += sector_at(offset, size).size)
            starts.push_back(chip * chip_size + offset);
    }
    // Without --protect there are no ranges, and the function succeeds without adding a block.
    for (const auto& range : o.protect_ranges) {
        for (std::uint32_t address : {range.first, range.second}) {
            // Both ends must be block starts, and the end names the last block, not its last byte:
            // 0-1FC000 covers all of a 2 MiB chip, while 0-1FFFFF is refused.
            if (std::find(starts.begin(), starts.end(), address) == starts.end()) {
                char hex[16];
                std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(address));
                error = std::string("--protect: ") + hex + " is not a block start of a chip";
                return false;
            }
        }
        // Only starts that exist are picked, so a range may cross the gap behind a small chip:
        // with 512 KiB in chip 0 and a chip 1 present, 7C000-200000 selects just those two blocks.
        for (std::uint32_t start : starts)
            if (start >= range.first && start <= range.second)
                o.protected_blocks.push_back(start);
    }
    return true;
}

bool parse_key(const std::string& text, HeaderKey& key)
{
    // Exactly two digits for each byte, 16 in all; a leading 0x makes the text too long.
    if (text.size() != 2 * key.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (!parse_hex_byte(text.substr(2 * i, 2), key[i]))
            return false;
    return true;
}

using Setter = std::function<bool(Options&, const std::string&, std::string&)>;

// One row of the option table: how parse_options reads the option, and what it then does with the
// value.
struct OptionSpec {
    // Decides whether the next argument belongs to this option when there is no "=" in it.
    bool takes_value;
    // Gets the options, the value and a string for the reason. The reason is read only when the
    // result is false, so a setter may fill it in before it checks.
    Setter set;
};

// Builds a setter for a number, leaving the caller to say only where it goes. The number arrives
// as 64 bits, so a narrower field has to be clamped in `store`.
Setter count_option(std::function<void(Options&, std::uint64_t)> store, std::uint64_t minimum)
{
    return [store, minimum](Options& o, const std::string& v, std::string& why) {
        std::uint64_t n = 0;
        if (!parse_unsigned(v, n) || n < minimum) {
            // The text continues the option's name, as in "--drop-every expects a whole number of
            // at least 1". A minimum of 0 is not mentioned, since no number can be below it.
            why = "expects a whole number"
                + (minimum ? " of at least " + std::to_string(minimum) : std::string());
            return false;
        }
        store(o, n);
        return true;
    };
}

// Builds a setter for an option without a value. It ignores the value, which is empty because
// parse_options refuses "=" here, and it cannot fail.
Setter flag_option(std::function<void(Options&)> store)
{
    return [store](Options& o, const std::string&, std::string&) {
        store(o);
        return true;
    };
}

// Built on the first call and shared from then on. A new option needs a row here and its own lines
// in usage_text, which is not generated from the table.
const std::map<std::string, OptionSpec>& option_table()
{
    static const std::map<std::string, OptionSpec> table = {
        {"--cart",
         {true,
          [](Options& o, const std::string& v, std::string& why) {
              static const std::map<std::string, CartModel> models
                  = {{"flash", CartModel::Flash},
                     {"official", CartModel::Official},
                     {"rom", CartModel::Rom},
                     {"none", CartModel::None}};
              const auto it = models.find(v);
              if (it == models.end()) {
                  why = "expects flash, official, rom or none";
                  return false;
              }
              o.cart = it->second;
              return true;
          }}},
        {"--rom",
         {true,
          [](Options& o, const std::string& v, std::string&) {
              o.rom_file = v;
              return true;
          }}},
        {"--type",
         {true,
          [](Options& o, const std::string& v, std::string& why) {
              why = "expects a hex byte such as 85";
              return parse_hex_byte(v, o.type);
          }}},
        {"--id",
         {true,
          [](Options& o, const std::string& v, std::string& why) {
              why = "expects MM:DD[:TT] or MM:DD[:TT],MM:DD[:TT] in hex";
              const auto comma = v.find(',');
              // Parsed into locals first, so a mistake in the second id leaves both ids in the
              // options untouched.
              ChipId first, second;
              if (!parse_id_pair(v.substr(0, comma), first))
                  return false;
              if (comma != std::string::npos && !parse_id_pair(v.substr(comma + 1), second))
                  return false;
              o.chip0_id = first;
              // Drops the second id of an earlier --id, so that the last one given counts as a
              // whole.
              o.chip1_id.reset();
              if (comma != std::string::npos)
                  o.chip1_id = second;
              return true;
          }}},
        {"--stuck-chip",
         {true,
          [](Options& o, const std::string& v, std::string& why) {
              why = "expects 0 or 1";
              if (v != "0" && v != "1")
                  return false;
              o.stuck_chip = v == "0" ? 0 : 1;
              return true;
          }}},
        {"--protect",
         {true,
          [](Options& o, const std::string& v, std::string& why) {
              why = "expects hex block starts or ranges such as 0-1F0000,200000";
              return parse_ranges(v, o.protect_ranges);
          }}},
        {"--firmware",
         {true,
          [](Options& o, const std::string& v, std::string& why) {
              // Follows the option's name in the message, so it is worded as a verb phrase like
              // the others.
              why = "is longer than " + std::to_string(firmware_area) + " bytes";
              // Stored before the length is checked; a text that is too long still ends the parse
              // with an error.
              o.reader.firmware = v;
              return v.size() <= firmware_area;
          }}},
        {"--label",
         {true,
          [](Options& o, const std::string& v, std::string&) {
              o.label = v;
              return true;
          }}},
        {"--key",
         {true,
          [](Options& o, const std::string& v, std::string& why) {
              HeaderKey key{};
              why = "expects 16 hex digits";
              if (!parse_key(v, key))
                  return false;
              o.reader.fixed_key = key;
              return true;
          }}},
        {"--save",
         {true,
          [](Options& o, const std::string& v, std::string&) {
              o.save_file = v;
              return true;
          }}},
        {"--log",
         {true,
          [](Options& o, const std::string& v, std::string&) {
              o.log_file = v;
              return true;
          }}},
        {"--busy-reads",
         {true,
          count_option(
              [](Options& o, std::uint64_t n) {
                  // Clamped because the field has 32 bits: a plain cast would turn 4294967296 into
                  // 0, an erase with no busy reads instead of very many.
                  o.timing.busy_reads
                      = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, UINT32_MAX));
              },
              0)}},
        {"--busy-ms",
         {true, count_option([](Options& o, std::uint64_t n) { o.timing.busy_ms = n; }, 0)}},
        {"--never-ready", {false, flag_option([](Options& o) { o.timing.never_ready = true; })}},
        {"--erase-ms-per-sector",
         {true,
          count_option([](Options& o, std::uint64_t n) { o.timing.erase_ms_per_sector = n; }, 0)}},
        {"--program-us-per-byte",
         {true,
          count_option([](Options& o, std::uint64_t n) { o.timing.program_us_per_byte = n; }, 0)}},
        {"--real-chip-timing", {false, flag_option([](Options& o) {
                                    // Sets two fields that have options of their own, and the last
                                    // one on the line wins. With --erase-ms-per-sector 50 after
                                    // it, the erase takes 50 ms and the programming time stays
                                    // real; before it, the 50 is overwritten.
                                    o.timing.erase_ms_per_sector = real_chip_erase_ms_per_sector;
                                    o.timing.program_us_per_byte = real_chip_program_us_per_byte;
                                })}},
        {"--drop-every",
         {true,
          count_option(
              [](Options& o, std::uint64_t n) {
                  // Clamped for the same reason as --busy-reads: 4294967296 would wrap to 0, the
                  // very value that the minimum of 1 keeps out.
                  o.reader.faults.drop_every
                      = static_cast<unsigned>(std::min<std::uint64_t>(n, UINT32_MAX));
              },
              1)}},
        {"--lose-id-mode",
         {true,
          [](Options& o, const std::string& v, std::string& why) {
              why = "expects CHIP or CHIP:COUNT, CHIP 0 or 1";
              const auto colon = v.find(':');
              const std::string chip = v.substr(0, colon);
              if (chip != "0" && chip != "1")
                  return false;
              // Stays 0 when no count is given, which stands for every such command file. A
              // written count of 0 is therefore refused, as it would mean the opposite of what it
              // says.
              std::uint64_t count = 0;
              if (colon != std::string::npos
                  && (!parse_unsigned(v.substr(colon + 1), count) || count == 0))
                  return false;
              o.reader.faults.lose_id_mode_chip = chip == "0" ? 0 : 1;
              o.reader.faults.lose_id_mode_count = count;
              return true;
          }}},
        {"--short-read-after",
         {true,
          count_option([](Options& o, std::uint64_t n) { o.reader.faults.short_read_after = n; },
                       0)}},
        {"--status-unreadable",
         {false, flag_option([](Options& o) { o.reader.faults.status_unreadable = true; })}},
        {"--reply-unreadable",
         {false, flag_option([](Options& o) { o.reader.faults.reply_unreadable = true; })}},
        {"--key-unreadable",
         {false, flag_option([](Options& o) { o.reader.faults.key_unreadable = true; })}},
        {"--unplug-after",
         {true,
          count_option([](Options& o, std::uint64_t n) { o.reader.faults.unplug_after = n; }, 0)}},
        {"--hang-after",
         {true,
          count_option([](Options& o, std::uint64_t n) { o.reader.faults.hang_after = n; }, 0)}},
        {"--corrupt-writes",
         {false, flag_option([](Options& o) { o.reader.faults.corrupt_writes = true; })}},
        {"--throttle", {false, flag_option([](Options& o) { o.throttle = true; })}},
        {"--allow-other", {false, flag_option([](Options& o) { o.allow_other = true; })}},
        {"--debug", {false, flag_option([](Options& o) { o.debug = true; })}},
        {"--help", {false, flag_option([](Options& o) { o.help = true; })}},
        {"-h", {false, flag_option([](Options& o) { o.help = true; })}},
    };
    return table;
}

// Applies the rules that need more than one option, whatever their order on the line. The first
// rule broken gives the message. The options are not const because the last step fills in the
// protected blocks.
bool check_combination(Options& o, const std::vector<std::string>& given, std::string& error)
{
    // Needed for options whose field alone does not tell whether they were given: the type byte
    // has a default, so a --type equal to it would go unnoticed.
    auto was_given = [&](const char* name) {
        for (const std::string& g : given)
            if (g == name)
                return true;
        return false;
    };
    if (o.mountpoint.empty()) {
        error = "missing MOUNTPOINT";
        return false;
    }
    if (o.cart == CartModel::Rom && o.rom_file.empty()) {
        error = "--cart rom needs --rom FILE";
        return false;
    }
    if (o.cart == CartModel::None && !o.rom_file.empty()) {
        error = "--rom does not apply to --cart none";
        return false;
    }
    // A flash cartridge makes its id from fixed maker and device bytes and --type, so an --id
    // would be ignored without a word.
    if (o.cart != CartModel::Rom && o.cart != CartModel::Official && was_given("--id")) {
        error = "--id applies to --cart rom or official only";
        return false;
    }
    if (o.cart == CartModel::None && o.stuck_chip) {
        error = "--stuck-chip does not apply to --cart none";
        return false;
    }
    if (o.cart != CartModel::Flash && was_given("--type")) {
        error = "--type applies to --cart flash only";
        return false;
    }
    // The device byte sets the chip's size, so an official cartridge cannot be built without it.
    // For a ROM the id stays optional.
    if (o.cart == CartModel::Official && !o.chip0_id) {
        error = "--cart official needs --id";
        return false;
    }
    if (o.cart != CartModel::Official && o.cart != CartModel::Flash && was_given("--protect")) {
        error = "--protect applies to --cart flash or official only";
        return false;
    }
    // Left until the rules above hold, since it reads the chip ids and the model they have
    // checked.
    return expand_protected_blocks(o, error);
}

}  // namespace

// Expects a fresh Options and the arguments without the program's name. After false, `error` is
// set and the options may be half filled, so they should not be used.
bool parse_options(const std::vector<std::string>& args, Options& options, std::string& error)
{
    std::vector<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as the mountpoint, not as options. An empty one
        // is then reported as missing, unless a later argument supplies the path.
        if (arg.empty() || arg[0] != '-' || arg == "-") {
            if (!options.mountpoint.empty()) {
                error = "unexpected argument '" + arg + "'";
                return false;
            }
            options.mountpoint = arg;
            continue;
        }
        // Only the first "=" separates name and value, so --label=a=b sets the label to "a=b".
        const auto eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const auto it = option_table().find(name);
        if (it == option_table().end()) {
            error = "unknown option '" + name + "'";
            return false;
        }
        std::string value;
        if (it->second.takes_value) {
            if (eq != std::string::npos) {
                // May be empty: --label= asks for no label, and the setter decides whether an
                // empty value is allowed.
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                // Takes the next argument whatever it looks like, so "--label --debug" sets the
                // label to "--debug" and does not turn on debugging.
                value = args[++i];
            } else {
                error = name + " needs a value";
                return false;
            }
        } else if (eq != std::string::npos) {
            // Refused so that --throttle=0 does not quietly turn throttling on.
            error = name + " takes no value";
            return false;
        }
        std::string why;
        if (!it->second.set(options, value, why)) {
            // Joins the name, the setter's reason and the value: "--stuck-chip expects 0 or 1, got
            // '2'".
            error = name + " " + why + ", got '" + value + "'";
            return false;
        }
        // Recorded only after the setter has succeeded, under the name without its value, which is
        // what was_given compares.
        given.push_back(name);
        // Help ends the parse at once and skips the combination rules, so it works without a
        // mountpoint. A mistake earlier on the line is still reported first.
        if (options.help)
            return true;
    }
    return check_combination(options, given, error);
}

// The text is a string literal, so the caller must not free it. The defaults and limits it names
// are typed in by hand and have to be kept in step with the setters and with the defaults in
// Options.
const char* usage_text()
{
    return "Usage: ngp-reader-emu MOUNTPOINT [options]\n"
           "Mounts an emulated cartridge reader at MOUNTPOINT and serves its files CMD.CMD,\n"
           "V-DRIVER.DMP and DUMP.ROM until unmounted (fusermount3 -u), interrupted or\n"
           "terminated. Runs in the foreground. SIGUSR1 saves the cartridge (see --save).\n"
           "\n"
           "Cartridge:\n"
           "  --cart flash|official|rom|none\n"
           "                          cartridge model (default flash)\n"
           "  --rom FILE              game cartridge image (rom, required there), or the flash\n"
           "                          chips' initial contents (flash, official; default all FF)\n"
           "  --type BYTE             flash type byte shown at offset 3 in ID mode, hex (default "
           "85)\n"
           "  --id MM:DD[:TT][,MM:DD[:TT]]\n"
           "                          rom, official: maker, device (and type) bytes that chip 0\n"
           "                          (and chip 1) show in ID mode; without it the rom ignores\n"
           "                          ID mode. official: required, chip 1 only when given; the\n"
           "                          device byte sets the chip's size (AB 4, 2C 8, else 16 Mbit)\n"
           "  --protect A[-B],...     flash, official: the protected blocks, by the hex\n"
           "                          cartridge address of their start (A-B: every block from\n"
           "                          A to B); erase and program leave them as they are, and\n"
           "                          ID mode shows 01 at their start + 2\n"
           "  --stuck-chip N          chip N (0 or 1) ignores resets: once in ID mode it stays\n"
           "                          there\n"
           "  --save FILE             write the 4 MiB cartridge contents there on exit and on "
           "SIGUSR1\n"
           "\n"
           "Reader:\n"
           "  --firmware TEXT         firmware string at V-DRIVER.DMP offset 0x8000\n"
           "                          (default \"NGP EMULATOR 1.0\")\n"
           "  --label TEXT            volume label, served as the root file .windows-label\n"
           "                          (default NGP; empty: no label file)\n"
           "  --key HEX16             fixed key for key requests (default: a fresh random key)\n"
           "  --log FILE              event log, one line per command file, block, erase, read\n"
           "  --throttle              run at the speed of a USB full-speed reader\n"
           "  --allow-other           let other users use the mount, as a real drive lets\n"
           "                          them (needs root, or user_allow_other in fuse.conf)\n"
           "  --debug                 print FUSE traffic\n"
           "\n"
           "Flash timing and faults:\n"
           "  --busy-reads N          status reads an erase stays busy (default 3)\n"
           "  --busy-ms MS            least time an erase stays busy (default 0)\n"
           "  --erase-ms-per-sector MS\n"
           "                          an erase stays busy MS for each sector it clears, at\n"
           "                          least (default 0); the chips of a pair erase at once\n"
           "  --program-us-per-byte US\n"
           "                          programming takes US a byte: a command file of write data\n"
           "                          is carried out only when its bytes are programmed\n"
           "                          (default 0)\n"
           "  --real-chip-timing      a real chip's timing: --erase-ms-per-sector 700\n"
           "                          --program-us-per-byte 9\n"
           "  --never-ready           erases never finish\n"
           "  --drop-every N          ignore every Nth command file\n"
           "  --lose-id-mode C[:N]    ignore the command files that put chip C (0 or 1) into ID\n"
           "                          mode: every one, or the first N\n"
           "  --short-read-after N    DUMP.ROM reads come back short once N bytes were read\n"
           "  --status-unreadable     every read of V-DRIVER.DMP fails\n"
           "  --reply-unreadable      reads of the V-DRIVER.DMP reply area fail (firmware "
           "readable)\n"
           "  --key-unreadable        as --reply-unreadable, but only while the reply is a key\n"
           "                          (after a key request, until the next read byte)\n"
           "  --unplug-after N        the reader is gone after N command files\n"
           "  --hang-after N          after N command files the reader stops answering: a read\n"
           "                          of its files blocks for 3 s, then the reader is gone\n"
           "  --corrupt-writes        each write-data block lands with bit 0 of its first byte "
           "flipped\n"
           "  -h, --help              this text\n";
}

}  // namespace harvell::emulator
