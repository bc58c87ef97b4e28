// Writes the invented sample files into a folder, creating it (and any
// missing parent) first:
//   make_samples <folder>
//   make_samples --help
// Like the programs, it checks its arguments before it touches a file: a
// missing or extra argument, an empty name or an unknown option is a usage
// error with status 2.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "tools/samples.h"

namespace {

constexpr std::string_view help =
    "usage: make_samples <folder>\n"
    "       make_samples --help\n"
    "\n"
    "Writes the invented sample files morvaine.sv (a save file) and mv.dat (a\n"
    "compiled database) into the folder, creating it and any missing parent\n"
    "first; files of those names there are replaced. A folder whose name starts\n"
    "with '-' is given as ./-name.\n"
    "\n"
    "Exit status:\n"
    "  0  both files were written\n"
    "  1  the folder cannot be created or a file cannot be written\n"
    "  2  a usage error; no file is touched\n"
    "\n"
    "  --help  show this text\n";

bool writeFile(const std::filesystem::path& path, const samples::Bytes& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

int usageError(const std::string& what) {
  std::fprintf(stderr, "make_samples: %s (try 'make_samples --help')\n", what.c_str());
  return 2;
}

int showHelp() {
  errno = 0;
  if (std::fwrite(help.data(), 1, help.size(), stdout) == help.size() && std::fflush(stdout) == 0) {
    return 0;
  }
  std::fprintf(stderr, "make_samples: cannot write the help text: %s\n",
               errno != 0 ? std::strerror(errno) : "write failed");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // An option is any argument that starts with '-': only --help is one, and
  // it stands alone.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with('-') && arg != "--help") {
      return usageError("unknown option '" + std::string(arg) + "'");
    }
  }
  if (argc >= 2 && std::string_view(argv[1]) == "--help") {
    if (argc == 2) return showHelp();
    return usageError("unexpected argument '" + std::string(argv[2]) + "' after --help");
  }
  if (argc == 1) return usageError("no folder given");
  if (argc > 2) {
    return usageError("unexpected argument '" + std::string(argv[2]) + "'; it takes one folder");
  }
  if (*argv[1] == '\0') return usageError("the folder name is empty");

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
