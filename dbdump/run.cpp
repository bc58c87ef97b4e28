#include "dbdump/dbdump.h"

namespace dbdump {

void run() {}

}  // namespace dbdump
