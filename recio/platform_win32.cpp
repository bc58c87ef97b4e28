// The layer's operating-system services on Windows. The layer's file numbers
// are places in a table of handles (0, 1 and 2 are the standard handles);
// reads and writes go straight to ReadFile and WriteFile, so no byte is
// translated on its way. Disk files are read and written at explicit
// offsets, with the read position kept in the table.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "recio/platform.h"

namespace recio::os {

namespace {

struct Entry {
  HANDLE handle = INVALID_HANDLE_VALUE;
  std::int64_t position = 0;
  bool inUse = false;
  bool disk = false;    // read at offsets; otherwise read as a stream
  bool folder = false;  // opened to be looked at only
};

std::vector<Entry>& table() {
  static std::vector<Entry> entries(3);
  return entries;
}

Entry* entryOf(File file) {
  std::vector<Entry>& t = table();
  if (file < 0 || static_cast<std::size_t>(file) >= t.size()) return nullptr;
  Entry& e = t[static_cast<std::size_t>(file)];
  if (file <= 2 && !e.inUse) {
    // A standard handle, as the process has it now; none when it is closed.
    static const DWORD which[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    e.handle = ::GetStdHandle(which[file]);
    return e.handle == nullptr || e.handle == INVALID_HANDLE_VALUE ? nullptr : &e;
  }
  return e.inUse ? &e : nullptr;
}

File addEntry(HANDLE h, bool folder) {
  std::vector<Entry>& t = table();
  std::size_t i = 3;
  while (i < t.size() && t[i].inUse) ++i;
  if (i == t.size()) t.emplace_back();
  Entry& e = t[i];
  e.handle = h;
  e.position = 0;
  e.inUse = true;
  e.folder = folder;
  e.disk = ::GetFileType(h) == FILE_TYPE_DISK;
  return static_cast<File>(i);
}

// Folders given to runs, by number from 0 up; currentFolder is not among them.
std::vector<std::wstring>& folders() {
  static std::vector<std::wstring> f;
  return f;
}

std::wstring wide(const std::string& s) {
  if (s.empty()) return {};
  int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::wstring pathIn(Folder folder, const std::string& name) {
  std::wstring w = wide(name);
  if (folder == currentFolder || folder < 0 ||
      static_cast<std::size_t>(folder) >= folders().size()) {
    return w;
  }
  bool absolute =
      (w.size() >= 2 && w[1] == L':') || (!w.empty() && (w[0] == L'\\' || w[0] == L'/'));
  if (absolute) return w;
  return folders()[static_cast<std::size_t>(folder)] + L'\\' + w;
}

// The final path of the open file ("\\?\C:\games\temp"), empty when the
// system does not give it.
std::wstring finalPathOf(HANDLE h) {
  std::wstring p(MAX_PATH, L'\0');
  DWORD n = ::GetFinalPathNameByHandleW(h, p.data(), static_cast<DWORD>(p.size()), 0);
  if (n >= p.size()) {
    p.resize(n + 1);
    n = ::GetFinalPathNameByHandleW(h, p.data(), static_cast<DWORD>(p.size()), 0);
  }
  if (n == 0 || n >= p.size()) return {};
  p.resize(n);
  return p;
}

bool samePath(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The final path of the folder's own entry of the name, whatever is there;
// empty for a name with a folder part, or when the system does not give the
// folder's final path.
std::wstring ownPathOf(Folder folder, const std::string& name) {
  if (name.find_first_of("/\\:") != std::string::npos) return {};
  const std::wstring at =
      folder == currentFolder || folder < 0 || static_cast<std::size_t>(folder) >= folders().size()
          ? std::wstring(L".")
          : folders()[static_cast<std::size_t>(folder)];
  HANDLE f = ::CreateFileW(at.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (f == INVALID_HANDLE_VALUE) return {};
  std::wstring own = finalPathOf(f);
  ::CloseHandle(f);
  if (own.empty()) return {};
  if (own.back() != L'\\') own += L'\\';
  return own + wide(name);
}

Kind kindOfAttributes(DWORD a, bool followLink) {
  if (!followLink && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Kind::Link;
  if ((a & FILE_ATTRIBUTE_DIRECTORY) != 0) return Kind::Folder;
  if ((a & FILE_ATTRIBUTE_DEVICE) != 0) return Kind::Device;
  return Kind::Plain;
}

// The kind of what an open handle reaches; Missing when it cannot be told.
Kind kindOfHandle(HANDLE h, bool followLink) {
  switch (::GetFileType(h)) {
    case FILE_TYPE_CHAR:
      return Kind::Device;
    case FILE_TYPE_PIPE:
      return Kind::Fifo;
    case FILE_TYPE_DISK:
      break;
    default:
      return Kind::Other;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(h, &info) != 0) {
    return kindOfAttributes(info.dwFileAttributes, followLink);
  }
  // Wine refuses that information for a standard handle made from a file
  // that the shell redirected to, and gives the basic information.
  FILE_BASIC_INFO basic;
  if (::GetFileInformationByHandleEx(h, FileBasicInfo, &basic, sizeof basic) == 0) {
    return Kind::Missing;
  }
  return kindOfAttributes(basic.FileAttributes, followLink);
}

// No such device: the error of an open of a socket file under Wine, which
// not every compiler's headers name.
constexpr DWORD noSuchDevice = 433;

// The kind of the name, told by opening it to be looked at only: neither
// read nor written, and never followed where the system can open a link
// itself. Where it cannot (Wine opens what a Unix symbolic link leads to),
// a name whose opened file is not the folder's own entry is a link.
Kind kindByOpening(Folder folder, const std::string& name, const std::wstring& p, bool followLink) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE h = ::CreateFileW(p.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // A name there that even this open refuses as no device is a socket
    // file (or a link to one: Wine cannot tell the two apart).
    return ::GetLastError() == noSuchDevice ? Kind::Socket : Kind::Missing;
  }
  Kind k = Kind::Missing;
  if (!followLink) {
    const std::wstring got = finalPathOf(h);
    const std::wstring own = ownPathOf(folder, name);
    if (!got.empty() && !own.empty() && !samePath(got, own)) k = Kind::Link;
  }
  if (k == Kind::Missing) k = kindOfHandle(h, followLink);
  ::CloseHandle(h);
  return k;
}

// The tag of the reparse point of that name (what kind of link it is); 0
// when it cannot be told.
DWORD reparseTagOf(const std::wstring& p) {
  WIN32_FIND_DATAW found;
  HANDLE f = ::FindFirstFileW(p.c_str(), &found);
  if (f == INVALID_HANDLE_VALUE) return 0;
  ::FindClose(f);
  return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? found.dwReserved0 : 0;
}

}  // namespace

Folder openFolder(const std::string& path) {
  std::wstring w = wide(path);
  DWORD n = ::GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
  if (n == 0) return noFolder;
  std::wstring full(n, L'\0');
  n = ::GetFullPathNameW(w.c_str(), n, full.data(), nullptr);
  full.resize(n);
  DWORD a = ::GetFileAttributesW(full.c_str());
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY) == 0) return noFolder;
  while (!full.empty() && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  folders().push_back(full);
  return static_cast<Folder>(folders().size() - 1);
}

void closeFolder(Folder) {}

int enterFolder(const std::string& path) {
  return ::SetCurrentDirectoryW(wide(path).c_str()) != 0 ? 0 : static_cast<int>(::GetLastError());
}

Kind kindAt(Folder folder, const std::string& name, bool followLink) {
  std::wstring p = pathIn(folder, name);
  DWORD a = ::GetFileAttributesW(p.c_str());
  if (a == INVALID_FILE_ATTRIBUTES) {
    // Wine gives no attributes for a device, a FIFO or a socket file, nor
    // for a link to one: what is there is opened to be looked at.
    const DWORD e = ::GetLastError();
    if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return Kind::Missing;
    return kindByOpening(folder, name, p, followLink);
  }
  if ((a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    // A socket file of the local domain is a reparse point of its own tag.
    if (reparseTagOf(p) == IO_REPARSE_TAG_AF_UNIX) return Kind::Socket;
    // What a link leads to: a link whose target is missing is missing.
    if (followLink) return kindByOpening(folder, name, p, true);
  }
  return kindOfAttributes(a, followLink);
}

namespace {

// The kind of an open file; Missing when it cannot be told.
Kind kindOf(File file) {
  Entry* e = entryOf(file);
  return e == nullptr ? Kind::Missing : kindOfHandle(e->handle, false);
}

// The identity of a file on a disk. The file-id information is asked first:
// it is given also for a standard handle that Wine made from a file the
// shell redirected to, where the older by-handle information is refused.
bool identityOfHandle(HANDLE h, Identity& id) {
  FILE_ID_INFO ids;
  if (::GetFileInformationByHandleEx(h, FileIdInfo, &ids, sizeof ids) != 0) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    static_assert(sizeof ids.FileId.Identifier == 16);
    std::memcpy(&low, ids.FileId.Identifier, 8);
    std::memcpy(&high, ids.FileId.Identifier + 8, 8);
    id = Identity{ids.VolumeSerialNumber ^ high, low};
    return true;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(h, &info) == 0) return false;
  id = Identity{info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

// The identity of an open file; false when it has none (a pipe, a console,
// a closed stream).
bool identityOf(File file, Identity& id) {
  Entry* e = entryOf(file);
  if (e == nullptr || ::GetFileType(e->handle) != FILE_TYPE_DISK) return false;
  return identityOfHandle(e->handle, id);
}

// How many names (hard links) the open file has; 0 when it cannot be told.
std::uint64_t namesOf(File file) {
  Entry* e = entryOf(file);
  if (e == nullptr) return 0;
  FILE_STANDARD_INFO info;
  if (::GetFileInformationByHandleEx(e->handle, FileStandardInfo, &info, sizeof info) == 0) {
    return 0;
  }
  return info.NumberOfLinks;
}

}  // namespace

Facts factsOf(File file) {
  Facts f;
  f.kind = kindOf(file);
  if (f.kind == Kind::Missing) return f;
  f.hasIdentity = identityOf(file, f.id);
  f.names = namesOf(file);
  if (f.kind == Kind::Plain && sizeOf(file, f.size) != 0) f.size = 0;
  return f;
}

bool sameIdentity(const Identity& a, const Identity& b) {
  const bool volumes = a.device == b.device || a.device == 0 || b.device == 0;
  return volumes && a.index == b.index;
}

Sameness sameFile(File a, File b) {
  Entry* x = entryOf(a);
  Entry* y = entryOf(b);
  if (x == nullptr || y == nullptr || ::GetFileType(x->handle) != FILE_TYPE_DISK ||
      ::GetFileType(y->handle) != FILE_TYPE_DISK) {
    return Sameness::Different;
  }
  Identity i;
  Identity j;
  if (identityOfHandle(x->handle, i) && identityOfHandle(y->handle, j)) {
    return sameIdentity(i, j) ? Sameness::Same : Sameness::Different;
  }
  const std::wstring p = finalPathOf(x->handle);
  const std::wstring q = finalPathOf(y->handle);
  if (p.empty() || q.empty()) return Sameness::Unknown;
  return samePath(p, q) ? Sameness::Same : Sameness::Different;
}

// The identities that the looks learned do not settle sameness here (Wine's
// redirected standard handles, files without an identity): the files are
// looked at again.
Sameness sameFile(File a, const Facts&, File b, const Facts&) {
  return sameFile(a, b);
}

bool plantedByOther(Folder, const Facts&, int& lookError) {
  // Files here are shared through their access lists, not by owner and mode.
  lookError = 0;
  return false;
}

bool isOwnEntry(Folder folder, const std::string& name, File file) {
  // A link that the system shows as a plain file (Wine shows a Unix symbolic
  // link so) is seen by where the opened file really is.
  Entry* e = entryOf(file);
  if (e == nullptr) return true;
  const std::wstring got = finalPathOf(e->handle);
  const std::wstring own = ownPathOf(folder, name);
  return got.empty() || own.empty() || samePath(got, own);
}

int openAt(Folder folder, const std::string& name, const OpenOptions& options, File& file) {
  std::wstring p = pathIn(folder, name);
  DWORD access = 0;
  switch (options.access) {
    case Access::ReadWrite:
      access = GENERIC_READ | GENERIC_WRITE;
      break;
    case Access::Read:
      access = GENERIC_READ;
      break;
    case Access::Write:
      access = GENERIC_WRITE;
      break;
  }
  DWORD flags = FILE_ATTRIBUTE_NORMAL;
  if (options.noFollow) flags |= FILE_FLAG_OPEN_REPARSE_POINT;
  bool folderOpen = false;
  if (!options.createNew) {
    // A folder is opened for reading only, to be looked at, as on POSIX;
    // asked to be written, it refuses.
    DWORD a = ::GetFileAttributesW(p.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        !(options.noFollow && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0)) {
      if (options.access != Access::Read) return ERROR_DIRECTORY;
      flags |= FILE_FLAG_BACKUP_SEMANTICS;
      folderOpen = true;
    }
  }
  // Shared every way, so that the game or an editor may keep the file open.
  HANDLE h =
      ::CreateFileW(p.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, options.createNew ? CREATE_NEW : OPEN_EXISTING, flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) return static_cast<int>(::GetLastError());
  file = addEntry(h, folderOpen);
  return 0;
}

long readSome(File file, char* p, std::size_t n) {
  Entry* e = entryOf(file);
  if (e == nullptr) return -static_cast<long>(ERROR_INVALID_HANDLE);
  if (e->folder) return -static_cast<long>(ERROR_DIRECTORY);
  DWORD want = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
  DWORD got = 0;
  if (e->disk) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(e->position);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(e->position) >> 32);
    if (::ReadFile(e->handle, p, want, &got, &at) == 0) {
      DWORD err = ::GetLastError();
      if (err != ERROR_HANDLE_EOF) return -static_cast<long>(err);
      got = 0;
    }
    e->position += got;
    return static_cast<long>(got);
  }
  if (::ReadFile(e->handle, p, want, &got, nullptr) == 0) {
    DWORD err = ::GetLastError();
    // The writer of a pipe has gone: the end of the stream.
    if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return 0;
    return -static_cast<long>(err);
  }
  return static_cast<long>(got);
}

namespace {

// Writes all n bytes to the handle, at the offset when one is given (the
// handle's position then stays where it was), else at its position, in
// pieces that WriteFile takes; `written` counts the bytes moved, also when a
// call fails part way.
int moveAll(HANDLE h, const char* p, std::size_t n, const std::int64_t* offset,
            std::size_t& written) {
  written = 0;
  while (n > 0) {
    DWORD want = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
    DWORD done = 0;
    OVERLAPPED at{};
    if (offset != nullptr) {
      const std::uint64_t where = static_cast<std::uint64_t>(*offset) + written;
      at.Offset = static_cast<DWORD>(where);
      at.OffsetHigh = static_cast<DWORD>(where >> 32);
    }
    if (::WriteFile(h, p, want, &done, offset != nullptr ? &at : nullptr) == 0) {
      return static_cast<int>(::GetLastError());
    }
    if (done == 0) return ERROR_DISK_FULL;
    p += done;
    n -= done;
    written += done;
  }
  return 0;
}

}  // namespace

int writeAll(File file, const char* p, std::size_t n) {
  Entry* e = entryOf(file);
  if (e == nullptr) return ERROR_INVALID_HANDLE;
  std::size_t written;
  return moveAll(e->handle, p, n, nullptr, written);
}

int writeAllAt(File file, const char* p, std::size_t n, std::int64_t offset, std::size_t& written) {
  written = 0;
  Entry* e = entryOf(file);
  if (e == nullptr) return ERROR_INVALID_HANDLE;
  if (e->folder) return ERROR_ACCESS_DENIED;
  return moveAll(e->handle, p, n, &offset, written);
}

int seek(File file, std::int64_t offset) {
  Entry* e = entryOf(file);
  if (e == nullptr) return ERROR_INVALID_HANDLE;
  if (!e->disk) return ERROR_SEEK_ON_DEVICE;
  e->position = offset;
  return 0;
}

int sizeOf(File file, std::int64_t& size) {
  Entry* e = entryOf(file);
  if (e == nullptr) return ERROR_INVALID_HANDLE;
  LARGE_INTEGER s;
  if (::GetFileSizeEx(e->handle, &s) == 0) return static_cast<int>(::GetLastError());
  size = s.QuadPart;
  return 0;
}

int cutAt(File file, std::int64_t offset) {
  Entry* e = entryOf(file);
  if (e == nullptr) return ERROR_INVALID_HANDLE;
  LARGE_INTEGER at;
  at.QuadPart = offset;
  if (::SetFilePointerEx(e->handle, at, nullptr, FILE_BEGIN) == 0 ||
      ::SetEndOfFile(e->handle) == 0) {
    return static_cast<int>(::GetLastError());
  }
  return 0;
}

int close(File file) {
  Entry* e = entryOf(file);
  if (e == nullptr) return ERROR_INVALID_HANDLE;
  int r = ::CloseHandle(e->handle) != 0 ? 0 : static_cast<int>(::GetLastError());
  *e = Entry{};
  return r;
}

int duplicate(File file, File& copy) {
  Entry* e = entryOf(file);
  if (e == nullptr) return ERROR_INVALID_HANDLE;
  HANDLE self = ::GetCurrentProcess();
  HANDLE h = INVALID_HANDLE_VALUE;
  if (::DuplicateHandle(self, e->handle, self, &h, 0, FALSE, DUPLICATE_SAME_ACCESS) == 0) {
    return static_cast<int>(::GetLastError());
  }
  copy = addEntry(h, e->folder);
  // A disk file is read at offsets kept here: from where the handle stands.
  Entry& c = table()[static_cast<std::size_t>(copy)];
  LARGE_INTEGER at{};
  if (c.disk && ::SetFilePointerEx(h, at, &at, FILE_CURRENT) != 0) c.position = at.QuadPart;
  return 0;
}

namespace {

// Held while a file is written over and cut: a Ctrl-C or Ctrl-Break that
// comes then waits for it before the process is ended.
SRWLOCK rewriting = SRWLOCK_INIT;

BOOL WINAPI onConsoleControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    ::AcquireSRWLockExclusive(&rewriting);
    ::ReleaseSRWLockExclusive(&rewriting);
  }
  return FALSE;  // the system's own handling ends the process
}

}  // namespace

char** programArguments(int argc, char** argv) {
  int n = 0;
  wchar_t** given = ::CommandLineToArgvW(::GetCommandLineW(), &n);
  if (given == nullptr || n != argc) {
    if (given != nullptr) ::LocalFree(given);
    return argv;
  }
  static std::vector<std::string> text;
  static std::vector<char*> pointers;
  text.assign(static_cast<std::size_t>(n), std::string());
  for (int i = 0; i < n; ++i) {
    const int len = static_cast<int>(std::wcslen(given[i]));
    const int k = ::WideCharToMultiByte(CP_UTF8, 0, given[i], len, nullptr, 0, nullptr, nullptr);
    std::string& t = text[static_cast<std::size_t>(i)];
    t.resize(static_cast<std::size_t>(k));
    ::WideCharToMultiByte(CP_UTF8, 0, given[i], len, t.data(), k, nullptr, nullptr);
  }
  ::LocalFree(given);
  pointers.clear();
  for (std::string& t : text) pointers.push_back(t.data());
  pointers.push_back(nullptr);
  return pointers.data();
}

StreamFacts prepareProcess() {
  // No signal stands in for a failing write here, and a missing standard
  // handle is never given to a file that is opened later. Ctrl-C and
  // Ctrl-Break wait for a file being written over.
  ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
  return StreamFacts{factsOf(standardOutput), factsOf(standardError)};
}

void holdSignals() {
  ::AcquireSRWLockExclusive(&rewriting);
}

void releaseSignals() {
  ::ReleaseSRWLockExclusive(&rewriting);
}

ErrorKind errorKind(int error) {
  switch (static_cast<DWORD>(error)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ErrorKind::DiskFull;
    case ERROR_NOT_ENOUGH_QUOTA:
      return ErrorKind::QuotaExceeded;
    case ERROR_FILE_TOO_LARGE:
      return ErrorKind::FileTooLarge;
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
    case ERROR_IO_DEVICE:
      return ErrorKind::InputOutput;
    case ERROR_WRITE_PROTECT:
      return ErrorKind::ReadOnlyFileSystem;
    case ERROR_SEEK_ON_DEVICE:
    case ERROR_NEGATIVE_SEEK:
      return ErrorKind::NotPositionable;
    case ERROR_ACCESS_DENIED:
      return ErrorKind::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return ErrorKind::Locked;
    // The reader of a pipe has gone: the pipe is closed (Wine says so of a
    // pipe whose reader has ended), being closed, or broken.
    case ERROR_PIPE_NOT_CONNECTED:
    case ERROR_NO_DATA:
    case ERROR_BROKEN_PIPE:
      return ErrorKind::ReaderGone;
    case ERROR_DIRECTORY:
      return ErrorKind::IsFolder;
    case ERROR_FILENAME_EXCED_RANGE:
      return ErrorKind::NameTooLong;
    case ERROR_CANT_RESOLVE_FILENAME:
      return ErrorKind::TooManyLinks;
    case ERROR_TOO_MANY_OPEN_FILES:
      return ErrorKind::TooManyOpen;
    case noSuchDevice:
      return ErrorKind::NoDevice;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ErrorKind::NotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return ErrorKind::Exists;
    case ERROR_INVALID_HANDLE:
      return ErrorKind::Closed;
    default:
      return ErrorKind::Other;
  }
}

}  // namespace recio::os
