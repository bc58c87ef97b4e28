// The POSIX system calls of recio/posix_calls.h over a file system in
// memory: see recio/memory_system.h.
#include "recio/memory_system.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <utility>

#include "recio/posix_calls.h"

namespace recio::memory {

namespace {

// What a name leads to. The folder and the descriptors share it through NodePtr, so an entry whose
// name is given to another node lives on, bytes and all, while a descriptor still holds it.
struct Node {
  Entry entry;
  // Given by makeNode and shown as st_ino: a file put anew under the same name can be told from
  // the one before it.
  std::uint64_t index = 0;
  std::map<std::string, std::shared_ptr<Node>> names;  // a folder's entries
};

using NodePtr = std::shared_ptr<Node>;

// One open descriptor. A copy of it shares the node, and so the bytes, but has its own position.
struct Descriptor {
  NodePtr node;
  // The name as it was given to openat (a link's own name, not its target's); begin takes it for
  // the records of calls made by number.
  std::string name;
  off_t position = 0;
  bool canRead = false;
  bool canWrite = false;
};

constexpr int maxDescriptors = 256;

struct System {
  NodePtr root;
  NodePtr streams[3];  // standard input, output and error
  // The index is the descriptor's number, and an empty element is a closed one that newDescriptor
  // may give out again.
  std::vector<std::optional<Descriptor>> fds;
  // Not set back by resetSystem, so that nodes made after a reset never repeat the number of one
  // kept from before it.
  std::uint64_t nextIndex = 1;
  long count = 0;
  // The setting of keepLog outlasts a reset, which clears the records alone.
  bool logging = false;
  std::vector<CallRecord> records;
  std::vector<Fault> faults;
  std::vector<FiredFault> fired;
  struct Replacement {
    long call;
    std::string name;
    Entry entry;
  };
  std::vector<Replacement> replacements;
  bool held = false;        // the signals that end a run are blocked
  bool endPending = false;  // an End met while they were
  bool ended = false;       // the run was ended: the process is gone

  NodePtr makeNode(Entry e) {
    auto n = std::make_shared<Node>();
    n->entry = std::move(e);
    n->index = nextIndex++;
    return n;
  }
};

System& sys() {
  static System s;
  return s;
}

NodePtr streamNode(System& s, bool readable, bool writable) {
  Entry e;
  e.kind = Kind::Fifo;
  e.readable = readable;
  e.writable = writable;
  return s.makeNode(e);
}

void resetSystem(System& s) {
  // The folder and the three streams keep their nodes (and the storage of
  // their bytes) from one reset to the next: runs one after another cost no
  // allocations for them.
  if (s.root) {
    s.root->names.clear();
  } else {
    s.root = s.makeNode(Entry{Kind::Folder, {}, true, true, {}});
  }
  // Closes whatever was open and cuts the table back to three, so that the first descriptor opened
  // after a reset is 3 again.
  s.fds.assign(3, std::nullopt);
  const char* names[] = {"standard input", "standard output", "standard error"};
  for (int i = 0; i < 3; ++i) {
    NodePtr& stream = s.streams[static_cast<std::size_t>(i)];
    if (stream) {
      // The string is moved out before the entry is overwritten and then moved back in empty,
      // which is what keeps its storage. The new entry also makes the stream a FIFO again after
      // standardOutputIsFile.
      std::string bytes = std::move(stream->entry.bytes);
      bytes.clear();
      stream->entry = Entry{Kind::Fifo, std::move(bytes), i == 0, i != 0, {}};
    } else {
      stream = streamNode(s, i == 0, i != 0);
    }
    Descriptor d;
    d.node = stream;
    d.name = names[i];
    d.canRead = i == 0;
    d.canWrite = i != 0;
    s.fds[static_cast<std::size_t>(i)] = d;
  }
  s.count = 0;
  s.records.clear();
  s.faults.clear();
  s.fired.clear();
  s.replacements.clear();
  s.held = false;
  s.endPending = false;
  s.ended = false;
}

// Every use of the state passes through here or through reset, so a program that never calls reset
// still finds the folder and the streams in place.
System& ready() {
  System& s = sys();
  if (!s.root) resetSystem(s);
  return s;
}

// Ends the run as a signal ends a process: its descriptors are closed and
// it makes no more calls.
[[noreturn]] void endNow(System& s) {
  // Starts at 3: the standard streams stay open, so that what the run wrote before its end can
  // still be looked at.
  for (std::size_t i = 3; i < s.fds.size(); ++i) s.fds[i].reset();
  // Set before the throw, since destructors that run while Ended passes may make calls: begin then
  // answers them with EBADF, uncounted.
  s.ended = true;
  throw Ended{};
}

// Counts the call and logs it; returns the fault planned for it, if any.
// A replacement planned for the call is made first; an end planned for it
// ends the run here, or once the signals are let go when they are held.
const Fault* begin(Call call, int fd, const char* name) {
  System& s = ready();
  if (s.ended) {
    // Static because the caller gets a pointer to it.
    static const Fault gone{0, FaultKind::Fail, EBADF};
    return &gone;
  }
  // Counted before the plans are compared, which makes the first call after a reset number 1.
  ++s.count;
  const Fault* planned = nullptr;
  bool ends = false;
  for (const auto& r : s.replacements) {
    // A fresh node rather than a change to the old one: descriptors already open keep the former
    // file, and the name shows a new st_ino.
    if (r.call == s.count) s.root->names[r.name] = s.makeNode(r.entry);
  }
  // Of several faults for one call the last one added counts, except that an End beats the others
  // in either order: Fail then End lets End overwrite planned, and End then Fail skips the Fail
  // because ends is set.
  for (const Fault& f : s.faults) {
    if (f.call != s.count) continue;
    if (f.kind == FaultKind::End) {
      ends = true;
      planned = &f;
    } else if (!ends) {
      planned = &f;
    }
  }
  // The usual call leaves here, before a record and its name are copied.
  if (!s.logging && planned == nullptr) return nullptr;
  CallRecord r{call, fd, {}};
  if (name != nullptr) {
    r.name = name;
  } else if (fd >= 0 && static_cast<std::size_t>(fd) < s.fds.size() &&
             s.fds[static_cast<std::size_t>(fd)]) {
    r.name = s.fds[static_cast<std::size_t>(fd)]->name;
  }
  // The record is copied here and moved from on the next line, so the two steps can't change
  // places. Both come before the end is carried out, so that the call that ended the run is
  // recorded too.
  if (planned != nullptr) s.fired.push_back(FiredFault{*planned, r});
  if (s.logging) s.records.push_back(std::move(r));
  if (ends) {
    if (!s.held) endNow(s);
    // The call goes on as if nothing were planned; sigprocmask carries out the end when it lets
    // the signals go.
    s.endPending = true;
    return nullptr;
  }
  return planned;
}

// Applies a failing or interrupting fault: errno set, -1 to return; nullptr
// and 0 for none or a short one.
bool failsWith(const Fault* f) {
  if (f == nullptr || (f->kind != FaultKind::Fail && f->kind != FaultKind::Interrupt)) {
    return false;
  }
  errno = f->kind == FaultKind::Interrupt ? EINTR : f->error;
  return true;
}

// Halves the count for a Short fault: 5 becomes 2. A count of 1 stays 1, because a read that gave
// 0 would look like the end of the file.
std::size_t shortened(const Fault* f, std::size_t n) {
  if (f == nullptr || f->kind != FaultKind::Short || n < 2) return n;
  return n / 2;
}

// The open descriptor of that number, or nullptr. The pointer leads into the table, so it holds
// only until the table grows or the descriptor is closed.
Descriptor* descriptor(int fd) {
  System& s = ready();
  if (fd < 0 || static_cast<std::size_t>(fd) >= s.fds.size() ||
      !s.fds[static_cast<std::size_t>(fd)]) {
    return nullptr;
  }
  return &*s.fds[static_cast<std::size_t>(fd)];
}

// The folder that a call by name works in: the one root for AT_FDCWD, or an open descriptor's node
// when that is a folder. Callers turn nullptr into EBADF.
Node* folderOf(int folder) {
  System& s = ready();
  if (folder == AT_FDCWD) return s.root.get();
  Descriptor* d = descriptor(folder);
  if (d == nullptr || d->node->entry.kind != Kind::Folder) return nullptr;
  return d->node.get();
}

int failure(int error) {
  errno = error;
  return -1;
}

// The entry the name leads to in the folder, following links when asked;
// sets the error and gives nullptr when there is none.
NodePtr lookUp(Node* folder, const std::string& name, bool follow, int& error) {
  std::string n = name;
  // Eight names are looked up at most. A chain of seven links ends at its file on the eighth; with
  // eight links, or a link to itself, the loop runs out and gives ELOOP.
  for (int depth = 0; depth < 8; ++depth) {
    // A link's target comes through here as well, so links lead only to names in the same folder,
    // never along a path.
    if (n.empty() || n.find('/') != std::string::npos) {
      error = ENOENT;
      return nullptr;
    }
    auto it = folder->names.find(n);
    if (it == folder->names.end()) {
      error = ENOENT;
      return nullptr;
    }
    if (it->second->entry.kind != Kind::Link || !follow) return it->second;
    n = it->second->entry.target;
  }
  error = ELOOP;
  return nullptr;
}

// The type and permission bits for st_mode. A permission is given to owner, group and others
// alike: a plain file that can be read but not written is 0444, one with both is 0666, and a
// folder with both is 0777.
mode_t modeOf(const Entry& e) {
  mode_t perms = static_cast<mode_t>((e.readable ? 0444 : 0) | (e.writable ? 0222 : 0));
  switch (e.kind) {
    case Kind::Plain:
      return S_IFREG | perms;
    case Kind::Folder:
      return S_IFDIR | perms | 0111;
    case Kind::Fifo:
      return S_IFIFO | perms;
    case Kind::Device:
      return S_IFCHR | perms;
    case Kind::Link:
      return S_IFLNK | 0777;
  }
  return perms;
}

void fillStat(const Node& n, struct stat* st) {
  std::memset(st, 0, sizeof *st);
  st->st_mode = modeOf(n.entry);
  // The same device for all nodes, so that st_ino alone tells two of them apart.
  st->st_dev = 7;
  st->st_ino = static_cast<ino_t>(n.index);
  st->st_nlink = 1;
  // A link's size is the length of its target, as lstat gives it.
  st->st_size = n.entry.kind == Kind::Link ? static_cast<off_t>(n.entry.target.size())
                                           : static_cast<off_t>(n.entry.bytes.size());
}

// Takes the lowest free number, as POSIX asks, which may be 0, 1 or 2 once a standard stream is
// closed. The table grows only when it has no gap, and with all 256 in use the call fails with
// EMFILE.
int newDescriptor(Descriptor d) {
  System& s = ready();
  for (std::size_t i = 0; i < s.fds.size(); ++i) {
    if (!s.fds[i]) {
      s.fds[i] = std::move(d);
      return static_cast<int>(i);
    }
  }
  if (s.fds.size() >= maxDescriptors) return failure(EMFILE);
  s.fds.push_back(std::move(d));
  return static_cast<int>(s.fds.size() - 1);
}

// Nodes without a position: reads use their bytes up, and lseek and pwrite refuse them with
// ESPIPE.
bool streamLike(const Node& n) {
  return n.entry.kind == Kind::Fifo || n.entry.kind == Kind::Device;
}

// Compares nodes, not names, so any descriptor on the same FIFO counts, one open for both reading
// and writing included.
bool writtenByThisProcess(const Node& n) {
  for (const auto& d : ready().fds) {
    if (d && d->node.get() == &n && d->canWrite) return true;
  }
  return false;
}

}  // namespace

void reset() {
  resetSystem(sys());
}

void put(const std::string& name, Entry entry) {
  System& s = ready();
  s.root->names[name] = s.makeNode(std::move(entry));
}

void putFile(const std::string& name, std::string bytes) {
  Entry e;
  e.bytes = std::move(bytes);
  put(name, std::move(e));
}

// Does not follow links: a link's name gives nullptr even when it leads to a plain file.
const std::string* find(const std::string& name) {
  System& s = ready();
  auto it = s.root->names.find(name);
  if (it == s.root->names.end() || it->second->entry.kind != Kind::Plain) return nullptr;
  return &it->second->entry.bytes;
}

std::optional<std::string> get(const std::string& name) {
  const std::string* bytes = find(name);
  if (bytes == nullptr) return std::nullopt;
  return *bytes;
}

std::map<std::string, Kind> entries() {
  std::map<std::string, Kind> m;
  for (const auto& [name, node] : ready().root->names) m[name] = node->entry.kind;
  return m;
}

void putStandardInput(std::string bytes) {
  // Goes to the stream's own node, whatever descriptor 0 leads to by now.
  ready().streams[0]->entry.bytes = std::move(bytes);
}

// Follows descriptor 1, which must be open: after a dup2 onto it, these are the bytes of the file
// it was pointed at.
const std::string& standardOutput() {
  return ready().fds[1]->node->entry.bytes;
}
const std::string& standardError() {
  return ready().fds[2]->node->entry.bytes;
}

void clearStandardStreams() {
  for (std::size_t i = 0; i < 3; ++i) ready().fds[i]->node->entry.bytes.clear();
}

void standardOutputIsFile(std::string bytes) {
  Descriptor& d = *ready().fds[1];
  d.node->entry.kind = Kind::Plain;
  d.node->entry.bytes = std::move(bytes);
  // The next write starts after the bytes given: with "abc" it lands at 3 and leaves them as they
  // are.
  d.position = static_cast<off_t>(d.node->entry.bytes.size());
}

int openDescriptors() {
  System& s = ready();
  int k = 0;
  for (std::size_t i = 3; i < s.fds.size(); ++i) k += s.fds[i] ? 1 : 0;
  return k;
}

const char* callName(Call call) {
  switch (call) {
    case Call::Open:
      return "openat";
    case Call::StatAt:
      return "fstatat";
    case Call::Stat:
      return "fstat";
    case Call::Read:
      return "read";
    case Call::Write:
      return "write";
    case Call::WriteAt:
      return "pwrite";
    case Call::Seek:
      return "lseek";
    case Call::Cut:
      return "ftruncate";
    case Call::Close:
      return "close";
    case Call::Duplicate:
      return "dup2";
    case Call::Control:
      return "fcntl";
    case Call::Mask:
      return "sigprocmask";
  }
  return "?";
}

void addFault(const Fault& fault) {
  ready().faults.push_back(fault);
}
void replaceBefore(long call, const std::string& name, Entry entry) {
  ready().replacements.push_back({call, name, std::move(entry)});
}
const std::vector<FiredFault>& fired() {
  return ready().fired;
}

void keepLog(bool keep) {
  ready().logging = keep;
}
const std::vector<CallRecord>& log() {
  return ready().records;
}

}  // namespace recio::memory

namespace recio::os::sys {

using namespace recio::memory;

int openat(int folder, const char* name, int flags, mode_t mode) {
  if (failsWith(begin(Call::Open, -1, name))) return -1;
  Node* dir = folderOf(folder);
  if (dir == nullptr) return failure(EBADF);
  const int access = flags & O_ACCMODE;
  const bool wantRead = access == O_RDONLY || access == O_RDWR;
  const bool wantWrite = access == O_WRONLY || access == O_RDWR;
  int error = 0;
  // Looked up without following first, because O_EXCL must refuse a link as an existing name, even
  // one that leads nowhere, and O_NOFOLLOW must see the link itself.
  NodePtr here = lookUp(dir, name, false, error);
  if (here && (flags & O_CREAT) && (flags & O_EXCL)) return failure(EEXIST);
  NodePtr node;
  if (here && here->entry.kind == Kind::Link) {
    if (flags & O_NOFOLLOW) return failure(ELOOP);
    node = lookUp(dir, name, true, error);
    if (!node) return failure(error);
  } else if (here) {
    node = here;
  } else if (error == ENOENT && (flags & O_CREAT)) {
    Entry e;
    // The owner's bits alone decide, and no umask is applied: mode 0644 gives a file that can be
    // read and written, 0444 one that later opens for writing refuse with EACCES.
    e.readable = (mode & 0400) != 0;
    e.writable = (mode & 0200) != 0;
    node = ready().makeNode(e);
    dir->names[name] = node;
    // A file created for reading and writing opens so, whatever its mode.
    return newDescriptor(Descriptor{node, name, 0, wantRead, wantWrite});
  } else {
    return failure(error);
  }
  const Entry& e = node->entry;
  if ((flags & O_DIRECTORY) && e.kind != Kind::Folder) return failure(ENOTDIR);
  if (e.kind == Kind::Folder && wantWrite) return failure(EISDIR);
  if ((wantRead && !e.readable) || (wantWrite && !e.writable)) return failure(EACCES);
  return newDescriptor(Descriptor{node, name, 0, wantRead, wantWrite});
}

int fstatat(int folder, const char* name, struct stat* st, int flags) {
  if (failsWith(begin(Call::StatAt, -1, name))) return -1;
  Node* dir = folderOf(folder);
  if (dir == nullptr) return failure(EBADF);
  // The folder has no entry for itself, so lookUp would give ENOENT for this name.
  if (std::strcmp(name, ".") == 0) {
    fillStat(*dir, st);
    return 0;
  }
  int error = 0;
  NodePtr node = lookUp(dir, name, (flags & AT_SYMLINK_NOFOLLOW) == 0, error);
  if (!node) return failure(error);
  fillStat(*node, st);
  return 0;
}

int fstat(int fd, struct stat* st) {
  if (failsWith(begin(Call::Stat, fd, nullptr))) return -1;
  Descriptor* d = descriptor(fd);
  if (d == nullptr) return failure(EBADF);
  fillStat(*d->node, st);
  return 0;
}

ssize_t read(int fd, void* p, std::size_t n) {
  const Fault* f = begin(Call::Read, fd, nullptr);
  if (failsWith(f)) return -1;
  Descriptor* d = descriptor(fd);
  if (d == nullptr || !d->canRead) return failure(EBADF);
  Entry& e = d->node->entry;
  if (e.kind == Kind::Folder) return failure(EISDIR);
  n = shortened(f, n);
  if (streamLike(*d->node)) {
    // A FIFO that is empty while this process holds it open for writing
    // would keep the read waiting for ever: the run is its own writer.
    if (e.kind == Kind::Fifo && e.bytes.empty() && writtenByThisProcess(*d->node)) {
      return failure(EDEADLK);
    }
    // A FIFO or device gives its bytes once, whoever reads them.
    std::size_t k = std::min(n, e.bytes.size());
    std::memcpy(p, e.bytes.data(), k);
    e.bytes.erase(0, k);
    return static_cast<ssize_t>(k);
  }
  const auto size = static_cast<off_t>(e.bytes.size());
  // Also covers a position beyond the end, where the subtraction below would be negative and turn
  // into a huge count.
  if (d->position >= size) return 0;
  std::size_t k = std::min(n, static_cast<std::size_t>(size - d->position));
  std::memcpy(p, e.bytes.data() + d->position, k);
  d->position += static_cast<off_t>(k);
  return static_cast<ssize_t>(k);
}

namespace {

// Writes over what is there, keeps what lies after it, and fills a gap with zeros: 2 bytes at 5 in
// a file of 3 make 7 bytes, those at 3 and 4 zero.
void writeInto(std::string& bytes, const void* p, std::size_t n, off_t at) {
  const auto end = static_cast<std::size_t>(at) + n;
  if (bytes.size() < end) bytes.resize(end, '\0');
  std::memcpy(bytes.data() + at, p, n);
}

}  // namespace

ssize_t write(int fd, const void* p, std::size_t n) {
  const Fault* f = begin(Call::Write, fd, nullptr);
  if (failsWith(f)) return -1;
  Descriptor* d = descriptor(fd);
  if (d == nullptr || !d->canWrite) return failure(EBADF);
  n = shortened(f, n);
  Entry& e = d->node->entry;
  // A device takes the bytes and drops them; those in its entry are what reads give, and stay as
  // they were.
  if (e.kind == Kind::Device) return static_cast<ssize_t>(n);
  if (e.kind == Kind::Fifo) {
    e.bytes.append(static_cast<const char*>(p), n);
    return static_cast<ssize_t>(n);
  }
  writeInto(e.bytes, p, n, d->position);
  d->position += static_cast<off_t>(n);
  return static_cast<ssize_t>(n);
}

// Leaves the descriptor's position where it was, unlike write.
ssize_t pwrite(int fd, const void* p, std::size_t n, off_t offset) {
  const Fault* f = begin(Call::WriteAt, fd, nullptr);
  if (failsWith(f)) return -1;
  Descriptor* d = descriptor(fd);
  if (d == nullptr || !d->canWrite) return failure(EBADF);
  if (streamLike(*d->node)) return failure(ESPIPE);
  if (offset < 0) return failure(EINVAL);
  n = shortened(f, n);
  writeInto(d->node->entry.bytes, p, n, offset);
  return static_cast<ssize_t>(n);
}

off_t lseek(int fd, off_t offset, int whence) {
  if (failsWith(begin(Call::Seek, fd, nullptr))) return -1;
  Descriptor* d = descriptor(fd);
  if (d == nullptr) return failure(EBADF);
  if (streamLike(*d->node)) return failure(ESPIPE);
  // Any unknown whence falls into the size here and is refused before the base is used.
  off_t base = whence == SEEK_SET   ? 0
               : whence == SEEK_CUR ? d->position
                                    : static_cast<off_t>(d->node->entry.bytes.size());
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return failure(EINVAL);
  if (base + offset < 0) return failure(EINVAL);
  // May lie beyond the end: the file keeps its size until a write there fills the gap with zeros.
  d->position = base + offset;
  return d->position;
}

// Cuts the file or lengthens it with zeros. Positions stay, so one may be left beyond the new end.
int ftruncate(int fd, off_t length) {
  if (failsWith(begin(Call::Cut, fd, nullptr))) return -1;
  Descriptor* d = descriptor(fd);
  if (d == nullptr) return failure(EBADF);
  if (!d->canWrite || d->node->entry.kind != Kind::Plain || length < 0) return failure(EINVAL);
  d->node->entry.bytes.resize(static_cast<std::size_t>(length), '\0');
  return 0;
}

int close(int fd) {
  // Comes before the descriptor is freed, since the record takes its name from it; the fault is
  // applied only afterwards.
  const Fault* f = begin(Call::Close, fd, nullptr);
  Descriptor* d = descriptor(fd);
  if (d == nullptr) return failure(EBADF);
  // The descriptor is freed whatever the outcome.
  ready().fds[static_cast<std::size_t>(fd)].reset();
  if (failsWith(f)) return -1;
  return 0;
}

int dup2(int fd, int to) {
  if (failsWith(begin(Call::Duplicate, fd, nullptr))) return -1;
  Descriptor* d = descriptor(fd);
  if (d == nullptr || to < 0 || to >= maxDescriptors) return failure(EBADF);
  System& s = ready();
  if (static_cast<std::size_t>(to) >= s.fds.size()) s.fds.resize(static_cast<std::size_t>(to) + 1);
  s.fds[static_cast<std::size_t>(to)] = *d;
  return to;
}

int fcntl(int fd, int command, int arg) {
  if (failsWith(begin(Call::Control, fd, nullptr))) return -1;
  Descriptor* d = descriptor(fd);
  if (d == nullptr) return failure(EBADF);
  // Only the copy of a descriptor onto the lowest free number is made; the
  // copy keeps a position of its own from here, as after dup2.
  if (command != F_DUPFD_CLOEXEC || arg != 0) return failure(EINVAL);
  // The descriptor is copied into the argument before newDescriptor can grow the table that d
  // points into.
  return newDescriptor(*d);
}

// Nothing to do: the only signal here is an End of the plan.
void ignoreSignals() {}

uid_t geteuid() {
  // The user of the run owns every entry.
  return 0;
}

int sigprocmask(int how, const sigset_t* set, sigset_t* old) {
  System& s = ready();
  if (s.ended) return failure(EBADF);
  // Given a valid set it neither fails nor is interrupted: only an end
  // planned for it has an effect.
  begin(Call::Mask, -1, nullptr);
  if (old != nullptr) sigemptyset(old);
  // SIGTERM stands for all the signals that end a run. The mask changes only after begin, so an
  // End planned for the blocking call itself ends the run at once.
  if (how == SIG_BLOCK && set != nullptr && sigismember(set, SIGTERM) == 1) {
    s.held = true;
  } else if (how == SIG_SETMASK || how == SIG_UNBLOCK) {
    s.held = false;
    // An End met while the signals were held, one planned for this very call included, takes
    // effect here and leaves by Ended.
    if (s.endPending) endNow(s);
  }
  return 0;
}

}  // namespace recio::os::sys
