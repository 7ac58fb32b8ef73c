// The Info command: what is plugged in (the reader, a flash cartridge and its type, the game).
// It writes its report line by line into a sink, so the window's console and the command-line
// tool show the same report.
#pragma once

#include <QString>

namespace harvell {

class Session;

class InfoSink {
public:
    virtual ~InfoSink() = default;
    virtual void line(const QString& text) = 0;  // one paragraph; may be rich text
    virtual void separator() = 0;                // the rule that closes a complete report
};

enum class InfoOutcome {
    no_reader,     // "Can not found device." was the only line
    no_cartridge,  // the flash ID read came back short; the report ends without a rule
    reported,      // the whole report, closed by the rule
};

// Runs the command synchronously in the calling thread.
InfoOutcome run_info(Session& session, InfoSink& sink);

}  // namespace harvell
