// What a dump or identify found of an image, as values for a front end to pass on to scripts:
// the hashes and each database's verdict.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace harvell {

struct ImageCheck;
struct ImageHashes;

struct VerdictSummary {
    QString database;           // "No-Intro", "MAME software list"
    QString version;            // empty when the database has none to show
    QString match;              // the name of the row the image matches; empty for none
    bool once_cleaned = false;  // it matches only with the save blocks taken as erased
    QString line;               // the verdict as the job's line says it
};

struct ImageSummary {
    std::uint32_t size = 0;
    QString crc32;  // upper-case hex, as the lines give it
    QString md5;    // lower-case hex; each empty when libgcrypt cannot compute it
    QString sha1;
    QString sha256;
    QList<VerdictSummary> verdicts;
};

// `clean`: the image with its save blocks taken as erased, where they hold data.
ImageSummary summarise_image(const ImageHashes& hashes, std::uint32_t size, const ImageCheck& check,
                             const ImageCheck* clean = nullptr);

}  // namespace harvell
