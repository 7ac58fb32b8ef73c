#include "jobs/check_flag.h"

namespace harvell {

int check_flag = 0;

}  // namespace harvell
