#include "jobs/session.h"

namespace harvell {

namespace {
constexpr const char* reader_prefix = "NGP";
}

Session::Session(Platform& platform)
    : link_(platform),
      flash_(link_),
      image_(image_buffer_size, 0),
      reply_(reply_buffer_size, 0),
      plain_header_(plain_header_size, 0)
{
}

Session& Session::program()
{
    static Session session;
    return session;
}

Discovery Session::find_reader()
{
    Discovery discovery = device_dir_.empty() ? link_.find_device(reader_prefix, listed_drives_)
                                              : link_.use_device_at(device_dir_, reader_prefix);
    if (discovery_observer_)
        discovery_observer_(discovery);
    return discovery;
}

}  // namespace harvell
