// The Dump job: copies the cartridge in the reader into the file `file_name`.
#pragma once

#include "jobs/job_thread.h"

#include <cstdint>

namespace harvell {

class ReaderLink;
class Session;

class DumpThread : public JobThread {
    Q_OBJECT
public:
    using JobThread::JobThread;

    static constexpr std::uint32_t block_size = 4096;

protected:
    void run() override;

private:
    bool dump(Session& session);
    std::uint32_t dump_size(ReaderLink& link, std::uint8_t* head);
    enum class ReadResult { complete, failed, stopped };
    ReadResult read_image(ReaderLink& link, std::uint8_t* image, std::uint32_t size);
    bool save_image(const std::uint8_t* image, std::uint32_t size);
    void report_known_dump(const std::uint8_t* image, std::uint32_t size);
};

}  // namespace harvell
