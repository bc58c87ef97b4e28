#include "recio/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

#include "recio/os_io.h"
#include "recio/run_state.h"

namespace recio {

void unitNotConnected() {
  reportDataError("internal error: transfer on a unit that is not connected");
}

namespace {

void removeUnit(FileUnit* u) {
  RunState& s = runState();
  std::size_t j = 0;
  for (std::size_t i = 0; i < s.unitCount; ++i) {
    if (s.units[i] != u) s.units[j++] = s.units[i];
  }
  s.unitCount = j;
  UnitNumber n = u->number();
  if (static_cast<unsigned>(n) < RunState::directUnits) s.numbered[n] = nullptr;
  delete u;
}

std::string_view label(Statement st) {
  switch (st) {
    case Statement::Open:
      return ": OPEN(";
    case Statement::Read:
      return ": READ(";
    case Statement::Write:
      return ": WRITE(";
    case Statement::Rewind:
      return ": REWIND(";
    case Statement::Close:
      return ": CLOSE(";
  }
  return ": (";
}

// The report's frame: a line end, "run-time error F<number>: <STATEMENT>(<file>)",
// a line end, "- <message>" and a line end.
void writeReport(Statement st, std::string_view fileName, Failure failure,
                 std::string_view message = {}) {
  RunState& s = runState();
  s.reported = true;
  std::string r;
  r.reserve(96 + fileName.size());
  r += "\r\nrun-time error F";
  char num[8];
  auto res = std::to_chars(num, num + sizeof num, static_cast<int>(failure));
  r.append(num, res.ptr);
  r += label(st);
  r += fileName;
  r += ")\r\n- ";
  r += message.empty() ? failureMessage(failure) : message;
  r += "\r\n";
  os::writeAll(s.setup.err, r.data(), r.size());
}

std::string_view trimBlanks(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// The last step of a run: a process run exits here; any other run unwinds to
// runBody, which owns it.
[[noreturn]] void leaveRun(const RunState& s, int status) {
  if (s.endsProcess) std::_Exit(status);
  throw RunEnded{status};
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

void failRun(Statement statement, std::string_view fileName, Failure failure,
             std::string_view message) {
  RunState& s = runState();
  if (!s.reported && !s.ending) {
    // Console bytes that came before the failure go out before the report,
    // so that the two streams interleave as the statements ran.
    if (fileName != "CON" || statement != Statement::Write) s.console.flush();
    writeReport(statement, fileName, failure, message);
  }
  endRun(1);
}

void failRunOnError(Statement statement, std::string_view fileName, Failure failure, int osError) {
  failRun(statement, fileName, failure, failureMessage(failure, osError));
}

namespace {

std::string consoleMessage(int osError) {
  if (osError == EBADF) return "write refused: standard output is closed";
  return failureMessage(writeFailure(osError), osError);
}

}  // namespace

void consoleFailed(int osError) {
  RunState& s = runState();
  // A reader that has gone wants no more output and no complaint: the run
  // ends as after any failure, without a report.
  if (readerGone(osError)) s.reported = true;
  failRun(Statement::Write, "CON", writeFailure(osError), consoleMessage(osError));
}

namespace {

// A descriptor that an open got, with what it may do.
struct Opened {
  int fd = -1;
  bool canRead = true;
  bool canWrite = true;
  bool created = false;
};

constexpr int openFlags = O_CLOEXEC | O_NOCTTY;

// A file that the run has opened, known by its device and inode, so that the
// scratch file can be refused when it is one of them under another name.
struct OpenedFile {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string name;
};

// The first files of the run, RunState::openedCount of them; kept out of the
// constant-initialised run state, since their names need storage.
std::array<OpenedFile, RunState::maxUnits>& openedFiles() {
  static std::array<OpenedFile, RunState::maxUnits> files;
  return files;
}

// The open of a file that exists or does not: read and write, else read
// only, else write only; a missing file is created readable and writable.
// The extra flags come with every attempt.
Opened openFile(const RunState& s, const std::string& path, int extra) {
  Opened o;
  const int flags = openFlags | extra;
  o.fd = ::openat(s.setup.dir, path.c_str(), O_RDWR | flags);
  if (o.fd < 0 && errno == ENOENT) {
    o.fd = ::openat(s.setup.dir, path.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, 0666);
    if (o.fd >= 0) {
      o.created = true;
      return o;
    }
    struct stat st;
    // A name that leads nowhere is a symbolic link to a missing file: the
    // exclusive create neither follows it nor creates anything.
    if (errno == EEXIST && ::fstatat(s.setup.dir, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode)) {
      std::string m = path + " is a symbolic link to a file that does not exist";
      failRun(Statement::Open, path, Failure::OpenAppeared, m);
    }
    failRunOnError(Statement::Open, path, openFailure(errno), errno);
  }
  if (o.fd < 0) {
    o.fd = ::openat(s.setup.dir, path.c_str(), O_RDONLY | flags);
    o.canWrite = false;
  }
  if (o.fd < 0) {
    o.fd = ::openat(s.setup.dir, path.c_str(), O_WRONLY | flags);
    o.canRead = false;
    o.canWrite = true;
  }
  return o;
}

// An input that exists and is neither a regular file nor a folder (a FIFO, a
// pipe, a terminal) is opened for reading only and read as a stream: opened
// for writing as well, the run would be its own writer and never see the end.
Opened openInput(const RunState& s, const std::string& path) {
  struct stat st;
  if (::fstatat(s.setup.dir, path.c_str(), &st, 0) == 0 && !S_ISREG(st.st_mode) &&
      !S_ISDIR(st.st_mode)) {
    Opened o;
    o.fd = ::openat(s.setup.dir, path.c_str(), O_RDONLY | openFlags);
    if (o.fd < 0) failRunOnError(Statement::Open, path, openFailure(errno), errno);
    o.canWrite = false;
    return o;
  }
  Opened o = openFile(s, path, 0);
  if (o.fd < 0) failRunOnError(Statement::Open, path, openFailure(errno), errno);
  return o;
}

// What a file that is not a plain file is, in the words of a refusal, or
// nothing for a plain file or a folder.
const char* kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  return nullptr;
}

[[noreturn]] void refuseScratch(const std::string& path, int fd, std::string_view what) {
  if (fd >= 0) ::close(fd);
  std::string m = path;
  m += " is ";
  m += what;
  failRun(Statement::Open, path, Failure::OpenDenied, m);
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The scratch file is written, so it must be a plain file of the folder:
// never followed through a symbolic link, never a device, FIFO or socket, and
// never a file that the run reads or writes its standard streams to. The
// checks look at the descriptor that was opened, so nothing can be swapped
// in between; a folder is let through, to fail at its first write-out.
Opened openScratch(const RunState& s, const std::string& path) {
  struct stat st;
  // Looked at before the open as well, so that a device or FIFO is never
  // even opened.
  if (::fstatat(s.setup.dir, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    if (const char* kind = kindOf(st.st_mode)) refuseScratch(path, -1, kind);
  }
  Opened o = openFile(s, path, O_NOFOLLOW | O_NONBLOCK);
  if (o.fd < 0) {
    int e = errno;
    if (e == ELOOP) refuseScratch(path, -1, "a symbolic link");
    failRunOnError(Statement::Open, path, openFailure(e), e);
  }
  if (::fstat(o.fd, &st) != 0) {
    int e = errno;
    ::close(o.fd);
    failRunOnError(Statement::Open, path, Failure::OpenInvalid, e);
  }
  if (const char* kind = kindOf(st.st_mode)) refuseScratch(path, o.fd, kind);
  for (std::size_t i = 0; i < s.openedCount; ++i) {
    const OpenedFile& f = openedFiles()[i];
    if (f.device == st.st_dev && f.inode == st.st_ino) {
      refuseScratch(path, o.fd, "the same file as " + f.name);
    }
  }
  struct stat other;
  if (::fstat(s.setup.out, &other) == 0 && sameFile(st, other)) {
    refuseScratch(path, o.fd, "the same file as standard output");
  }
  if (::fstat(s.setup.err, &other) == 0 && sameFile(st, other)) {
    refuseScratch(path, o.fd, "the same file as standard error");
  }
  // Blocking again, as every other unit is.
  int fl = ::fcntl(o.fd, F_GETFL);
  if (fl >= 0) ::fcntl(o.fd, F_SETFL, fl & ~O_NONBLOCK);
  return o;
}

void rememberOpened(RunState& s, int fd, const std::string& path) {
  struct stat st;
  if (s.openedCount == RunState::maxUnits || ::fstat(fd, &st) != 0) return;
  openedFiles()[s.openedCount++] = OpenedFile{static_cast<std::uint64_t>(st.st_dev),
                                              static_cast<std::uint64_t>(st.st_ino), path};
}

}  // namespace

void openUnit(UnitNumber unit, std::string_view fileName, Form form, std::string_view status,
              Role role) {
  RunState& s = runState();
  std::string_view name = trimBlanks(fileName);
  // Console output of earlier statements reaches standard output before the
  // file system sees this open, so a console that fails ends the run first.
  if (!s.console.empty() && !s.console.flush()) consoleFailed(s.console.error());
  if (findUnit(unit) != nullptr) closeUnit(unit);
  if (!equalsIgnoringCase(trimBlanks(status), "UNKNOWN")) {
    failRun(Statement::Open, name, Failure::OpenInvalid);
  }
  if (s.unitCount == RunState::maxUnits) failRun(Statement::Open, name, Failure::OpenTooMany);

  std::string path(name);
  Opened o = role == Role::Scratch ? openScratch(s, path) : openInput(s, path);
  rememberOpened(s, o.fd, path);

  auto* u = new FileUnit(unit, std::move(path), form, o.fd, o.canRead, o.canWrite, o.created);
  s.units[s.unitCount++] = u;
  if (static_cast<unsigned>(unit) < RunState::directUnits) s.numbered[unit] = u;
}

void closeUnit(UnitNumber unit) {
  FileUnit* u = findUnit(unit);
  if (u == nullptr) return;
  bool ok = u->prepareWriteOut();
  std::string refusal = ok ? std::string() : u->refusalMessage();
  int e = u->closeFile();
  std::string name = u->name();
  removeUnit(u);
  if (!ok) failRun(Statement::Close, name, Failure::WriteDenied, refusal);
  if (e != 0) failRunOnError(Statement::Close, name, writeFailure(e), e);
}

void rewindUnit(UnitNumber unit) {
  FileUnit* u = findUnit(unit);
  if (u == nullptr) return;
  u->rewind();
}

long unitRecordNumber(UnitNumber unit) {
  FileUnit* u = findUnit(unit);
  return u == nullptr ? 0 : u->records();
}

void stopRun() {
  Console& c = runState().console;
  if (c.lineOpen) c.put("\r\n", 2);
  constexpr std::string_view stop = "Stop - Program terminated.\r\n";
  c.put(stop.data(), stop.size());
  endRun(0);
}

void endRun(int status) {
  RunState& s = runState();
  if (s.ending) leaveRun(s, s.reported ? 1 : status);
  s.ending = true;
  if (s.reported) status = 1;
  // Every file unit is closed in the order of the table; the first failure
  // is reported, and the others are still closed.
  while (s.unitCount > 0) {
    FileUnit* u = s.units[0];
    bool ok = u->prepareWriteOut();
    std::string refusal = ok ? std::string() : u->refusalMessage();
    int e = u->closeFile();
    if (!s.reported && (!ok || e != 0)) {
      Failure f = ok ? writeFailure(e) : Failure::WriteDenied;
      writeReport(Statement::Close, u->name(), f, ok ? failureMessage(f, e) : refusal);
      status = 1;
    }
    removeUnit(u);
  }
  Console& c = s.console;
  if (c.lineOpen) c.putQuiet("\r\n", 2);
  if (!c.flush()) {
    if (!s.reported && !readerGone(c.error())) {
      writeReport(Statement::Write, "CON", writeFailure(c.error()), consoleMessage(c.error()));
    }
    status = 1;
  }
  leaveRun(s, status);
}

void writeNote(std::string_view message) {
  RunState& s = runState();
  s.console.flush();
  std::string line;
  line.reserve(s.programName.size() + message.size() + 3);
  line += s.programName;
  line += ": ";
  line += message;
  line += '\n';
  os::writeAll(s.setup.err, line.data(), line.size());
}

void reportDataError(std::string_view message) {
  RunState& s = runState();
  if (!s.reported && !s.ending) {
    writeNote(message);
    s.reported = true;
  }
  endRun(1);
}

void dropUnits() {
  RunState& s = runState();
  while (s.unitCount > 0) {
    FileUnit* u = s.units[0];
    u->abandon();
    removeUnit(u);
  }
  s.openedCount = 0;
}

}  // namespace recio
