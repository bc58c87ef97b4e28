// Every fault at every call: each program runs in the test process over the
// file system in memory, once cleanly to count and log its system calls, then
// once for each call and each fault that call can really meet. A call that
// fails ends the run with status 1 and one report, on the unit that made the
// call, whose message names the error (a console whose reader has gone ends
// it quietly), unless the failure cannot change the outcome and the run is
// exactly the clean one. A call that is interrupted or moves fewer bytes than
// asked changes nothing: output, report, status and files are the clean
// run's. Whatever happens, the input keeps its bytes, "temp" holds its old
// bytes or one record of six characters (over the old ones when the cut
// after it failed), and no descriptor stays open.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dbdump/dbdump.h"
#include "maplist/maplist.h"
#include "recio/memory_system.h"
#include "recio/program.h"
#include "savedump/savedump.h"
#include "tests/dbdump/test_database.h"

namespace {

namespace mem = recio::memory;

std::string example(const char* name) {
  std::ifstream f(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A database whose text-store chain visits every word in order, so the walk
// converts 21150 link values through "temp".
std::string fullChainDatabase() {
  dbdump_test::TestDatabase db;
  for (int p = 1; p <= dbdump_test::storeWords; ++p) {
    int v = p == dbdump_test::storeWords ? -1 : (p % 2 == 0 ? -(p + 1) : p + 1);
    db.word(p) = static_cast<std::int16_t>(v);
  }
  return db.file();
}

struct Scenario {
  const char* title;
  void (*body)();
  std::map<std::string, std::string> files;  // the folder before the run
};

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
  std::map<std::string, std::string> files;  // plain files; others as "<kind>"
  int open = 0;
};

Outcome runOnce(const Scenario& sc, const std::vector<mem::Fault>& faults, bool keepLog) {
  mem::reset();
  for (const auto& [name, bytes] : sc.files) mem::putFile(name, bytes);
  for (const mem::Fault& f : faults) mem::addFault(f);
  mem::keepLog(keepLog);
  Outcome o;
  o.status = recio::run(recio::RunSetup{}, sc.body);
  mem::keepLog(false);
  o.out = mem::standardOutput();
  o.err = mem::standardError();
  for (const auto& [name, kind] : mem::entries()) {
    o.files[name] = kind == mem::Kind::Plain ? *mem::get(name) : "<not a plain file>";
  }
  o.open = mem::openDescriptors();
  return o;
}

// The errors each call can really give, as far as the layer tells them apart.
std::vector<int> errorsOf(const mem::CallRecord& c) {
  switch (c.call) {
    case mem::Call::Open:
      return {EACCES, EMFILE, ENOENT};
    case mem::Call::Read:
      return {EIO};
    case mem::Call::Write:
      if (c.fd == 1) return {ENOSPC, EIO, EFBIG, EPIPE};
      return {ENOSPC, EIO};
    case mem::Call::WriteAt:
      return {ENOSPC, EIO, EFBIG};
    case mem::Call::StatAt:
      return {EACCES, EIO};
    case mem::Call::Stat:
    case mem::Call::Seek:
    case mem::Call::Cut:
    case mem::Call::Close:
      return {EIO};
    case mem::Call::Control:
    case mem::Call::Duplicate:
      return {};
  }
  return {};
}

// The end of a report's message line that names the error.
std::string wordsOf(int error) {
  switch (error) {
    case EACCES:
      return "access denied";
    case EMFILE:
      return "too many open files";
    case ENOENT:
      return "path not found";
    case EIO:
      return "input/output error";
    case ENOSPC:
      return "disk full";
    case EFBIG:
      return "file too large";
  }
  return "?";
}

const char* errorName(int error) {
  switch (error) {
    case EACCES:
      return "EACCES";
    case EMFILE:
      return "EMFILE";
    case ENOENT:
      return "ENOENT";
    case EIO:
      return "EIO";
    case ENOSPC:
      return "ENOSPC";
    case EFBIG:
      return "EFBIG";
    case EPIPE:
      return "EPIPE";
    case EINTR:
      return "EINTR";
  }
  return "?";
}

struct Report {
  std::string number;  // "6422"
  std::string statement;
  std::string file;
  std::string message;
};

// The one report that ends standard error, its frame checked; nothing when
// the text is not exactly one report.
std::optional<Report> onlyReport(const std::string& err) {
  const std::string start = "\r\nrun-time error F";
  if (err.rfind(start, 0) != 0 || err.find(start, 1) != std::string::npos) return std::nullopt;
  std::size_t open = err.find('(');
  std::size_t close = err.find(")\r\n- ");
  if (open == std::string::npos || close == std::string::npos || err.size() < close + 7 ||
      err.substr(err.size() - 2) != "\r\n") {
    return std::nullopt;
  }
  Report r;
  r.number = err.substr(start.size(), 4);
  if (err.substr(start.size() + 4, 2) != ": ") return std::nullopt;
  r.statement = err.substr(start.size() + 6, open - start.size() - 6);
  r.file = err.substr(open + 1, close - open - 1);
  r.message = err.substr(close + 5, err.size() - close - 7);
  if (r.message.find("\r\n") != std::string::npos) return std::nullopt;
  return r;
}

bool isNumberRecord(const std::string& t) {
  if (t.size() != 8 || t.substr(6) != "\r\n") return false;
  std::size_t i = t.find_first_not_of(' ');
  if (i >= 6) return false;
  if (t[i] == '-') ++i;
  if (i >= 6) return false;
  for (; i < 6; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
  }
  return true;
}

std::string shown(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == '\r') {
      r += "\\r";
    } else if (c == '\n') {
      r += "\\n";
    } else {
      r += c;
    }
  }
  return r.size() > 200 ? r.substr(0, 200) + "..." : r;
}

std::string describe(const Outcome& o) {
  return "status " + std::to_string(o.status) + ", err \"" + shown(o.err) + "\"";
}

// What must hold of every run, whatever its fault: the input files keep their
// bytes, "temp" holds its old bytes or one number record (or, when it did not
// exist, nothing yet; after a failed cut, the record over the old bytes), no
// other file appears, no descriptor stays open. Returns what is wrong, or nothing.
std::string checkFiles(const Scenario& sc, const Outcome& o) {
  if (o.open != 0) return std::to_string(o.open) + " descriptors left open";
  for (const auto& [name, bytes] : o.files) {
    auto before = sc.files.find(name);
    if (name == "temp") {
      bool old = before != sc.files.end() && bytes == before->second;
      bool fresh = before == sc.files.end() && bytes.empty();
      // A failed cut after the write-out leaves the rest of the old bytes.
      bool uncut = o.status == 1 && before != sc.files.end() && bytes.size() > 8 &&
                   bytes.size() == before->second.size() && isNumberRecord(bytes.substr(0, 8)) &&
                   bytes.substr(8) == before->second.substr(8);
      if (!old && !fresh && !uncut && !isNumberRecord(bytes)) {
        return "temp holds \"" + shown(bytes) + "\" after " + describe(o);
      }
    } else if (before == sc.files.end()) {
      return name + " appeared";
    } else if (bytes != before->second) {
      return name + " changed";
    }
  }
  for (const auto& [name, bytes] : sc.files) {
    if (!o.files.contains(name)) return name + " disappeared";
  }
  return {};
}

bool sameRun(const Outcome& a, const Outcome& b) {
  return a.status == b.status && a.out == b.out && a.err == b.err && a.files == b.files;
}

// Whether a failing call ended the run as it must: a report on the call's
// unit whose number fits the call and whose message names the error.
std::string checkFailed(const mem::CallRecord& c, int error, const Outcome& clean,
                        const Outcome& o) {
  if (sameRun(o, clean)) return {};
  if (o.status != 1) return "status " + std::to_string(o.status);
  if (error == EPIPE) {
    // A console whose reader has gone ends the run without a word.
    if (!o.err.empty()) return "a report for a reader that has gone: " + shown(o.err);
    if (clean.out.rfind(o.out, 0) != 0) return "the output is not a part of the clean one";
    return {};
  }
  auto rep = onlyReport(o.err);
  if (!rep) return "not one report: " + describe(o);
  const std::string unit = c.fd == 1 ? "CON" : c.name;
  if (rep->file != unit) return "the report names " + rep->file + ", not " + unit;
  const std::string words = wordsOf(error);
  bool named = rep->message.size() >= words.size() &&
               rep->message.compare(rep->message.size() - words.size(), words.size(), words) == 0;
  // A denied open for reading and writing falls back to reading only, and
  // the first write-out says so; a file that vanished and is back when it is
  // created has appeared.
  bool fallback = (c.call == mem::Call::Open && error == EACCES && rep->number == "6421" &&
                   rep->message == "write refused: the file may only be read") ||
                  (c.call == mem::Call::Open && error == ENOENT && rep->number == "6415");
  if (!named && !fallback) return "the message does not name the error: " + describe(o);
  std::vector<std::string> numbers;
  switch (c.call) {
    case mem::Call::Open:
      numbers = {"6414", "6416", "6417", "6421", "6415"};
      break;
    case mem::Call::Read:
    case mem::Call::Seek:
      numbers = {"6500"};
      break;
    default:
      numbers = {"6422"};
  }
  if (std::find(numbers.begin(), numbers.end(), rep->number) == numbers.end()) {
    return "failure F" + rep->number + " for " + mem::callName(c.call);
  }
  return {};
}

struct Sweep {
  long calls = 0;
  long runs = 0;
  std::vector<std::string> findings;
};

Sweep sweep(const Scenario& sc) {
  Sweep s;
  Outcome clean = runOnce(sc, {}, true);
  const std::vector<mem::CallRecord> log = mem::log();
  s.calls = static_cast<long>(log.size());
  if (std::string f = checkFiles(sc, clean); !f.empty()) s.findings.push_back("clean run: " + f);
  auto note = [&](long n, const mem::CallRecord& c, const char* fault, const std::string& what) {
    if (what.empty()) return;
    std::ostringstream m;
    m << "call " << n << " (" << mem::callName(c.call) << " of " << c.name << ") " << fault << ": "
      << what;
    s.findings.push_back(m.str());
  };
  for (long n = 1; n <= s.calls; ++n) {
    const mem::CallRecord& c = log[static_cast<std::size_t>(n - 1)];
    std::vector<mem::Fault> whole = {{n, mem::FaultKind::Interrupt, 0}};
    if (c.call == mem::Call::Read || c.call == mem::Call::Write || c.call == mem::Call::WriteAt) {
      whole.push_back({n, mem::FaultKind::Short, 0});
    }
    for (const mem::Fault& f : whole) {
      Outcome o = runOnce(sc, {f}, false);
      ++s.runs;
      const char* what = f.kind == mem::FaultKind::Short ? "moves fewer bytes" : "is interrupted";
      note(n, c, what, checkFiles(sc, o));
      if (!sameRun(o, clean)) note(n, c, what, "the run differs: " + describe(o));
    }
    for (int e : errorsOf(c)) {
      Outcome o = runOnce(sc, {{n, mem::FaultKind::Fail, e}}, false);
      ++s.runs;
      std::string fault = std::string("fails with ") + errorName(e);
      note(n, c, fault.c_str(), checkFiles(sc, o));
      if (c.fd == 2) {
        // Standard error itself: the run goes on as it would have.
        if (o.status != clean.status || o.out != clean.out) {
          note(n, c, fault.c_str(), "the run differs: " + describe(o));
        }
        continue;
      }
      note(n, c, fault.c_str(), checkFailed(c, e, clean, o));
    }
  }
  return s;
}

void expectSweep(const Scenario& sc) {
  Sweep s = sweep(sc);
  std::string shownFindings;
  for (std::size_t i = 0; i < s.findings.size() && i < 30; ++i)
    shownFindings += s.findings[i] + "\n";
  EXPECT_TRUE(s.findings.empty()) << s.findings.size() << " findings in " << sc.title << ":\n"
                                  << shownFindings;
  ::testing::Test::RecordProperty("calls", static_cast<int>(s.calls));
  ::testing::Test::RecordProperty("runs", static_cast<int>(s.runs));
  std::printf("%s: %ld calls, %ld faulted runs, %zu findings\n", sc.title, s.calls, s.runs,
              s.findings.size());
}

TEST(FaultSweep, MaplistOnTheExample) {
  expectSweep({"maplist", [] { maplist::run(); }, {{"morvdat.asc", example("morvdat.asc")}}});
}

TEST(FaultSweep, SavedumpOnTheExample) {
  expectSweep({"savedump", [] { savedump::run(); }, {{"morvaine.sv", example("morvaine.sv")}}});
}

TEST(FaultSweep, DbdumpCreatingTemp) {
  expectSweep({"dbdump, no temp", [] { dbdump::run(); }, {{"mv.dat", example("mv.dat")}}});
}

TEST(FaultSweep, DbdumpOverAnOldTemp) {
  expectSweep({"dbdump, an old temp",
               [] { dbdump::run(); },
               {{"mv.dat", example("mv.dat")}, {"temp", "an old scratch file, longer\r\n"}}});
}

TEST(FaultSweep, DbdumpWalkingEveryWord) {
  expectSweep({"dbdump, full chain",
               [] { dbdump::run(); },
               {{"mv.dat", fullChainDatabase()}, {"temp", "      12\r\n"}}});
}

}  // namespace
