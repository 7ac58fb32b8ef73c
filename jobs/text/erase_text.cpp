/*
 * Turns the way an erase ended into one translated sentence that carries the erase's address in
 * hex, or into an empty string when the chip came back ready.
 */
#include "jobs/text/erase_text.h"

#include "jobs/text/job_text.h"

#include <QCoreApplication>

namespace harvell {

namespace {

// This file's texts, in a translation context of their own.
struct EraseText {
    Q_DECLARE_TR_FUNCTIONS(EraseText)
};

}  // namespace

QString erase_failure_line(EraseOutcome outcome, std::uint32_t address, std::uint64_t timeout_ms)
{
    const QString at = hex_address(address);
    switch (outcome) {
    case EraseOutcome::ready: break;
    case EraseOutcome::busy_at_bound:
        // The bound is rounded up to whole seconds, so 1500 ms reads as 2 and 1 ms as 1, not 0.
        // tr() fills %n with that count and picks the plural form; arg() then fills %1.
        return EraseText::tr("The erase at %1 failed: the flash chip did not become ready within "
                             "%n seconds, and was reset.",
                             nullptr, int((timeout_ms + 999) / 1000))
            .arg(at);
    case EraseOutcome::stopped:
        return EraseText::tr("Stopped during the erase at %1, which may be left partly done.")
            .arg(at);
    case EraseOutcome::reader_gone:
    case EraseOutcome::not_sent:
        return EraseText::tr("The erase at %1 failed: the reader stopped answering.").arg(at);
    }
    return QString();
}

}  // namespace harvell
