// The Flash job: writes the ROM file `file_name` onto a rewritable flash cartridge and, when
// the check flag is set, reads the cartridge back and compares.
#pragma once

#include "jobs/job_thread.h"

#include <cstdint>

namespace harvell {

class ReaderLink;
class Session;

class FlashThread : public JobThread {
    Q_OBJECT
public:
    using JobThread::JobThread;

    static constexpr std::uint32_t max_image_size = 0x400000;  // the whole cartridge
    static constexpr std::uint32_t write_chunk = 0x10000;
    static constexpr std::uint32_t check_chunk = 0x20000;

protected:
    void run() override;

private:
    bool flash(Session& session);
    bool probe_flash_cart(Session& session);
    std::uint32_t load_image(std::uint8_t* image);
    void report_image(std::uint32_t size);
    bool erase(Session& session, std::uint32_t size);
    bool encipher_image(Session& session);
    bool write_image(Session& session, std::uint32_t size);
    bool check_image(Session& session, std::uint32_t size);
    bool stop_requested(std::uint32_t size);
    void report_time(const QString& text, qint64 elapsed_ms);
};

}  // namespace harvell
