// The operating-system services the record I/O layer uses, behind one small
// interface: platform_posix.cpp and platform_win32.cpp implement it, and
// nothing else in the layer makes a system call or includes a system header.
//
// Files are named by small numbers of the layer's own (descriptors on POSIX,
// places in a table of handles on Windows); 0, 1 and 2 are the standard
// streams. An error is the system's own number (errno, or the Windows error
// code), 0 for none; errorKind says what it means.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace recio::os {

using File = int;
inline constexpr File noFile = -1;
inline constexpr File standardInput = 0;
inline constexpr File standardOutput = 1;
inline constexpr File standardError = 2;

// A folder that relative names are looked up in; currentFolder is the
// process's current directory.
using Folder = int;
inline constexpr Folder currentFolder = -100;

// Opens a folder for runs that look up their files in it (tests, fuzzing);
// noFolder when it cannot. closeFolder gives it back.
inline constexpr Folder noFolder = -1;
Folder openFolder(const std::string& path);
void closeFolder(Folder folder);

// Makes the folder the process's current directory, as if the program had
// been started there (the command line's -C); returns 0 or the error.
int enterFolder(const std::string& path);

// What a name or an open file is. Missing also stands for a name that cannot
// be looked at.
enum class Kind { Missing, Plain, Folder, Link, Device, Fifo, Socket, Other };

// The characters that part a name's folders from its last name.
#ifdef _WIN32
inline constexpr const char* folderSeparators = "/\\";
#else
inline constexpr const char* folderSeparators = "/";
#endif

// How a line of plain text ends on the system: CR LF on Windows, LF
// elsewhere. The frame's own lines (help, version and usage errors) end so;
// the listings' records and the reports end in CR LF everywhere.
#ifdef _WIN32
inline constexpr const char* textLineEnd = "\r\n";
#else
inline constexpr const char* textLineEnd = "\n";
#endif

// Whether a symbolic link can be hidden from a look at its name: on Windows
// (under Wine, a Unix link to a missing file) the name looks missing while
// an exclusive create finds it taken. Elsewhere a link is always seen as one.
#ifdef _WIN32
inline constexpr bool linksCanHide = true;
#else
inline constexpr bool linksCanHide = false;
#endif

// The kind of the name in the folder; a final symbolic link (or reparse
// point) is followed only when asked.
Kind kindAt(Folder folder, const std::string& name, bool followLink);

// Where a file lives: device and inode, or volume serial and file index.
struct Identity {
  std::uint64_t device = 0;
  std::uint64_t index = 0;
  bool operator==(const Identity&) const = default;
};

// Whether two identities that looks learned are one file's. Wine gives a
// standard handle that the shell redirected to a file its file's index but
// no volume (0): there the same index counts as the same file.
bool sameIdentity(const Identity& a, const Identity& b);

// What one look at an open file tells: its kind, where it lives (when it
// lives somewhere), how many names (hard links) it has, its size in bytes
// and its owner. kind is Missing when the file cannot be looked at; error is
// then the look's own error where the system gave one (0 for a closed
// descriptor, or a look that the system cannot make).
struct Facts {
  Kind kind = Kind::Missing;
  int error = 0;
  bool hasIdentity = false;
  Identity id;
  std::uint64_t names = 0;  // 0 when it cannot be told
  std::int64_t size = 0;
  std::uint64_t owner = 0;  // the owning user's number, where the system has one
};
Facts factsOf(File file);

// Whether two open files are one file, as far as the system can tell: where
// both are files on a disk and the identity of either cannot be learned, the
// answer is Unknown. The second form starts from what looks at the two files
// already learned, and looks again only where that cannot tell.
enum class Sameness { Different, Same, Unknown };
Sameness sameFile(File a, File b);
Sameness sameFile(File a, const Facts& factsOfA, File b, const Facts& factsOfB);

// Whether the open file, a plain file that its look has seen, belongs to
// neither the user the run runs as nor the folder's owner, in a folder
// where users other than its owner may create files (a shared temporary
// folder, or one that a group shares), so that it may have been put there
// for the run to write through. False where the system has no such owners.
// lookError is the error of a look at the folder that failed, when the
// answer needed one (the answer is then true: nothing shows it is not).
bool plantedByOther(Folder folder, const Facts& file, int& lookError);

// Whether the open file is the folder's own entry of that name, not a file
// reached through a link: true where the system cannot tell otherwise.
bool isOwnEntry(Folder folder, const std::string& name, File file);

enum class Access : std::uint8_t { ReadWrite, Read, Write };

struct OpenOptions {
  Access access = Access::ReadWrite;
  // Creates the file, which must not exist yet (readable and writable).
  bool createNew = false;
  // A final symbolic link or reparse point is opened as itself rather than
  // followed (or refused, where the system cannot open a link), and neither
  // the open nor, later, a read or write of a FIFO or device waits for it.
  bool noFollow = false;
};

// Opens the name in the folder; returns 0 and the file, or the error.
int openAt(Folder folder, const std::string& name, const OpenOptions& options, File& file);

// Reads up to n bytes at the file's position; returns the count (0 at the
// end) or minus the error.
long readSome(File file, char* p, std::size_t n);

// Writes all n bytes at the file's position (the standard streams); returns 0
// or the error.
int writeAll(File file, const char* p, std::size_t n);

// Writes all n bytes at the offset, leaving the position where it was;
// returns 0 or the error, and how many bytes were written.
int writeAllAt(File file, const char* p, std::size_t n, std::int64_t offset, std::size_t& written);

// Sets the position for the next read; returns 0 or the error.
int seek(File file, std::int64_t offset);

// The file's size in bytes; returns 0 or the error.
int sizeOf(File file, std::int64_t& size);

// Cuts the file at the offset; returns 0 or the error.
int cutAt(File file, std::int64_t offset);

// Closes the file; returns 0 or the error.
int close(File file);

// A second number for the open file, which reads on from where the file
// stands and is closed on its own, leaving the first open (a unit that
// reads standard input closes its copy); returns 0 and the copy, or the
// error.
int duplicate(File file, File& copy);

// What the process's standard output and error are, as one look at each
// found them.
struct StreamFacts {
  Facts out;
  Facts err;
};

// The program's arguments as the layer takes names: UTF-8 text. Windows
// hands a program its command line as UTF-16, which is made UTF-8 here
// (the C runtime's argv would hold it in the system's code page); elsewhere
// the arguments are the bytes given, and argv itself is returned. The text
// lives as long as the process.
char** programArguments(int argc, char** argv);

// Makes the process ready for a run: a standard stream that is closed when
// the program starts keeps its number reserved (so that no file opened later
// takes it), and a write to a pipe whose reader has gone, or past the
// process's file size limit, fails as a write rather than killing the
// process. The look that finds a stream closed also tells what an open one
// is: the run compares the files it opens with them.
StreamFacts prepareProcess();

// Holds every signal that can end the process from outside and that can be
// held (all but KILL and STOP, and those that a fault of the run itself
// raises; Ctrl-C and Ctrl-Break on Windows) while a file is cut and written
// again, so that a run that is ended then ends after the file is whole;
// releaseSignals restores the mask, and a held signal ends the process.
void holdSignals();
void releaseSignals();

#ifdef MORV_COVERAGE
// A coverage build only: writes the process's counts, which std::_Exit
// would drop, with the soft limits that a test lowered for the run (open
// files, file size) lifted again.
void writeCoverageCounts();
#endif

// What an error means, as far as the layer tells errors apart.
enum class ErrorKind {
  Other,
  DiskFull,
  QuotaExceeded,
  FileTooLarge,
  InputOutput,
  ReadOnlyFileSystem,
  NotPositionable,
  AccessDenied,
  NotPermitted,  // the file may not be changed (immutable or append-only)
  Locked,
  ReaderGone,
  IsFolder,
  NotAFolder,
  NameTooLong,
  TooManyLinks,
  SystemLimit,
  TooManyOpen,
  ProgramRunning,
  NoDevice,
  NotFound,
  Exists,
  Closed,
};

ErrorKind errorKind(int error);

}  // namespace recio::os
