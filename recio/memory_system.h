// A file system and standard streams in memory under the POSIX services of
// the layer (recio/posix_calls.h with RECIO_MEMORY_SYSTEM), for tests and
// fuzz targets: one folder of named entries (plain files, folders, FIFOs,
// devices, symbolic links) with read and write permissions, descriptors with
// positions, identities, and a fault plan that makes chosen calls fail with
// an error, be interrupted, or move fewer bytes than asked. Every call is
// counted and may be logged, so that a run can be replayed with a fault at
// each of its calls. Not thread-safe: one run at a time.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace recio::memory {

enum class Kind { Plain, Folder, Fifo, Device, Link };

struct Entry {
  Kind kind = Kind::Plain;
  std::string bytes;     // a file's contents, what a FIFO or device gives
  bool readable = true;  // the permissions of an ordinary user
  bool writable = true;
  std::string target;  // where a symbolic link leads
};

// Empties the folder and the standard streams, closes every descriptor but
// the standard streams, and clears the fault plan, the count and the log.
void reset();

void put(const std::string& name, Entry entry);
void putFile(const std::string& name, std::string bytes);
// The bytes of a plain file, or nothing when the name is not one.
std::optional<std::string> get(const std::string& name);
// The same without a copy: valid until the folder next changes.
const std::string* find(const std::string& name);
// Every entry's name with its kind.
std::map<std::string, Kind> entries();

// Gives standard input the bytes, which it gives once, as a pipe does.
void putStandardInput(std::string bytes);

// What the run wrote to standard output and standard error.
const std::string& standardOutput();
const std::string& standardError();
// Empties the three standard streams.
void clearStandardStreams();
// Makes standard output a plain file (it is a FIFO after reset) that holds
// the bytes, written from their end on, as a shell's ">" (no bytes) or ">>"
// leaves it.
void standardOutputIsFile(std::string bytes);

// Descriptors open beyond the three standard streams.
int openDescriptors();

// The system calls, as counted and logged.
enum class Call {
  Open,
  StatAt,
  Stat,
  Read,
  Write,
  WriteAt,
  Seek,
  Cut,
  Close,
  Duplicate,
  Control,  // fcntl, which makes a copy of a descriptor
  Mask,
};

struct CallRecord {
  Call call;
  int fd = -1;       // the descriptor the call was made on (-1 for opens and looks by name)
  std::string name;  // the entry's name: the one opened or looked at, or the descriptor's file
};

const char* callName(Call call);

enum class FaultKind {
  // Fails with the error and has no effect (a close frees its descriptor
  // still; a sigprocmask, which cannot fail, is made as planned).
  Fail,
  Interrupt,  // fails with EINTR before any effect (as Fail)
  Short,      // a read or write moves half the bytes asked, at least one
  // The run ends before the call, as a signal that ends the process would
  // end it: the call has no effect, every descriptor is closed and the run
  // is left with Ended. While the signals that end a run are held (a
  // sigprocmask that blocks them), the end waits until they are let go.
  End,
};

struct Fault {
  long call = 0;  // the call's number: 1 for the first call after reset
  FaultKind kind = FaultKind::Fail;
  int error = 0;
};

// Thrown out of the call at which the run was ended (FaultKind::End). Until
// the next reset every call fails with EBADF and is neither counted nor
// logged: the process is gone.
struct Ended {};

void addFault(const Fault& fault);
// Puts the entry under the name just before the call (as another process
// could between two calls of the run); the call then goes on.
void replaceBefore(long call, const std::string& name, Entry entry);

// A fault of the plan that a call met, with the call.
struct FiredFault {
  Fault fault;
  CallRecord call;
};
const std::vector<FiredFault>& fired();

// The record of the calls made since reset, when kept.
void keepLog(bool keep);
const std::vector<CallRecord>& log();

}  // namespace recio::memory
