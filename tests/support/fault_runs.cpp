#include "tests/support/fault_runs.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "frame/program.h"
#include "recio/failure.h"
#include "recio/run.h"
#include "recio/run_state.h"

namespace fault_runs {

Outcome runOnce(const Scenario& sc, const std::vector<mem::Fault>& faults, bool keepLog,
                void (*plan)(void*), void* context) {
  mem::reset();
  for (const auto& [name, bytes] : sc.files) mem::putFile(name, bytes);
  if (sc.output) mem::standardOutputIsFile(*sc.output);
  for (const mem::Fault& f : faults) mem::addFault(f);
  if (plan != nullptr) plan(context);
  mem::keepLog(keepLog);
  Outcome o;
  try {
    frame::Options options;
    options.json = sc.json;
    o.status = frame::runWith(recio::RunSetup{}, options, sc.body);
  } catch (const mem::Ended&) {
    // The process is gone: its units go without a call, as the system
    // closes a dead process's files.
    recio::dropUnits();
    o.status = endedStatus;
  }
  mem::keepLog(false);
  o.out = mem::standardOutput();
  o.err = mem::standardError();
  for (const auto& [name, kind] : mem::entries()) {
    if (kind != mem::Kind::Plain) {
      o.files[name] = "<not a plain file>";
      continue;
    }
    const std::string& now = *mem::find(name);
    auto before = sc.files.find(name);
    o.files[name] = before != sc.files.end() && before->second == now
                        ? std::nullopt
                        : std::optional<std::string>(now);
  }
  o.open = mem::openDescriptors();
  o.fired = mem::fired();
  return o;
}

std::vector<int> errorsOf(const mem::CallRecord& c) {
  switch (c.call) {
    case mem::Call::Open:
      return {EACCES, EMFILE, ENFILE, ENOENT, EIO};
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
    case mem::Call::Duplicate:
    case mem::Call::Control:
    case mem::Call::Mask:
      return {};
  }
  return {};
}

namespace {

// The end of a report's message line that names the error.
std::string wordsOf(int error) {
  switch (error) {
    case EACCES:
      return "access denied";
    case EMFILE:
      return "too many open files";
    case ENFILE:
      return "the whole system's limit is reached";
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

}  // namespace

bool isNumberRecord(const std::string& t) {
  if (t.size() != 8 || t.substr(6) != "\r\n") return false;
  std::size_t i = t.find_first_not_of(' ');
  if (i >= 6) return false;
  if (t[i] == '-') ++i;
  if (i >= 6) return false;
  long v = 0;
  for (; i < 6; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
  }
  return v <= 32768;
}

const char* errorName(int error) {
  switch (error) {
    case EACCES:
      return "EACCES";
    case EMFILE:
      return "EMFILE";
    case ENFILE:
      return "ENFILE";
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

namespace {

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

// What a report's message ends with when a failing document run has cut
// standard output back.
const std::string cutBackWords = "; " + std::string(recio::message::outputCutBack);

bool endsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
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

}  // namespace

std::string describe(const Outcome& o) {
  return "status " + std::to_string(o.status) + ", err \"" + shown(o.err) + "\"";
}

namespace {

// The first bytes of a six-character record and its line end, perhaps
// none: what a write-out that fails after the cut leaves.
bool isRecordPrefix(const std::string& b) {
  if (b.size() > 8) return false;
  if (b.size() == 8) return isNumberRecord(b);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const char c = b[i];
    const bool ok = i < 6 ? c == ' ' || c == '-' || (c >= '0' && c <= '9') : c == '\r';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

std::string checkFiles(const Scenario& sc, const Outcome& o) {
  if (o.open != 0) return std::to_string(o.open) + " descriptors left open";
  for (const auto& [name, after] : o.files) {
    if (!after) continue;  // the bytes it held before
    const std::string& bytes = *after;
    auto before = sc.files.find(name);
    if (name == "temp") {
      bool fresh = before == sc.files.end() && bytes.empty();
      // A write-out that failed after the cut leaves the first bytes of the
      // record, perhaps none, and never old bytes after them. The run may
      // have been ended from outside after that.
      bool failed = o.status == 1;
      for (const mem::FiredFault& f : o.fired) {
        failed = failed || (o.status == endedStatus && f.fault.kind == mem::FaultKind::Fail);
      }
      bool partial = failed && isRecordPrefix(bytes);
      if (!fresh && !partial && !isNumberRecord(bytes)) {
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
  // A look at a standard stream that fails is met by the open that needed
  // it, which it names.
  const bool streamLook = c.call == mem::Call::Stat && (c.fd == 1 || c.fd == 2);
  const std::string unit = c.fd == 1 ? "CON" : c.name;
  if (rep->file != unit && !streamLook) return "the report names " + rep->file + ", not " + unit;
  // Standard output cut back is said after the words (checkOutput).
  if (endsWith(rep->message, cutBackWords))
    rep->message.resize(rep->message.size() - cutBackWords.size());
  const std::string words = wordsOf(error);
  bool named = endsWith(rep->message, words);
  // A denied open for reading and writing falls back to reading only (or to
  // writing only, when reading is denied too), and the first write-out (or
  // read) says so; a file that vanished and is back when it is
  // created has appeared.
  bool fallback = (c.call == mem::Call::Open && error == EACCES && rep->number == "6421" &&
                   rep->message == "write refused: the file may only be read") ||
                  (c.call == mem::Call::Open && error == EACCES && rep->number == "6500" &&
                   rep->message == "the file cannot be read: it may only be written") ||
                  (c.call == mem::Call::Open && error == ENOENT && rep->number == "6415") ||
                  (c.call == mem::Call::Open && error == ENOENT && rep->number == "6416" &&
                   rep->message == "the folder that the run works in no longer exists") ||
                  // An input that a run with options only reads is not
                  // created: missing, it is said to be so.
                  (c.call == mem::Call::Open && error == ENOENT && rep->number == "6416" &&
                   rep->message == c.name + " does not exist");
  if (!named && !fallback) return "the message does not name the error: " + describe(o);
  std::vector<std::string> numbers;
  switch (c.call) {
    case mem::Call::Open:
      numbers = {"6412", "6414", "6416", "6417", "6421", "6415", "6500"};
      break;
    case mem::Call::Read:
    case mem::Call::Seek:
      numbers = {"6500"};
      break;
    case mem::Call::Stat:
    case mem::Call::StatAt:
      // A look that an open's checks need refuses the open; the look at the
      // size of a file that a write-out needs fails the write-out.
      numbers = {"6412", "6414", "6422"};
      break;
    default:
      numbers = {"6422"};
  }
  if (std::find(numbers.begin(), numbers.end(), rep->number) == numbers.end()) {
    return "failure F" + rep->number + " for " + mem::callName(c.call);
  }
  return {};
}

std::string checkOutput(const Scenario& sc, const Outcome& clean, const Outcome& o, bool begun) {
  if (o.status == 0) return {};
  const bool cutBack = endsWith(o.err, cutBackWords + "\r\n");
  if (sc.json && sc.output && o.status == 1) {
    if (o.out != *sc.output) {
      return "standard output holds \"" + shown(o.out) + "\", not what it held before the run";
    }
    if (begun && !o.err.empty() && !cutBack) return "the report does not say so: " + describe(o);
    return {};
  }
  if (clean.out.rfind(o.out, 0) != 0) return "the output is not a part of the clean one";
  if (cutBack) return "a report of standard output cut back: " + describe(o);
  return {};
}

}  // namespace fault_runs
