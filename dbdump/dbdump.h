// The run of `dbdump`, callable from its main and from tests and fuzz targets.
#pragma once

namespace dbdump {

// One whole run: reads its file, lists it on the console, ends the run.
void run();

}  // namespace dbdump
