#include "flash_thread.h"

namespace harvell {

void FlashThread::run()
{
    cancel_flag = 0;
    emit error(0);  // the job itself is not built yet
}

}  // namespace harvell
