// The Dump job: copies the cartridge in the reader into a file.
#pragma once

#include "jobs/job.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace harvell {

class CartridgeSession;
struct CartridgeFacts;
struct CleanDump;
struct CartridgeProbe;

struct DumpOptions {
    // Also write the dump report (jobs/text/dump_report.h) as the target's name with ".txt".
    bool report = false;
    // Write the image with its save blocks taken as erased, and the saves apart as the target's
    // name with the suffix ".ngf": a played cartridge's dump as the databases list it.
    bool clean = false;
};

class DumpJob : public Job {
    Q_OBJECT
public:
    // `target`: the file to write; it is replaced only by a complete image.
    DumpJob(Session& session, QString target, DumpOptions options = {});

    static constexpr std::uint32_t block_size = 4096;

    // Where the report and the clean dump's saves go for a dump into `target`.
    static QString report_file(const QString& target);
    static QString saves_file(const QString& target);

protected:
    JobResult run() override;

private:
    bool target_refused(const QString& problem);
    // The size, and whether it is the whole address space for want of a better one.
    std::uint32_t dump_size(const CartridgeProbe& probe, const CartridgeFacts& facts,
                            bool& unknown);
    std::uint32_t mirrored_size(std::uint32_t size);
    enum class ReadResult { complete, failed, stopped };
    ReadResult read_image(CartridgeSession& cart, std::uint32_t size);
    bool chips_read_as_probed(CartridgeSession& cart, std::uint32_t size);
    // Writes the clean dump's saves (DumpOptions::clean) and says where; false when it could not.
    bool save_clean_saves(const CleanDump& clean);
    // Writes the report (DumpOptions::report) and says where; false when it could not.
    bool save_report(const QString& report);
    static QString reread_line(const CartridgeProbe& probe);
    // Says `line` and keeps it for the report.
    void say(const QString& line);

    QString target_;
    DumpOptions options_;
    std::vector<std::uint8_t> image_;
    QStringList notes_;  // how the size and the file came to be, for the report
};

}  // namespace harvell
