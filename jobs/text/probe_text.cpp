/*
 * Words the outcome of a cartridge probe, and the notices a job gives about a chip still erasing.
 * The failure sentence is chosen by the outcome; those that concern one chip name its number and
 * its base address, and those about retries give the bound that was used up.
 */
#include "jobs/text/probe_text.h"

#include "device/cartridge_probe.h"
#include "jobs/text/job_text.h"

#include <QCoreApplication>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct ProbeText {
    Q_DECLARE_TR_FUNCTIONS(ProbeText)
};

// The context the wait's notice has always had.
struct ChipWaitNotice {
    // Qt looks translations up by context name as well as by source text, so moving this text into
    // the other context or renaming this one would lose its existing translations.
    Q_DECLARE_TR_FUNCTIONS(ChipWaitNotice)
};

}  // namespace

QString probe_failure_line(const CartridgeProbe& probe)
{
    const int chip = probe.failed_chip;
    // Chip 1 starts at chip1_base; any other value of failed_chip gives address 0. It is worked
    // out before the switch, though the outcomes that concern no single chip do not use it.
    const QString at = hex_address(chip == 1 ? chip1_base : 0);
    switch (probe.outcome) {
    case ProbeOutcome::done: break;
    case ProbeOutcome::short_read:
        return ProbeText::tr("Can not read the cartridge: the reader's data came back short.");
    case ProbeOutcome::still_erasing:
        return ProbeText::tr(
                   "Flash chip %1 (at %2) is still erasing, as a stopped flash or restore "
                   "leaves it; try again when it is done.")
            .arg(chip)
            .arg(at);
    case ProbeOutcome::not_returned:
        return ProbeText::tr(
                   "Flash chip %1 (at %2) did not come back to read mode after %3 resets.")
            .arg(chip)
            .arg(at)
            .arg(reset_attempts);
    // No answer to the ID probe is not worded as a missing chip, because lost commands would look
    // the same.
    case ProbeOutcome::unanswered:
        return ProbeText::tr(
                   "Flash chip %1 (at %2) did not answer the ID probe after %3 tries: the "
                   "reader may be losing commands, and what the cartridge is is not "
                   "known.")
            .arg(chip)
            .arg(at)
            .arg(id_attempts);
    case ProbeOutcome::not_sent:
        return ProbeText::tr("Can not send the reader a command: its drive takes no file (is it "
                             "mounted read-only?). What the cartridge is is not known.");
    case ProbeOutcome::reader_gone:
        return ProbeText::tr("The reader stopped answering while flash chip %1 (at %2) was waited "
                             "for.")
            .arg(chip)
            .arg(at);
    case ProbeOutcome::stopped:
        return ProbeText::tr("Stopped while flash chip %1 (at %2) was still erasing.")
            .arg(chip)
            .arg(at);
    }
    // Only done gets here, so callers can take an empty string as success.
    return QString();
}

QString waited_for_erase_line()
{
    return ProbeText::tr("A flash chip was still erasing when the job began (an earlier job was "
                         "stopped during an erase); it was waited for and reset.");
}

QString waiting_for_chip_line()
{
    return ChipWaitNotice::tr("Waiting for the chip to finish erasing...");
}

}  // namespace harvell
