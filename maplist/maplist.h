// The run of `maplist`, callable from its main and from tests and fuzz targets.
#pragma once

namespace maplist {

// One whole run: reads its file, lists it on the console, ends the run.
void run();

}  // namespace maplist
