// Platforms for tests: FakePlatform plays drives and files in memory and records what the
// device layer does with them; CountingPlatform passes through to a real one and counts.
// Also the decoding of the command files they record.
#pragma once

#include "device/platform.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace harvell::test {

using Bytes = std::vector<std::uint8_t>;

class FakePlatform : public Platform {
public:
    std::vector<Drive> drive_list;
    std::map<std::string, Bytes> files;
    std::vector<std::string> read_files;                // path of every open_unbuffered
    std::vector<std::uint32_t> read_offsets;            // and the offset it opened at
    std::vector<std::pair<std::string, Bytes>> writes;  // every write_whole_file that succeeded
    bool refuse_writes = false;
    std::string open_error;  // what last_error_text says after a failed open (after a read: "")
    unsigned sleeps = 0;
    std::uint64_t clock_ms = 0;  // advanced only by sleep_ms
    // Called after every write of a command file, to play the reader's answer.
    std::function<void(FakePlatform&, const Bytes&)> on_command;

    std::vector<Drive> drives() override { return drive_list; }

    std::unique_ptr<RawReader> open_unbuffered(const std::string& path,
                                               std::uint32_t offset) override
    {
        read_files.push_back(path);
        read_offsets.push_back(offset);
        const auto file = files.find(path);
        last_error_ = file == files.end() ? open_error : std::string();
        if (file == files.end())
            return nullptr;
        return std::make_unique<Reader>(file->second, offset);
    }
    std::string last_error_text() const override { return last_error_; }

    bool write_whole_file(const std::string& path, const std::uint8_t* data,
                          std::size_t length) override
    {
        if (refuse_writes)
            return false;
        Bytes bytes(data, data + length);
        files[path] = bytes;
        writes.emplace_back(path, bytes);
        if (on_command && path.size() >= 7 && path.compare(path.size() - 7, 7, "CMD.CMD") == 0)
            on_command(*this, bytes);
        return true;
    }

    // A lock per file among this platform's callers, as the OS keeps one among processes.
    LockAttempt lock_file(const std::string& path) override
    {
        LockAttempt attempt;
        if (files.count(path) == 0)
            attempt.error = "No such file or directory";
        else if (locked_->count(path) != 0)
            attempt.in_use = true;
        else
            attempt.lock = std::make_unique<Lock>(locked_, path);
        return attempt;
    }

    std::string join(const std::string& root, const std::string& name) const override
    {
        return root + "/" + name;
    }

    void sleep_ms(unsigned milliseconds) override
    {
        ++sleeps;
        clock_ms += milliseconds;
    }
    std::uint64_t now_ms() override { return clock_ms; }

    // Command files written, in order.
    std::vector<Bytes> command_files() const
    {
        std::vector<Bytes> out;
        for (const auto& write : writes)
            if (write.first.size() >= 7
                && write.first.compare(write.first.size() - 7, 7, "CMD.CMD") == 0)
                out.push_back(write.second);
        return out;
    }

private:
    using LockedFiles = std::shared_ptr<std::set<std::string>>;
    class Lock : public FileLock {
    public:
        Lock(LockedFiles locked, std::string path)
            : locked_(std::move(locked)),
              path_(std::move(path))
        {
            locked_->insert(path_);
        }
        ~Lock() override { locked_->erase(path_); }

    private:
        LockedFiles locked_;
        std::string path_;
    };

    class Reader : public RawReader {
    public:
        Reader(Bytes content, std::uint32_t offset)
            : content_(std::move(content)),
              at_(offset)
        {
        }
        std::size_t read_piece(std::uint8_t* piece) override
        {
            if (at_ >= content_.size())
                return 0;
            const std::size_t got = std::min(piece_size, content_.size() - at_);
            std::memcpy(piece, content_.data() + at_, got);
            at_ += got;
            return got;
        }

    private:
        Bytes content_;
        std::size_t at_;
    };

    std::string last_error_;
    LockedFiles locked_ = std::make_shared<std::set<std::string>>();
};

class CountingPlatform : public Platform {
public:
    explicit CountingPlatform(Platform& inner)
        : inner_(inner)
    {
    }

    unsigned opens = 0;
    unsigned pieces = 0;
    unsigned sleeps = 0;
    // Stepped time: sleep_ms advances `clock_ms` at once and now_ms reads it, so that a wait's
    // bound is a number of pauses, not a time.
    bool stepped_clock = false;
    std::uint64_t clock_ms = 0;

    std::vector<Drive> drives() override { return inner_.drives(); }
    std::unique_ptr<RawReader> open_unbuffered(const std::string& path,
                                               std::uint32_t offset) override
    {
        ++opens;
        std::unique_ptr<RawReader> reader = inner_.open_unbuffered(path, offset);
        if (!reader)
            return nullptr;
        return std::make_unique<Reader>(std::move(reader), pieces);
    }
    std::string last_error_text() const override { return inner_.last_error_text(); }
    bool write_whole_file(const std::string& path, const std::uint8_t* data,
                          std::size_t length) override
    {
        return inner_.write_whole_file(path, data, length);
    }
    LockAttempt lock_file(const std::string& path) override { return inner_.lock_file(path); }
    std::string join(const std::string& root, const std::string& name) const override
    {
        return inner_.join(root, name);
    }
    void sleep_ms(unsigned milliseconds) override
    {
        ++sleeps;
        if (stepped_clock)
            clock_ms += milliseconds;
        else
            inner_.sleep_ms(milliseconds);
    }
    std::uint64_t now_ms() override { return stepped_clock ? clock_ms : inner_.now_ms(); }

private:
    class Reader : public RawReader {
    public:
        Reader(std::unique_ptr<RawReader> inner, unsigned& pieces)
            : inner_(std::move(inner)),
              pieces_(pieces)
        {
        }
        std::size_t read_piece(std::uint8_t* piece) override
        {
            ++pieces_;
            return inner_->read_piece(piece);
        }

    private:
        std::unique_ptr<RawReader> inner_;
        unsigned& pieces_;
    };

    Platform& inner_;
};

// One command block as the reader would decode it.
struct Block {
    std::uint16_t code;
    std::uint32_t address;
    std::uint8_t value;
    bool operator==(const Block& o) const
    {
        return code == o.code && address == o.address && value == o.value;
    }
};

inline std::vector<Block> decode(const Bytes& file)
{
    std::vector<Block> blocks;
    for (std::size_t at = 0; at + 512 <= file.size(); at += 512) {
        const std::uint8_t* b = file.data() + at;
        blocks.push_back(Block{static_cast<std::uint16_t>(b[1] | b[2] << 8),
                               static_cast<std::uint32_t>(b[3] | b[4] << 8 | b[5] << 16), b[6]});
    }
    return blocks;
}

// A status file whose firmware string at 0x8000 is `firmware`, `length` bytes long.
inline Bytes status_file_with_firmware(const std::string& firmware,
                                       std::size_t length = 0x8000 + 1024)
{
    Bytes bytes(length, 0);
    for (std::size_t i = 0; i < firmware.size() && 0x8000 + i < length; ++i)
        bytes[0x8000 + i] = static_cast<std::uint8_t>(firmware[i]);
    return bytes;
}

}  // namespace harvell::test
