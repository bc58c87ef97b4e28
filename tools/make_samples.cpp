// Writes the invented sample files into a folder, creating it (and any
// missing parent) first:
//   make_samples <folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tools/samples.h"

namespace {

bool writeFile(const std::filesystem::path& path, const samples::Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_samples <folder>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_samples: cannot create %s: %s\n", argv[1], ec.message().c_str());
    return 1;
  }
  bool ok = writeFile(dir / "morvaine.sv", samples::sampleSave()) &&
            writeFile(dir / "mv.dat", samples::sampleDatabase());
  if (!ok) {
    std::fprintf(stderr, "make_samples: cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
