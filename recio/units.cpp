#include "recio/units.h"

#include <cstdlib>
#include <string>

#include "recio/platform.h"
#include "recio/run_state.h"

namespace recio {

void unitNotConnected() {
  reportDataError(message::notConnected);
}

namespace {

void removeUnit(FileUnit* u) {
  UnitTable& t = theUnitTable;
  std::size_t j = 0;
  for (std::size_t i = 0; i < t.unitCount; ++i) {
    if (t.units[i] != u) t.units[j++] = t.units[i];
  }
  t.unitCount = j;
  UnitNumber n = u->number();
  if (static_cast<unsigned>(n) < UnitTable::directUnits) t.numbered[n] = nullptr;
  delete u;
}

// Writes the report of a failure to standard error; the run has reported.
void writeReport(Statement st, std::string_view fileName, Failure failure,
                 std::string_view message = {}) {
  RunState& s = runState();
  s.reported = true;
  const std::string r = reportText(st, fileName, failure, message, undoDocument(s));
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
    // so that the two streams interleave as the statements ran; a document
    // that the failure undoes (undoDocument) is not handed over at all.
    if ((fileName != "CON" || statement != Statement::Write) && s.cutOutputTo < 0) {
      theConsole.flush();
    }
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
  // What the one look at the opened file found.
  os::Facts facts;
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
  std::array<OpenedFile, UnitTable::maxUnits> files;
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

// The open of a file that exists or does not. An input, which the run only
// reads, is opened for reading only; the scratch file for reading and
// writing, else reading only, else writing only, and never through a final
// symbolic link. A missing file is created readable and writable by an
// exclusive create; a file that appears in its place between the look and
// the create is opened as it is found, once. A file that a look has just
// found missing is created at once. On failure fd is noFile and the returned error says why:
// that of the first open tried, or of the create.
Opened openFile(const RunState& s, const std::string& path, bool scratch, bool lookedMissing,
                int& error) {
  const bool noFollow = scratch;
  for (int round = 0;; ++round) {
    Opened o;
    o.canWrite = scratch;
    const bool createFirst = round == 0 && lookedMissing;
    if (!createFirst) {
      error = tryOpen(s, path, scratch ? os::Access::ReadWrite : os::Access::Read, false, noFollow,
                      o.fd);
      if (error == 0) return o;
    }
    if (createFirst || os::errorKind(error) == os::ErrorKind::NotFound) {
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
    if (!openMayWorkWithLess(error)) return Opened{};
    // An input that may not be read is refused: the run only reads it, so
    // it is never opened for writing.
    if (!scratch) return Opened{};
    const int first = error;
    o.canWrite = false;
    o.writeRefusal = first;
    error = tryOpen(s, path, os::Access::Read, false, noFollow, o.fd);
    if (error == 0) return o;
    if (!openMayWorkWithLess(error)) return Opened{};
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

// An open of a file of the run's folder that failed with the error. A name
// without a folder part that cannot be created for want of a path names no
// missing folder but the run's own, which has been removed.
[[noreturn]] void failOpen(const std::string& path, int error) {
  if (os::errorKind(error) == os::ErrorKind::NotFound &&
      path.find_first_of(os::folderSeparators) == std::string::npos) {
    failRun(Statement::Open, path, Failure::OpenNoPath, message::folderGone());
  }
  failRunOnError(Statement::Open, path, openFailure(error), error);
}

[[noreturn]] void refuseOpen(const std::string& path, os::File fd, const std::string& message) {
  if (fd != os::noFile) os::close(fd);
  failRun(Statement::Open, path, Failure::OpenDenied, message);
}

// A check that cannot look cannot let the file through: a look that failed
// ends the open with a report that names it.
void refuseUnlooked(const std::string& path, os::File fd, std::string_view what, int lookError) {
  if (lookError == 0) return;
  if (fd != os::noFile) os::close(fd);
  failRun(Statement::Open, path, openFailure(lookError), message::lookFailed(what, lookError));
}

// The look at the file that an open got: every check of it needs it.
os::Facts lookAtOpened(const std::string& path, os::File fd) {
  os::Facts facts = os::factsOf(fd);
  refuseUnlooked(path, fd, path, facts.error);
  return facts;
}

// What the standard streams are, for the checks of the file that an open
// got: a stream that could not be looked at refuses it.
const os::StreamFacts& streamsFor(RunState& s, const std::string& path, os::File fd) {
  const os::StreamFacts& streams = streamFacts(s);
  refuseUnlooked(path, fd, message::standardOutput, streams.out.error);
  refuseUnlooked(path, fd, message::standardError, streams.err.error);
  return streams;
}

// An input that is the file that standard output or standard error goes to
// would be written over by the listing or the report: the run ends before
// any byte is written. The report goes to standard error, unless that is
// the input too; then no word can be said without changing it.
void refuseOutputInto(RunState& s, const std::string& path, os::File fd, const os::Facts& facts) {
  const os::StreamFacts& streams = streamsFor(s, path, fd);
  const bool intoOut = os::sameFile(fd, facts, s.setup.out, streams.out) == os::Sameness::Same;
  const bool intoErr = os::sameFile(fd, facts, s.setup.err, streams.err) == os::Sameness::Same;
  if (!intoOut && !intoErr) return;
  if (intoErr) s.reported = true;
  refuseOpen(path, fd,
             message::foundToBe(path, message::sameFileAs(intoOut ? message::standardOutput
                                                                  : message::standardError)));
}

// An input is only read: opened for reading, it is read as whatever was
// opened (a FIFO or a pipe as the stream it is, never with the run as its
// own writer). Only a missing input is created.
Opened openInput(RunState& s, const std::string& path) {
  int e = 0;
  Opened o = openFile(s, path, false, false, e);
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
        failRun(Statement::Open, path, Failure::OpenAppeared, message::danglingLink(path));
      }
    }
    // Said as what it is: the file is missing, and the folder refuses it.
    if (o.missing && (kind == ErrorKind::AccessDenied || kind == ErrorKind::NotPermitted ||
                      kind == ErrorKind::ReadOnlyFileSystem)) {
      failRun(Statement::Open, path, openFailure(e), message::missingAndNotCreatable(path, e));
    }
    failOpen(path, e);
  }
  o.facts = lookAtOpened(path, o.fd);
  if (o.facts.kind == os::Kind::Plain) {
    refuseOutputInto(s, path, o.fd, o.facts);
    o.reopenForWriting = o.canRead && !o.canWrite;
  }
  return o;
}

[[noreturn]] void refuseScratch(const std::string& path, os::File fd, std::string_view what) {
  refuseOpen(path, fd, message::foundToBe(path, what));
}

// Refuses the scratch file when it is, or may be, the file that the stream
// goes to.
void refuseStream(const std::string& path, os::File fd, const os::Facts& facts, os::File stream,
                  const os::Facts& streamSeen, std::string_view streamName) {
  switch (os::sameFile(fd, facts, stream, streamSeen)) {
    case os::Sameness::Same:
      refuseScratch(path, fd, message::sameFileAs(streamName));
    case os::Sameness::Unknown:
      refuseOpen(path, fd, message::maybeSameAsStream(path, streamName));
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
Opened openScratch(RunState& s, const std::string& path) {
  // Looked at before the open as well, so that a device or FIFO is never
  // even opened.
  const os::Kind before = os::kindAt(s.setup.dir, path, false);
  if (const char* kind = message::refusedKind(before)) refuseScratch(path, os::noFile, kind);
  int e = 0;
  Opened o = openFile(s, path, true, before == os::Kind::Missing, e);
  if (e != 0) {
    // A symbolic link found by the open itself, or in the place of a
    // missing file when the create came (where links can hide, the name is
    // missing to the look and there to the create; elsewhere a name missing
    // to both is a file that came and went, or one that cannot be looked at).
    const os::ErrorKind kind = os::errorKind(e);
    const os::Kind here =
        kind == os::ErrorKind::Exists ? os::kindAt(s.setup.dir, path, false) : os::Kind::Plain;
    if (kind == os::ErrorKind::TooManyLinks || (os::linksCanHide && here == os::Kind::Missing)) {
      refuseScratch(path, os::noFile, message::refusedKind(os::Kind::Link));
    }
    if (const char* k = message::refusedKind(here)) refuseScratch(path, os::noFile, k);
    failOpen(path, e);
  }
  o.facts = lookAtOpened(path, o.fd);
  const os::Kind kind = o.facts.kind;
  if (const char* what = message::refusedKind(kind)) refuseScratch(path, o.fd, what);
  if (!os::isOwnEntry(s.setup.dir, path, o.fd))
    refuseScratch(path, o.fd, message::refusedKind(os::Kind::Link));
  if (o.facts.hasIdentity) {
    const OpenedFiles& opened = openedFiles();
    for (std::size_t i = 0; i < opened.count; ++i) {
      const OpenedFile& f = opened.files[i];
      if (!os::sameIdentity(f.id, o.facts.id)) continue;
      if (f.name == path) refuseOpen(path, o.fd, message::inputIsScratch(path));
      refuseScratch(path, o.fd, message::sameFileAs(f.name));
    }
  }
  const os::StreamFacts& streams = streamsFor(s, path, o.fd);
  refuseStream(path, o.fd, o.facts, s.setup.out, streams.out, message::standardOutput);
  refuseStream(path, o.fd, o.facts, s.setup.err, streams.err, message::standardError);
  if (kind == os::Kind::Plain) {
    if (o.facts.names > 1) {
      refuseOpen(path, o.fd, message::hardLinked(path));
    }
    // A file that the open created is the user's own.
    int lookError = 0;
    if (!o.created && os::plantedByOther(s.setup.dir, o.facts, lookError)) {
      refuseUnlooked(path, o.fd, message::folderOf(path), lookError);
      refuseOpen(path, o.fd, message::plantedByOther(path));
    }
  }
  return o;
}

void rememberOpened(const os::Facts& facts, const std::string& path) {
  OpenedFiles& opened = openedFiles();
  if (opened.count == opened.files.size() || !facts.hasIdentity) return;
  opened.files[opened.count++] = OpenedFile{facts.id, path};
}

}  // namespace

namespace {

// The look at an input that is only read, once it is open. Like any input,
// it may not be the file the run's output goes to.
void lookAtReadOnly(RunState& s, const std::string& name, Opened& o) {
  o.facts = lookAtOpened(name, o.fd);
  if (o.facts.kind == os::Kind::Plain) refuseOutputInto(s, name, o.fd, o.facts);
}

// A read-only input (one that the user named) is only read: never created, never
// opened for writing, so the run changes nothing in its folder.
Opened openReadOnly(RunState& s, const std::string& path) {
  Opened o;
  o.canWrite = false;
  int e = tryOpen(s, path, os::Access::Read, false, false, o.fd);
  if (e == 0) {
    lookAtReadOnly(s, path, o);
    return o;
  }
  if (os::errorKind(e) == os::ErrorKind::NotFound) {
    if (os::kindAt(s.setup.dir, path, false) == os::Kind::Link) {
      failRun(Statement::Open, path, Failure::OpenAppeared, message::danglingLink(path));
    }
    failRun(Statement::Open, path, Failure::OpenNoPath, message::missing(path));
  }
  failRunOnError(Statement::Open, path, openFailure(e), e);
}

// Standard input is read through a copy of its own, which the unit closes
// as it closes any file: the process's standard input stays open. It is
// only read, as any input of a run with options.
Opened openStandardInput(RunState& s, const std::string& name) {
  Opened o;
  o.canWrite = false;
  if (int e = os::duplicate(os::standardInput, o.fd); e != 0) {
    failRunOnError(Statement::Open, name, openFailure(e), e);
  }
  lookAtReadOnly(s, name, o);
  return o;
}

void connectUnit(UnitNumber unit, std::string_view name, Form form, std::string_view status,
                 Role how) {
  RunState& s = runState();
  // Console output of earlier statements reaches standard output before the
  // file system sees this open, so a console that fails ends the run first.
  if (!theConsole.empty() && !theConsole.flush()) consoleFailed(theConsole.error());
  if (findUnit(unit) != nullptr) closeUnit(unit);
  if (!equalsIgnoringCase(trimBlanks(status), "UNKNOWN")) {
    failRun(Statement::Open, name, Failure::OpenInvalid);
  }
  if (theUnitTable.unitCount == UnitTable::maxUnits)
    failRun(Statement::Open, name, Failure::OpenTooMany);

  std::string path(name);
  Opened o;
  switch (how) {
    case Role::Input:
      o = openInput(s, path);
      break;
    case Role::ReadOnlyInput:
      o = openReadOnly(s, path);
      break;
    case Role::StandardInput:
      o = openStandardInput(s, path);
      break;
    case Role::Scratch:
      o = openScratch(s, path);
      break;
  }
  rememberOpened(o.facts, path);

  const std::int64_t size = o.facts.kind == os::Kind::Plain ? o.facts.size : FileUnit::unknownSize;
  auto* u = new FileUnit(unit, std::move(path), form, o.fd, o.canRead, o.canWrite, o.created, size,
                         o.writeRefusal);
  if (o.reopenForWriting) u->openForWritingWhenWritten();
  theUnitTable.units[theUnitTable.unitCount++] = u;
  if (static_cast<unsigned>(unit) < UnitTable::directUnits) theUnitTable.numbered[unit] = u;
}

}  // namespace

void openUnit(UnitNumber unit, std::string_view fileName, Form form, std::string_view status,
              Role role) {
  // A name that the program fixed loses its blanks; one that the user gave
  // is taken as it was given.
  const bool fixed = role == Role::Input || role == Role::Scratch;
  connectUnit(unit, fixed ? trimBlanks(fileName) : fileName, form, status, role);
}

namespace {

// Writes out the unit's pending bytes, closes its file and disconnects it;
// false when that failed, with the failure and the report's message.
bool disconnect(FileUnit* u, Failure& failure, std::string& message) {
  const bool ok = u->prepareWriteOut();
  if (!ok) message = u->refusalMessage();
  bool byClose = false;
  const int e = u->closeFile(byClose);
  removeUnit(u);
  if (ok && e == 0) return true;
  failure = ok ? writeFailure(e) : Failure::WriteDenied;
  if (ok) message = byClose ? message::closeFailed(e) : failureMessage(failure, e);
  return false;
}

}  // namespace

void closeUnit(UnitNumber unit) {
  FileUnit* u = findUnit(unit);
  if (u == nullptr) return;
  const std::string name = u->name();
  Failure f{};
  std::string message;
  if (!disconnect(u, f, message)) failRun(Statement::Close, name, f, message);
}

long unitRecordNumber(UnitNumber unit) {
  // A number without a file has begun no record.
  const FileUnit* u = findUnit(unit);
  return u != nullptr ? u->records() : 0;
}

void stopRun() {
  Console& c = theConsole;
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
  while (theUnitTable.unitCount > 0) {
    const std::string name = theUnitTable.units[0]->name();
    Failure f{};
    std::string message;
    if (!disconnect(theUnitTable.units[0], f, message) && !s.reported) {
      writeReport(Statement::Close, name, f, message);
      status = 1;
    }
  }
  Console& c = theConsole;
  if (c.lineOpen) c.putQuiet("\r\n", 2);
  if (!c.flush()) {
    if (!s.reported && !readerGone(c.error())) {
      writeReport(Statement::Write, "CON", writeFailure(c.error()),
                  consoleFailureMessage(c.error()));
    }
    status = 1;
  }
  // A failing run that said nothing (a reader gone) undoes its document too.
  if (status != 0) undoDocument(s);
  leaveRun(s, status);
}

void writeNote(std::string_view message) {
  RunState& s = runState();
  theConsole.flush();
  const std::string line = noteText(s.setup.program, message);
  os::writeAll(s.setup.err, line.data(), line.size());
}

void reportDataError(std::string_view message) {
  RunState& s = runState();
  if (!s.reported && !s.ending) {
    writeNote(std::string(message) + undoDocument(s));
    s.reported = true;
  }
  endRun(1);
}

void dropUnits() {
  while (theUnitTable.unitCount > 0) {
    FileUnit* u = theUnitTable.units[0];
    u->abandon();
    removeUnit(u);
  }
  openedFiles().count = 0;
}

}  // namespace recio
