#include "savedump/savedump.h"

namespace savedump {

void run() {}

}  // namespace savedump
