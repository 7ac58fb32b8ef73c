#include "app/gui.h"

#include "app/console.h"
#include "jobs/info_report.h"
#include "jobs/session.h"

namespace harvell {

namespace {

// The report goes straight into the console, paragraph by paragraph.
class ConsoleSink : public InfoSink {
public:
    explicit ConsoleSink(Console& console)
        : console_(console)
    {
    }
    void line(const QString& text) override { console_.print_text(text); }
    void separator() override { console_.print_separator(); }

private:
    Console& console_;
};

}  // namespace

// The Info command runs here, in the window's thread, from start to end.
void Gui::status()
{
    ConsoleSink sink(*console);
    run_info(Session::program(), sink);
}

}  // namespace harvell
