#include "maplist/maplist.h"

namespace maplist {

void run() {}

}  // namespace maplist
