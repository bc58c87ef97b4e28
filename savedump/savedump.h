// The run of `savedump`, callable from its main and from tests and fuzz targets.
#pragma once

namespace savedump {

// One whole run: reads its file, lists it on the console, ends the run.
void run();

}  // namespace savedump
