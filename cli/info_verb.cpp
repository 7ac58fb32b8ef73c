/*
 * Prints the info report on the terminal: run_info writes to an InfoSink, and the sink here hands
 * each line to an Output.
 */
#include "cli/verbs.h"

#include "cli/output.h"
#include "jobs/info_report.h"
#include "jobs/session.h"

namespace harvell::cli {

namespace {

class OutputSink : public InfoSink {
public:
    explicit OutputSink(Output& out)
        : out_(out)
    {
    }
    void line(const QString& text) override { out_.line(text); }
    void separator() override {}  // the rule only closes the report in the window

private:
    // Not owned; the Output must outlive the sink.
    Output& out_;
};

}  // namespace

int info_verb(const Invocation&)
{
    Output out;
    OutputSink sink(out);
    return run_info(Session::program(), sink) == InfoOutcome::no_reader ? exit_failure
                                                                        : exit_success;
}

}  // namespace harvell::cli
