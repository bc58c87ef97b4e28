#include "recio/units.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "recio/platform.h"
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
#ifdef MORV_COVERAGE
  if (s.endsProcess) os::writeCoverageCounts();
#endif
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

void consoleFailed(int osError) {
  RunState& s = runState();
  // A reader that has gone wants no more output and no complaint: the run
  // ends as after any failure, without a report.
  if (readerGone(osError)) s.reported = true;
  failRun(Statement::Write, "CON", writeFailure(osError), consoleFailureMessage(osError));
}

namespace {

// A file that an open got, with what it may do.
struct Opened {
  os::File fd = os::noFile;
  bool canRead = true;
  bool canWrite = true;
  bool created = false;
  // The file was not there and the create failed (fd is noFile).
  bool missing = false;
  // The error that refused the open for writing of a file opened for
  // reading only.
  int writeRefusal = 0;
  // An input opened for reading only: a write statement opens it again.
  bool reopenForWriting = false;
};

// A file that the run has opened, known by its identity, so that the
// scratch file can be refused when it is one of them under another name.
struct OpenedFile {
  os::Identity id;
  std::string name;
};

// The first files of the run; kept out of the constant-initialised run
// state, since their names need storage.
struct OpenedFiles {
  std::array<OpenedFile, RunState::maxUnits> files;
  std::size_t count = 0;
};
OpenedFiles& openedFiles() {
  static OpenedFiles opened;
  return opened;
}

// One attempt of an open; returns 0 or the error.
int tryOpen(const RunState& s, const std::string& path, os::Access access, bool createNew,
            bool noFollow, os::File& fd) {
  return os::openAt(s.setup.dir, path, os::OpenOptions{access, createNew, noFollow}, fd);
}

// Whether an open that failed with the error may work with less access.
bool reasonToOpenForLess(int error) {
  switch (os::errorKind(error)) {
    case os::ErrorKind::TooManyOpen:
    case os::ErrorKind::SystemLimit:
    case os::ErrorKind::InputOutput:
    case os::ErrorKind::TooManyLinks:
      return false;
    default:
      return true;
  }
}

// The open of a file that exists or does not. An input, which the run only
// reads, is opened for reading, else (a plain file that may not be read)
// for writing only; the scratch file for reading and writing, else reading
// only, else writing only, and never through a final symbolic link. A
// missing file is created readable and writable by an exclusive create; a
// file that appears in its place between the look and the create is opened
// as it is found, once. On failure fd is noFile and the returned error says
// why: that of the first open tried, or of the create.
Opened openFile(const RunState& s, const std::string& path, bool scratch, int& error) {
  const bool noFollow = scratch;
  for (int round = 0;; ++round) {
    Opened o;
    o.canWrite = scratch;
    error =
        tryOpen(s, path, scratch ? os::Access::ReadWrite : os::Access::Read, false, noFollow, o.fd);
    if (error == 0) return o;
    if (os::errorKind(error) == os::ErrorKind::NotFound) {
      o.canWrite = true;
      error = tryOpen(s, path, os::Access::ReadWrite, true, noFollow, o.fd);
      if (error == 0) {
        o.created = true;
        return o;
      }
      if (os::errorKind(error) == os::ErrorKind::Exists && round == 0) continue;
      o.fd = os::noFile;
      o.missing = os::errorKind(error) != os::ErrorKind::Exists;
      return o;
    }
    // Out of descriptors, a failing device, a link where none may be:
    // opening for less would fail the same way, or give a unit that refuses
    // what the run asks of it.
    if (!reasonToOpenForLess(error)) return Opened{};
    const int first = error;
    if (scratch) {
      o.canWrite = false;
      o.writeRefusal = first;
      error = tryOpen(s, path, os::Access::Read, false, noFollow, o.fd);
      if (error == 0) return o;
      if (!reasonToOpenForLess(error)) return Opened{};
    } else if (os::kindAt(s.setup.dir, path, true) != os::Kind::Plain) {
      // A FIFO or device opened for writing would wait for a reader.
      return Opened{};
    }
    o.canRead = false;
    o.canWrite = true;
    o.writeRefusal = 0;
    error = tryOpen(s, path, os::Access::Write, false, noFollow, o.fd);
    // When no way of opening works, the error said is that of the open that
    // was asked for.
    if (error != 0) {
      error = first;
      return Opened{};
    }
    return o;
  }
}

[[noreturn]] void refuseOpen(const std::string& path, os::File fd, const std::string& message) {
  if (fd != os::noFile) os::close(fd);
  failRun(Statement::Open, path, Failure::OpenDenied, message);
}

// An input that is the file that standard output or standard error goes to
// would be written over by the listing or the report: the run ends before
// any byte is written. The report goes to standard error, unless that is
// the input too; then no word can be said without changing it.
void refuseOutputInto(RunState& s, const std::string& path, os::File fd) {
  const bool intoOut = os::sameFile(fd, s.setup.out) == os::Sameness::Same;
  const bool intoErr = os::sameFile(fd, s.setup.err) == os::Sameness::Same;
  if (!intoOut && !intoErr) return;
  if (intoErr) s.reported = true;
  refuseOpen(path, fd,
             path + " is the same file as " + (intoOut ? "standard output" : "standard error"));
}

// An input is only read: opened for reading, it is read as whatever was
// opened (a FIFO or a pipe as the stream it is, never with the run as its
// own writer). Only a missing input is created.
Opened openInput(RunState& s, const std::string& path) {
  int e = 0;
  Opened o = openFile(s, path, false, e);
  if (e != 0) {
    using os::ErrorKind;
    const ErrorKind kind = os::errorKind(e);
    if (kind == ErrorKind::Exists) {
      // Neither there to open nor creatable: a symbolic link that leads
      // nowhere, which the exclusive create neither follows nor replaces
      // (where links can hide, one that the look does not see either). A
      // name missing to the look elsewhere is a file that came and went.
      const os::Kind here = os::kindAt(s.setup.dir, path, false);
      if (here == os::Kind::Link || (os::linksCanHide && here == os::Kind::Missing)) {
        std::string m = path + " is a symbolic link to a file that does not exist";
        failRun(Statement::Open, path, Failure::OpenAppeared, m);
      }
    }
    // Said as what it is: the file is missing, and the folder refuses it.
    if (o.missing && (kind == ErrorKind::AccessDenied || kind == ErrorKind::NotPermitted ||
                      kind == ErrorKind::ReadOnlyFileSystem)) {
      failRun(Statement::Open, path, openFailure(e),
              path + " does not exist and cannot be created in this folder: " +
                  std::string(osErrorWords(e)));
    }
    failRunOnError(Statement::Open, path, openFailure(e), e);
  }
  if (os::kindOf(o.fd) == os::Kind::Plain) {
    refuseOutputInto(s, path, o.fd);
    o.reopenForWriting = o.canRead && !o.canWrite;
  }
  return o;
}

// What a file that is not a plain file is, in the words of a refusal, or
// nothing for a plain file or a folder.
const char* refusedKind(os::Kind kind) {
  switch (kind) {
    case os::Kind::Link:
      return "a symbolic link";
    case os::Kind::Device:
      return "a device";
    case os::Kind::Fifo:
      return "a FIFO";
    case os::Kind::Socket:
      return "a socket";
    default:
      return nullptr;
  }
}

[[noreturn]] void refuseScratch(const std::string& path, os::File fd, std::string_view what) {
  std::string m = path;
  m += " is ";
  m += what;
  refuseOpen(path, fd, m);
}

// Refuses the scratch file when it is, or may be, the file that the stream
// goes to.
void refuseStream(const std::string& path, os::File fd, os::File stream,
                  std::string_view streamName) {
  switch (os::sameFile(fd, stream)) {
    case os::Sameness::Same:
      refuseScratch(path, fd, "the same file as " + std::string(streamName));
    case os::Sameness::Unknown:
      refuseOpen(path, fd,
                 "cannot tell whether " + path + " is the same file as " + std::string(streamName));
    case os::Sameness::Different:
      break;
  }
}

// The scratch file is written, so it must be a plain file of the folder and
// of the user alone: never followed through a symbolic link, never a device,
// FIFO or socket, never a file that the run reads or writes its standard
// streams to, never a file with another name elsewhere, and never another
// user's file in a folder that others may write. The checks look at the
// file that was opened, so nothing can be swapped in between; a folder is
// let through, to fail at its first write-out.
Opened openScratch(const RunState& s, const std::string& path) {
  // Looked at before the open as well, so that a device or FIFO is never
  // even opened.
  if (const char* kind = refusedKind(os::kindAt(s.setup.dir, path, false))) {
    refuseScratch(path, os::noFile, kind);
  }
  int e = 0;
  Opened o = openFile(s, path, true, e);
  if (e != 0) {
    // A symbolic link found by the open itself, or in the place of a
    // missing file when the create came (where links can hide, the name is
    // missing to the look and there to the create; elsewhere a name missing
    // to both is a file that came and went, or one that cannot be looked at).
    const os::ErrorKind kind = os::errorKind(e);
    const os::Kind here =
        kind == os::ErrorKind::Exists ? os::kindAt(s.setup.dir, path, false) : os::Kind::Plain;
    if (kind == os::ErrorKind::TooManyLinks || (os::linksCanHide && here == os::Kind::Missing)) {
      refuseScratch(path, os::noFile, "a symbolic link");
    }
    if (const char* k = refusedKind(here)) refuseScratch(path, os::noFile, k);
    failRunOnError(Statement::Open, path, openFailure(e), e);
  }
  const os::Kind kind = os::kindOf(o.fd);
  if (const char* what = refusedKind(kind)) refuseScratch(path, o.fd, what);
  if (!os::isOwnEntry(s.setup.dir, path, o.fd)) refuseScratch(path, o.fd, "a symbolic link");
  os::Identity id;
  if (os::identityOf(o.fd, id)) {
    const OpenedFiles& opened = openedFiles();
    for (std::size_t i = 0; i < opened.count; ++i) {
      const OpenedFile& f = opened.files[i];
      if (f.id == id) refuseScratch(path, o.fd, "the same file as " + f.name);
    }
  }
  refuseStream(path, o.fd, s.setup.out, "standard output");
  refuseStream(path, o.fd, s.setup.err, "standard error");
  if (kind == os::Kind::Plain) {
    if (os::namesOf(o.fd) > 1) {
      refuseOpen(path, o.fd, path + " has more than one name (a hard link)");
    }
    if (os::plantedByOther(s.setup.dir, o.fd)) {
      refuseOpen(path, o.fd, path + " belongs to another user, in a folder that others may write");
    }
  }
  return o;
}

void rememberOpened(os::File fd, const std::string& path) {
  OpenedFiles& opened = openedFiles();
  os::Identity id;
  if (opened.count == opened.files.size() || !os::identityOf(fd, id)) return;
  opened.files[opened.count++] = OpenedFile{id, path};
}

}  // namespace

namespace {

// How a unit's file is opened: an input as the program always opened it, an
// input that is only read (a run with options), or the scratch file.
enum class Opening { Input, InputReadOnly, Scratch };

// An input that a run with options names is only read: never created, never
// opened for writing, so the run changes nothing in its folder. Like any
// input, it may not be the file the run's output goes to.
Opened openReadOnly(RunState& s, const std::string& path) {
  Opened o;
  o.canWrite = false;
  int e = tryOpen(s, path, os::Access::Read, false, false, o.fd);
  if (e == 0) {
    if (os::kindOf(o.fd) == os::Kind::Plain) refuseOutputInto(s, path, o.fd);
    return o;
  }
  if (os::errorKind(e) == os::ErrorKind::NotFound) {
    if (os::kindAt(s.setup.dir, path, false) == os::Kind::Link) {
      failRun(Statement::Open, path, Failure::OpenAppeared,
              path + " is a symbolic link to a file that does not exist");
    }
    failRun(Statement::Open, path, Failure::OpenNoPath, path + " does not exist");
  }
  failRunOnError(Statement::Open, path, openFailure(e), e);
}

void connectUnit(UnitNumber unit, std::string_view name, Form form, std::string_view status,
                 Opening how) {
  RunState& s = runState();
  // Console output of earlier statements reaches standard output before the
  // file system sees this open, so a console that fails ends the run first.
  if (!s.console.empty() && !s.console.flush()) consoleFailed(s.console.error());
  if (findUnit(unit) != nullptr) closeUnit(unit);
  if (!equalsIgnoringCase(trimBlanks(status), "UNKNOWN")) {
    failRun(Statement::Open, name, Failure::OpenInvalid);
  }
  if (s.unitCount == RunState::maxUnits) failRun(Statement::Open, name, Failure::OpenTooMany);

  std::string path(name);
  Opened o;
  switch (how) {
    case Opening::Input:
      o = openInput(s, path);
      break;
    case Opening::InputReadOnly:
      o = openReadOnly(s, path);
      break;
    case Opening::Scratch:
      o = openScratch(s, path);
      break;
  }
  rememberOpened(o.fd, path);

  auto* u = new FileUnit(unit, std::move(path), form, o.fd, o.canRead, o.canWrite, o.created,
                         o.writeRefusal);
  if (o.reopenForWriting) u->openForWritingWhenWritten();
  s.units[s.unitCount++] = u;
  if (static_cast<unsigned>(unit) < RunState::directUnits) s.numbered[unit] = u;
}

}  // namespace

void openUnit(UnitNumber unit, std::string_view fileName, Form form, std::string_view status,
              Role role) {
  connectUnit(unit, trimBlanks(fileName), form, status,
              role == Role::Scratch ? Opening::Scratch : Opening::Input);
}

void openInputUnit(UnitNumber unit, std::string_view fixedName, Form form) {
  const RunOptions& o = runOptions();
  if (o.file.empty() && !o.json) {
    openUnit(unit, fixedName, form);
    return;
  }
  connectUnit(unit, o.file.empty() ? fixedName : o.file, form, "UNKNOWN", Opening::InputReadOnly);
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
      writeReport(Statement::Write, "CON", writeFailure(c.error()),
                  consoleFailureMessage(c.error()));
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
  openedFiles().count = 0;
}

}  // namespace recio
