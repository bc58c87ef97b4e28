#include "maplist/maplist.h"
#include "recio/program.h"

namespace {

constexpr recio::ProgramInfo info{
    "maplist",
    "1.0.0",
    "usage: maplist\n",
};

}  // namespace

int main(int argc, char** argv) { return recio::runProgram(argc, argv, info, maplist::run); }
