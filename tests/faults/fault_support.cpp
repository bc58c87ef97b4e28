#include "tests/faults/fault_support.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "recio/unformatted_writer.h"

namespace faults {

namespace fs = std::filesystem;

namespace {

std::string text(const recio::UnformattedFile& f) {
  return std::string(f.bytes().begin(), f.bytes().end());
}

// A small text database: two locations with descriptions, three travel rows
// and four words.
std::string mapInput() {
  return "FAULT TEST MAP\r\n"
         "   1\r\n"
         "   1A grey beach under low cliffs.\r\n"
         "   1The tide is out.\r\n"
         "   2A cave mouth.\r\n"
         "  -1\r\n"
         "   2\r\n"
         "   2Cave mouth.\r\n"
         "  -1\r\n"
         "   3\r\n"
         "   1      2      3      4\r\n"
         "   2      1      5\r\n"
         "   2     -7      6\r\n"
         "  -1\r\n"
         "   4\r\n"
         "   3IN\r\n"
         "   4CAVE\r\n"
         "   5OUT\r\n"
         "   6BACK\r\n"
         "1000END\r\n";
}

// A save record of values that differ from field to field.
std::string saveInput() {
  recio::Payload p;
  for (int i = 0; i < 1363; ++i) p.i16(static_cast<std::int16_t>(i * 37 - 9000));
  return text(recio::UnformattedFile().header().record(p).end());
}

// A compiled database whose chain visits positions 1, 3 and 30 and ends there.
std::string databaseInput() {
  recio::Payload r1, r2, r3, r4;
  r1.zeros(58);
  for (int i = 0; i < 50; ++i) r2.i16(static_cast<std::int16_t>(i + 1));
  for (int i = 0; i < 148; ++i) r3.i16(static_cast<std::int16_t>(-i));
  r4.i32(7).zeros(1584 - 4);
  for (int i = 0; i < 745; ++i) r4.i32(i * 11 - 400);
  r4.zeros(7652 - 4564);
  for (int i = 0; i < 295; ++i) r4.text("WORD");
  for (int i = 1; i <= 21150; ++i) {
    std::int16_t v = i == 1 ? 3 : i == 3 ? 30 : i == 30 ? -1 : 0x4241;
    r4.i16(v);
  }
  return text(recio::UnformattedFile().header().record(r1).record(r2).record(r3).record(r4).end());
}

}  // namespace

const std::vector<Program>& programs() {
  static const std::vector<Program> all = {
      {"maplist", MAPLIST_BIN, "morvdat.asc", mapInput()},
      {"savedump", SAVEDUMP_BIN, "morvaine.sv", saveInput()},
      {"dbdump", DBDUMP_BIN, "mv.dat", databaseInput()},
  };
  return all;
}

const Program& program(std::string_view name) {
  for (const Program& p : programs()) {
    if (p.name == name) return p;
  }
  throw std::invalid_argument("no such program");
}

std::string reportSaying(std::string_view statement, std::string_view file, recio::Failure failure,
                         std::string_view message) {
  std::string r = "\r\nrun-time error F";
  r += std::to_string(static_cast<int>(failure));
  r += ": ";
  r += statement;
  r += "(";
  r += file;
  r += ")\r\n- ";
  r += message;
  r += "\r\n";
  return r;
}

std::string report(std::string_view statement, std::string_view file, recio::Failure failure) {
  return reportSaying(statement, file, failure, recio::failureMessage(failure));
}

std::string endOfCreatedInput(const Program& p) {
  return "end of file (" + p.input + " did not exist; it was created " +
         (p.name == "maplist" ? "empty)" : "holding no records)");
}

std::map<std::string, std::string> contents(const TempDir& dir) {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    std::string name = e.path().filename().string();
    if (e.is_symlink()) {
      all[name] = "<other>";
    } else if (e.is_regular_file()) {
      // Read as the owner would: a test may have taken the read permission away.
      auto mode = fs::status(e.path()).permissions();
      fs::permissions(e.path(), fs::perms::owner_read, fs::perm_options::add);
      all[name] = dir.read(name).value_or("<unreadable>");
      fs::permissions(e.path(), mode);
    } else {
      all[name] = e.is_directory() ? "<folder>" : "<other>";
    }
  }
  return all;
}

RunResult normalRun(const Program& p) {
  TempDir dir;
  dir.write(p.input, p.bytes);
  return testing_support::runIn(p.binary, dir);
}

namespace {

// Sets an environment variable for the children started while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = std::make_unique<std::string>(old);
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::unique_ptr<std::string> old_;
};

// Runs the program with the library preloaded and the variable that tells
// the library what to do set to the value.
RunResult runWithPreload(const Program& p, const TempDir& dir, const char* library,
                         const char* variable, int value) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  ScopedEnv sanitizer("ASAN_OPTIONS",
                      std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
  // The build's own path may hold blanks or colons, which split the list.
  ScopedEnv preload("LD_PRELOAD", runnableByAnyone(library));
  ScopedEnv told(variable, std::to_string(value));
  return testing_support::runIn(p.binary, dir);
}

}  // namespace

RunResult runWithFileLimit(const Program& p, const TempDir& dir, int limit) {
  // A limit set before the program starts would stop the loader from opening
  // the shared libraries; a preloaded constructor sets it once they are in.
  return runWithPreload(p, dir, FD_LIMIT_PRELOAD, "MORV_FD_LIMIT", limit);
}

RunResult runWithSignalInWriteOut(const Program& p, const TempDir& dir, int signal) {
  return runWithPreload(p, dir, SIGNAL_PRELOAD, "MORV_RAISE", signal);
}

}  // namespace faults
