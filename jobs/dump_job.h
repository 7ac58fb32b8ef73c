// The Dump job: copies the cartridge in the reader into a file.
#pragma once

#include "jobs/job.h"

#include <cstdint>
#include <vector>

namespace harvell {

class CartridgeSession;
struct CartridgeFacts;
struct CartridgeProbe;

class DumpJob : public Job {
    Q_OBJECT
public:
    // `target`: the file to write; it is replaced only by a complete image.
    DumpJob(Session& session, QString target);

    static constexpr std::uint32_t block_size = 4096;

protected:
    JobResult run() override;

private:
    bool target_refused(const QString& problem);
    std::uint32_t dump_size(const CartridgeProbe& probe, const CartridgeFacts& facts);
    enum class ReadResult { complete, failed, stopped };
    ReadResult read_image(CartridgeSession& cart, std::uint32_t size);
    bool chips_read_as_probed(CartridgeSession& cart, std::uint32_t size);
    void report_known_dump(std::uint32_t size);

    QString target_;
    std::vector<std::uint8_t> image_;
};

}  // namespace harvell
