#include "jobs/session.h"

namespace harvell {

namespace {
constexpr const char* reader_prefix = "NGP";
}

Session::Session(Platform& platform)
    : link_(platform),
      flash_(link_)
{
}

bool Session::find_reader()
{
    if (device_dir_.empty())
        return link_.find_device(reader_prefix);
    return link_.use_device_at(device_dir_, reader_prefix);
}

}  // namespace harvell
