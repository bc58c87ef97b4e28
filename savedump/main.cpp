#include "savedump/savedump.h"
#include "recio/program.h"

namespace {

constexpr recio::ProgramInfo info{
    "savedump",
    "1.0.0",
    "usage: savedump\n",
};

}  // namespace

int main(int argc, char** argv) { return recio::runProgram(argc, argv, info, savedump::run); }
