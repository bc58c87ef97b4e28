#include "dbdump/dbdump.h"
#include "recio/program.h"

namespace {

constexpr recio::ProgramInfo info{
    "dbdump",
    "1.0.0",
    "usage: dbdump\n",
};

}  // namespace

int main(int argc, char** argv) { return recio::runProgram(argc, argv, info, dbdump::run); }
