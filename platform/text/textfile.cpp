// Whole-file line I/O with atomic replacement, on the POSIX file interface
// (open / read / write / fsync / rename) so that every failure is seen with
// its system error.
#include "platform/text/textfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// A file name may have 255 bytes; a temporary name adds "." before the
// target's name and ".tmp", a process id, "-", a serial number and "-" and a
// tag after it (at most 42 bytes), so the target's name is cut to what is left.
constexpr std::size_t kMaxFileName = 255;
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::string_view kLockMark = ".lock";
constexpr std::size_t kMaxTag = 16;
constexpr std::size_t kMaxTemporarySuffix = 10 + 1 + 10 + 1 + kMaxTag;
constexpr std::size_t kMaxTemporaryStem =
    kMaxFileName - 1 - kTemporaryMark.size() - kMaxTemporarySuffix;
// An extension longer than this is no extension to keep when a name is cut.
constexpr std::size_t kMaxKeptExtension = 16;

std::atomic<FileStepHook> stepHook{nullptr};

void Step(const char* step) {
  if (const FileStepHook hook = stepHook.load(std::memory_order_relaxed)) hook(step);
}

void Report(std::string* error, const std::string& what, const std::string& path, int errorNumber) {
  if (error != nullptr) *error = what + " \"" + path + "\": " + SystemErrorText(errorNumber);
}

// The longest start of text of at most keep bytes that does not end inside
// a UTF-8 character.
std::string_view Utf8Start(std::string_view text, std::size_t keep) {
  if (keep >= text.size()) return text;
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  return text.substr(0, keep);
}

// A file name cut to at most kMaxTemporaryStem bytes, its extension kept.
std::string CutName(const std::string& name) {
  if (name.size() <= kMaxTemporaryStem) return name;
  const std::size_t dot = name.rfind('.');
  std::string_view extension;
  if (dot != std::string::npos && dot > 0 && name.size() - dot <= kMaxKeptExtension)
    extension = std::string_view(name).substr(dot);
  const std::string_view stem = std::string_view(name).substr(0, name.size() - extension.size());
  return std::string(Utf8Start(stem, kMaxTemporaryStem - extension.size())) +
         std::string(extension);
}

// "." + the name (cut) + ".tmp": what every temporary name for a target of
// that name begins with.
std::string TemporaryPrefix(const std::string& name) {
  return "." + CutName(name) + std::string(kTemporaryMark);
}

bool IsDigits(std::string_view t) {
  return !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsTag(std::string_view t) {
  return !t.empty() && t.size() <= kMaxTag && std::all_of(t.begin(), t.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
}

// True for the digits "-" digits (and "-" tag) that follow the prefix of a
// temporary name.
bool IsTemporarySuffix(std::string_view rest) {
  const std::size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !IsDigits(rest.substr(0, dash))) return false;
  rest.remove_prefix(dash + 1);
  const std::size_t tag = rest.find('-');
  if (tag == std::string_view::npos) return IsDigits(rest);
  return IsDigits(rest.substr(0, tag)) && IsTag(rest.substr(tag + 1));
}

// Closes a descriptor once, keeping errno of the failure being reported.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) {
      const int saved = errno;
      ::close(fd_);
      errno = saved;
    }
  }
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded (write-back errors
  // of some file systems only show here).
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool ReadWholeFile(const std::string& path, std::string& content, std::string* error) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    Report(error, "Cannot open file", path, errno);
    return false;
  }
  struct stat info {};
  if (::fstat(file.get(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      Report(error, "Cannot read file", path, EISDIR);
      return false;
    }
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
      content.reserve(static_cast<std::size_t>(info.st_size));
    }
  }
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      Report(error, "Cannot read file", path, errno);
      return false;
    }
    if (count == 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
  }
  return true;
}

void SplitLines(std::string_view content, LineList& lines) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c != '\n' && c != '\r') continue;
    lines.emplace_back(content.substr(start, i - start));
    if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < content.size()) lines.emplace_back(content.substr(start));
}

bool WriteAll(int fd, std::string_view content) {
  std::size_t done = 0;
  // with a test watching the steps, a write is made in two halves, so that
  // a stop between them leaves half a file
  const bool halves = stepHook.load(std::memory_order_relaxed) != nullptr && content.size() > 1;
  while (done < content.size()) {
    std::size_t size = content.size() - done;
    if (halves && done < content.size() / 2) size = content.size() / 2 - done;
    Step("write");
    const ssize_t count = ::write(fd, content.data() + done, size);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(count);
  }
  return true;
}

// The file a write to path must replace: the target of a symbolic link, so
// the link survives; path itself otherwise (a dangling link included).
std::string ReplacedFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::error_code ec;
  const std::filesystem::path target = std::filesystem::canonical(path, ec);
  return ec ? path : target.string();
}

// Removes the temporary files of path that writers stopped before their
// rename left behind (see RemoveStaleTemporaryFiles).
void RemoveStaleLeftovers(const std::string& path);

// Best effort: makes the rename itself durable.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    Step("fsync");
    ::fsync(fd);
    ::close(fd);
  }
}

// The batch collecting this thread's folders to flush, nullptr none.
thread_local FolderFlushBatch* gFolderFlushBatch = nullptr;

}  // namespace

FolderFlushBatch::FolderFlushBatch() {
  if (gFolderFlushBatch != nullptr) return;
  gFolderFlushBatch = this;
  outer_ = true;
}

FolderFlushBatch::~FolderFlushBatch() {
  if (!outer_) return;
  gFolderFlushBatch = nullptr;
  for (const std::string& folder : folders_) SyncFolder(folder);
}

bool ReadFileBytes(const std::string& path, std::string& content, std::string* error) {
  content.clear();
  return ReadWholeFile(path, content, error);
}

bool ReadLines(const std::string& path, LineList& lines, std::string* error) {
  lines.clear();
  std::string content;
  if (!ReadWholeFile(path, content, error)) return false;
  SplitLines(content, lines);
  return true;
}

LineList LinesOfText(std::string_view content) {
  LineList lines;
  SplitLines(content, lines);
  return lines;
}

std::string TextOfLines(const LineList& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string content;
  content.reserve(size);
  for (const std::string& line : lines) {
    content += line;
    content += "\r\n";
  }
  return content;
}

std::uint64_t TextFingerprint(std::string_view bytes) {
  // eight bytes a step, each step a multiply and a fold of the high half, so
  // that a database of a hundred thousand charts takes a few milliseconds
  constexpr std::uint64_t kMultiplier = 0xFF51AFD7ED558CCDULL;
  std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ bytes.size();
  const auto mix = [&hash](std::uint64_t word) {
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 32;
  };
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    mix(word);
  }
  std::uint64_t tail = 0;
  for (std::size_t i = at; i < bytes.size(); ++i)
    tail |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * (i - at));
  mix(tail);
  mix(hash >> 29);
  return hash;
}

bool WriteLinesPending(const std::string& path, const LineList& lines, PendingFile& pending,
                       std::string* error) {
  return WriteTextPending(path, TextOfLines(lines), {}, pending, error);
}

bool WriteTextPending(const std::string& path, std::string_view content, std::string_view tag,
                      PendingFile& pending, std::string* error) {
  pending = PendingFile{};
  if (!tag.empty() && !IsTag(tag)) tag = {};
  const std::string target = ReplacedFile(path);
  const std::filesystem::path targetPath(target);
  const std::string name = targetPath.filename().string();
  if (name.empty() || name == "." || name == "..") {
    pending.Error = EISDIR;
    Report(error, "Cannot write file", path, EISDIR);
    return false;
  }
  const std::string folder =
      targetPath.has_parent_path() ? targetPath.parent_path().string() : std::string(".");

  struct stat old {};
  const bool oldExists = ::stat(target.c_str(), &old) == 0;
  if (oldExists && S_ISDIR(old.st_mode)) {
    pending.Error = EISDIR;
    Report(error, "Cannot write file", path, EISDIR);
    return false;
  }
  if (oldExists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    pending.Error = errno;
    Report(error, "Cannot write file", path, pending.Error);
    return false;
  }

  // A hidden name beside the target, unique within this process and, by the
  // process id, among processes; O_EXCL guards against anything left over.
  static std::atomic<unsigned> counter{0};
  const std::string prefix = folder + "/" + TemporaryPrefix(name);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = prefix + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    if (!tag.empty()) temporary += "-" + std::string(tag);
    Step("open");
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    pending.Error = errno;
    Report(error, "Cannot create a temporary file for", path, pending.Error);
    return false;
  }
  FileDescriptor file(fd);
  if (oldExists && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

  const auto synced = [fd] {
    Step("fsync");
    return ::fsync(fd) == 0;
  };
  const auto closed = [&file] {
    Step("close");
    return file.Close();
  };
  if (!WriteAll(fd, content) || !synced() || !closed()) {
    pending.Error = errno;
    ::unlink(temporary.c_str());
    Report(error, "Cannot write file", path, pending.Error);
    return false;
  }
  pending.Path = path;
  pending.Temporary = temporary;
  pending.Target = target;
  pending.Folder = folder;
  return true;
}

bool CommitPendingFile(PendingFile& pending, std::string* error, OnCommitFailure onFailure) {
  if (pending.Temporary.empty()) return false;
  Step("rename");
  if (::rename(pending.Temporary.c_str(), pending.Target.c_str()) != 0) {
    pending.Error = errno;
    if (onFailure == OnCommitFailure::Remove) DiscardPendingFile(pending);
    Report(error, "Cannot replace file", pending.Path, pending.Error);
    return false;
  }
  pending.Temporary.clear();
  if (FolderFlushBatch* batch = gFolderFlushBatch) {
    std::vector<std::string>& folders = batch->folders_;
    if (std::find(folders.begin(), folders.end(), pending.Folder) == folders.end())
      folders.push_back(pending.Folder);
  } else {
    SyncFolder(pending.Folder);
  }
  return true;
}

void DiscardPendingFile(PendingFile& pending) {
  if (!pending.Temporary.empty()) {
    Step("unlink");
    ::unlink(pending.Temporary.c_str());
  }
  pending.Temporary.clear();
}

bool WriteLinesAtomic(const std::string& path, const LineList& lines, std::string* error) {
  PendingFile pending;
  if (!WriteLinesPending(path, lines, pending, error) || !CommitPendingFile(pending, error))
    return false;
  // what earlier writes of the file left when they were stopped
  RemoveStaleLeftovers(path);
  return true;
}

std::vector<std::string> LeftoverTemporaryFiles(const std::string& path) {
  const std::filesystem::path target(ReplacedFile(path));
  const std::string folder =
      target.has_parent_path() ? target.parent_path().string() : std::string(".");
  const std::string prefix = TemporaryPrefix(target.filename().string());
  std::vector<std::string> found;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, prefix.size()) == prefix && IsTemporarySuffix(name.substr(prefix.size())))
      found.push_back(folder + "/" + std::string(name));
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

std::string TemporaryFileTag(const std::string& temporary) {
  const std::string name = std::filesystem::path(temporary).filename().string();
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (mark == std::string::npos) return {};
  const std::string_view rest = std::string_view(name).substr(mark + kTemporaryMark.size());
  if (!IsTemporarySuffix(rest)) return {};
  const std::size_t first = rest.find('-');
  const std::size_t second = rest.find('-', first + 1);
  return second == std::string_view::npos ? std::string() : std::string(rest.substr(second + 1));
}

std::string LockFileOf(const std::string& path) {
  const std::filesystem::path target(ReplacedFile(path));
  const std::string folder =
      target.has_parent_path() ? target.parent_path().string() : std::string(".");
  return folder + "/." + CutName(target.filename().string()) + std::string(kLockMark);
}

FileLock::State FileLock::Acquire(const std::string& path, int waitMs) {
  Release();
  path_ = LockFileOf(path);
  constexpr int kPauseMs = 10;
  for (int waited = 0;;) {
    Step("lock");
    // read-only, since flock needs no write access: an account that may
    // write the files locks a lock file another account made; O_NONBLOCK
    // and O_NOFOLLOW so that a pipe or a link in its place never hangs the
    // taker or sends it elsewhere
    const int fd =
        ::open(path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0666);
    struct stat held {};
    const bool opened = fd >= 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode);
    if (!opened) {
      error_ = fd < 0 ? errno : EINVAL;
      if (fd >= 0) ::close(fd);
      // a lock file that is there but cannot be opened (another account's,
      // made unreadable, or no file at all) may be held: it counts as busy
      struct stat there {};
      if (::lstat(path_.c_str(), &there) != 0) return state_ = State::Unavailable;
    } else {
      // readable and writable by every account whatever the umask, so that
      // every program that may write the files, of this version or older
      // (which open it for writing), can take it
      if (held.st_uid == ::geteuid() && (held.st_mode & 0666) != 0666) ::fchmod(fd, 0666);
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // the lock holds only if the file locked is still the one at the
        // path: a holder that released it in the meantime removed it
        struct stat named {};
        if (::stat(path_.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
          fd_ = fd;
          error_ = 0;
          return state_ = State::Held;
        }
        ::close(fd);
        continue;
      }
      error_ = errno;
      ::close(fd);
      if (error_ != EWOULDBLOCK && error_ != EINTR) return state_ = State::Unavailable;
      error_ = 0;
    }
    if (waited >= waitMs) return state_ = State::Busy;
    ::usleep(kPauseMs * 1000);
    waited += kPauseMs;
  }
}

void FileLock::Release() {
  if (fd_ >= 0) {
    Step("unlink");
    ::unlink(path_.c_str());  // before the unlock, so no taker locks a removed file for good
    ::close(fd_);
    fd_ = -1;
  }
  state_ = State::Free;
}

void SetFileStepHook(FileStepHook hook) { stepHook.store(hook); }

std::string SystemErrorText(int errorNumber) {
  return std::generic_category().message(errorNumber);
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// ---- leftovers --------------------------------------------------------------------

namespace {

// When this process started, as the file system counts time: a temporary
// file of this process's id from before then was left by an earlier process
// that had the same id.
const std::filesystem::file_time_type kProcessStart = std::filesystem::file_time_type::clock::now();

constexpr std::string_view kJournalMark = ".set";
constexpr std::string_view kJournalHead = "file set";
constexpr std::string_view kJournalEnd = "end\t";
constexpr std::string_view kNoOldFile = "-";
// How long a read or write of a set waits for another program's save of it:
// a set is a few small files, written in well under a second.
constexpr int kSetLockWaitMs = 5000;

// The process id in a temporary file's name, 0 when the name is none.
pid_t TemporaryProcess(std::string_view name) {
  const std::size_t mark = name.rfind(kTemporaryMark);
  if (name.empty() || name[0] != '.' || mark == std::string_view::npos) return 0;
  const std::string_view rest = name.substr(mark + kTemporaryMark.size());
  if (!IsTemporarySuffix(rest)) return 0;
  const std::string_view digits = rest.substr(0, rest.find('-'));
  if (digits.size() > 9) return 0;  // no process id has ten digits
  return static_cast<pid_t>(std::stol(std::string(digits)));
}

// True for a temporary file whose writer is gone: its process no longer
// runs, or it is this process's id and the file is older than this process.
bool IsStale(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const pid_t pid = TemporaryProcess(name);
  if (pid <= 0) return false;
  if (pid != ::getpid()) return ::kill(pid, 0) != 0 && errno == ESRCH;
  std::error_code ec;
  const auto at = std::filesystem::last_write_time(path, ec);
  return !ec && at < kProcessStart;
}

// The names of the temporary files that the journals in folder name: they
// hold sets still to be finished, and only their sets' readers take them.
std::vector<std::string> JournalTemporaries(const std::string& folder) {
  std::vector<std::string> kept;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return kept;
  std::vector<std::string> journals;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() > kJournalMark.size() + 1 && name[0] == '.' &&
        name.substr(name.size() - kJournalMark.size()) == kJournalMark)
      journals.push_back(folder + "/" + std::string(name));
  }
  ::closedir(dir);
  for (const std::string& journal : journals) {
    LineList lines;
    if (!ReadLines(journal, lines)) continue;
    for (const std::string& line : lines) {
      const std::size_t first = line.find('\t');
      if (first == std::string::npos) continue;
      kept.push_back(line.substr(first + 1, line.find('\t', first + 1) - first - 1));
    }
  }
  return kept;
}

// Removes the stale ones of files (temporary files), except those kept and
// those with a tag: a tagged temporary file (a database's tree) may finish a
// save, and only its own reader knows.
std::vector<std::string> RemoveStale(const std::vector<std::string>& files,
                                     const std::vector<std::string>& kept) {
  std::vector<std::string> removed;
  for (const std::string& file : files) {
    const std::string name = std::filesystem::path(file).filename().string();
    if (std::find(kept.begin(), kept.end(), name) != kept.end() ||
        !TemporaryFileTag(file).empty() || !IsStale(file))
      continue;
    Step("unlink");
    if (::unlink(file.c_str()) == 0) removed.push_back(file);
  }
  return removed;
}

std::string FolderOfFile(const std::string& path) {
  const std::filesystem::path p(path);
  return p.has_parent_path() ? p.parent_path().string() : std::string(".");
}

// The stale temporary files of path (a symbolic link followed), those a
// journal names kept.
void RemoveStaleLeftovers(const std::string& path) {
  const std::vector<std::string> files = LeftoverTemporaryFiles(path);
  if (!files.empty()) RemoveStale(files, JournalTemporaries(FolderOfFile(ReplacedFile(path))));
}

}  // namespace

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder) {
  std::vector<std::string> files;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return files;
  while (const dirent* entry = ::readdir(dir))
    if (TemporaryProcess(entry->d_name) > 0) files.push_back(folder + "/" + entry->d_name);
  ::closedir(dir);
  std::sort(files.begin(), files.end());
  return RemoveStale(files, JournalTemporaries(folder));
}

// ---- sets of files ----------------------------------------------------------------

namespace {

std::string Hex16(std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4)
    text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  return text;
}

bool ParseHex16(std::string_view text, std::uint64_t& value) {
  if (text.size() != 16) return false;
  value = 0;
  for (const char c : text) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return false;
    }
    value = value << 4 | static_cast<std::uint64_t>(digit);
  }
  return true;
}

// A size as JournalText writes it: decimal digits, no leading zero.
bool ParseSize(std::string_view text, std::uint64_t& value) {
  if (!IsDigits(text) || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return false;
  value = std::stoull(std::string(text));
  return true;
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\t\r\n\0", 5)) == std::string_view::npos;
}

std::string LockBusyMessage(const FileLock& lock) {
  return "Cannot lock \"" + lock.Path() +
         "\": another program is saving these files; try again when it has finished";
}

// True when bytes are the new bytes a journal's line names.
bool IsNew(const JournalEntry& entry, std::string_view bytes) {
  return bytes.size() == entry.NewSize && TextFingerprint(bytes) == entry.NewPrint;
}

// What following a set's journal came to.
enum class JournalOutcome {
  None,        // no journal (or a damaged one, removed): the files are the set
  Finished,    // the new files are in place
  Unfinished,  // the new files are read from their temporary files (renames refused)
  TakenBack,   // the new files had changed before any was in place: the old set stands
  Mixed        // new files beside changed ones: refused
};

struct JournalFollowed {
  JournalOutcome Outcome = JournalOutcome::None;
  std::vector<std::string> Names;                         // the files the journal names
  std::vector<std::pair<std::string, std::string>> Read;  // name, bytes from a temporary file
  std::string Message;
};

// Finishes or takes back the save that left the journal of setName; with
// mayChange false (the lock could not be taken) only reads what it would do.
JournalFollowed FollowJournal(const std::string& folder, const std::string& setName,
                              const std::vector<std::string>& names, bool mayChange) {
  JournalFollowed followed;
  const std::string journal = FileSetJournal(folder, setName);
  std::string text;
  if (!ReadWholeFile(journal, text, nullptr)) return followed;
  std::vector<JournalEntry> entries;
  if (!ParseJournal(text, names, entries)) {
    // written whole or not at all: a damaged journal was changed by hand
    if (mayChange) {
      Step("unlink");
      ::unlink(journal.c_str());
    }
    return followed;
  }
  struct State {
    PendingFile File;
    std::string Temporary;  // the journal's temporary file, when its name is one
    std::string Bytes;
    bool Pending = false, Done = false, Old = false;
  };
  std::vector<State> states(entries.size());
  bool whole = true, allOld = true;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& entry = entries[i];
    State& s = states[i];
    s.File.Path = folder + "/" + entry.Name;
    s.File.Target = ReplacedFile(s.File.Path);
    s.File.Folder = FolderOfFile(s.File.Target);
    followed.Names.push_back(entry.Name);
    const std::string prefix =
        TemporaryPrefix(std::filesystem::path(s.File.Target).filename().string());
    std::string bytes;
    if (entry.Temporary.compare(0, prefix.size(), prefix) == 0 &&
        IsTemporarySuffix(std::string_view(entry.Temporary).substr(prefix.size())))
      s.Temporary = s.File.Folder + "/" + entry.Temporary;
    if (!s.Temporary.empty() && ReadWholeFile(s.Temporary, bytes, nullptr) && IsNew(entry, bytes)) {
      s.Pending = true;
      s.File.Temporary = s.Temporary;
      s.Bytes = std::move(bytes);
    }
    bytes.clear();
    const bool exists = ReadWholeFile(s.File.Target, bytes, nullptr);
    s.Done = exists && IsNew(entry, bytes);
    s.Old = exists ? entry.HadOld && bytes.size() == entry.OldSize &&
                         TextFingerprint(bytes) == entry.OldPrint
                   : !entry.HadOld;
    whole = whole && (s.Pending || s.Done);
    allOld = allOld && s.Old;
  }
  if (whole) {
    bool anyPending = false, refused = false;
    for (std::size_t i = 0; i < states.size(); ++i) {
      State& s = states[i];
      if (!s.Pending || s.Done) continue;
      anyPending = true;
      if (!mayChange || !CommitPendingFile(s.File, nullptr, OnCommitFailure::Keep)) {
        refused = true;
        followed.Read.emplace_back(entries[i].Name, std::move(s.Bytes));
      }
    }
    if (refused) {
      followed.Outcome = JournalOutcome::Unfinished;
      return followed;
    }
    if (mayChange) {
      Step("unlink");
      ::unlink(journal.c_str());
      SyncFolder(folder);
    }
    // a journal whose files were all in place was left only by a cut at
    // its removal: the save had happened
    followed.Outcome = anyPending ? JournalOutcome::Finished : JournalOutcome::None;
    if (!anyPending) followed.Names.clear();
    return followed;
  }
  if (allOld) {
    if (mayChange) {
      for (const State& s : states) {
        if (s.Temporary.empty()) continue;
        Step("unlink");
        ::unlink(s.Temporary.c_str());
      }
      Step("unlink");
      ::unlink(journal.c_str());
    }
    followed.Outcome = JournalOutcome::TakenBack;
    return followed;
  }
  std::string list;
  for (const JournalEntry& entry : entries) list += (list.empty() ? "" : ", ") + entry.Name;
  followed.Outcome = JournalOutcome::Mixed;
  followed.Message = "The files " + list + " in \"" + folder +
                     "\" do not fit together: a save of them was cut short and some of them "
                     "were changed since; the journal \"" +
                     journal + "\" names the new ones";
  return followed;
}

// Removes what cut saves of the set left: their temporary files, and the
// journal's own.
void RemoveSetLeftovers(const std::string& folder, const std::string& setName,
                        const std::vector<std::string>& names) {
  for (const std::string& name : names) RemoveStaleLeftovers(folder + "/" + name);
  RemoveStaleLeftovers(FileSetJournal(folder, setName));
}

}  // namespace

std::string FileSetJournal(const std::string& folder, const std::string& setName) {
  return folder + "/." + CutName(setName) + std::string(kJournalMark);
}

std::string JournalText(const std::vector<JournalEntry>& entries) {
  std::string text = std::string(kJournalHead) + "\r\n";
  for (const JournalEntry& e : entries)
    text += e.Name + "\t" + e.Temporary + "\t" + Hex16(e.NewPrint) + "\t" +
            std::to_string(e.NewSize) + "\t" +
            (e.HadOld ? Hex16(e.OldPrint) + "\t" + std::to_string(e.OldSize)
                      : std::string(kNoOldFile) + "\t" + std::string(kNoOldFile)) +
            "\r\n";
  return text + std::string(kJournalEnd) + Hex16(TextFingerprint(text)) + "\r\n";
}

bool ParseJournal(std::string_view text, const std::vector<std::string>& names,
                  std::vector<JournalEntry>& entries) {
  entries.clear();
  const std::size_t end = text.rfind(kJournalEnd);
  if (end == std::string_view::npos) return false;
  const LineList lines = LinesOfText(text.substr(0, end));
  if (lines.empty() || lines[0] != kJournalHead) return false;
  std::vector<JournalEntry> read;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    constexpr int kFields = 6;
    std::string_view field[kFields];
    std::size_t at = 0;
    for (int f = 0; f < kFields; ++f) {
      const std::size_t tab = f < kFields - 1 ? line.find('\t', at) : line.size();
      if (tab == std::string::npos) return false;
      field[f] = std::string_view(line).substr(at, tab - at);
      at = tab + 1;
    }
    JournalEntry e;
    e.Name = std::string(field[0]);
    e.Temporary = std::string(field[1]);
    e.HadOld = field[4] != kNoOldFile;
    if (!IsPlainName(e.Name) || !IsPlainName(e.Temporary) ||
        std::find(names.begin(), names.end(), e.Name) == names.end() ||
        std::any_of(read.begin(), read.end(),
                    [&](const JournalEntry& o) { return o.Name == e.Name; }) ||
        !ParseHex16(field[2], e.NewPrint) || !ParseSize(field[3], e.NewSize) ||
        (e.HadOld && (!ParseHex16(field[4], e.OldPrint) || !ParseSize(field[5], e.OldSize))))
      return false;
    read.push_back(std::move(e));
  }
  // the journal is exactly what its writer wrote, its last line included
  if (read.empty() || JournalText(read) != text) return false;
  entries = std::move(read);
  return true;
}

bool WriteFileSet(const std::string& folder, const std::string& setName,
                  const std::vector<SetFile>& files, std::string* error) {
  FileLock lock;
  if (lock.Acquire(folder + "/" + setName, kSetLockWaitMs) == FileLock::State::Busy) {
    if (error != nullptr) *error = LockBusyMessage(lock);
    return false;
  }
  const bool held = lock.Status() == FileLock::State::Held;
  std::vector<std::string> names;
  for (const SetFile& file : files) names.push_back(file.Name);
  // a save cut short before this one is finished first, so that its journal
  // never outlives the files this save writes
  const JournalFollowed before = FollowJournal(folder, setName, names, held);
  if (before.Outcome == JournalOutcome::Mixed || before.Outcome == JournalOutcome::Unfinished) {
    if (error != nullptr)
      *error = before.Outcome == JournalOutcome::Mixed
                   ? before.Message
                   : "Cannot replace the files of an earlier save in \"" + folder + "\"";
    return false;
  }

  std::vector<PendingFile> pending;
  std::vector<JournalEntry> entries;
  const auto discardAll = [&pending] {
    for (PendingFile& p : pending) DiscardPendingFile(p);
  };
  for (const SetFile& file : files) {
    const std::string path = folder + "/" + file.Name;
    const std::string bytes = TextOfLines(file.Lines);
    JournalEntry entry;
    std::string old;
    entry.HadOld = ReadWholeFile(path, old, nullptr);
    if (entry.HadOld && old == bytes) continue;
    entry.OldPrint = entry.HadOld ? TextFingerprint(old) : 0;
    entry.OldSize = entry.HadOld ? old.size() : 0;
    entry.NewPrint = TextFingerprint(bytes);
    entry.NewSize = bytes.size();
    PendingFile p;
    if (!WriteTextPending(path, bytes, {}, p, error)) {
      discardAll();
      return false;
    }
    entry.Name = file.Name;
    entry.Temporary = std::filesystem::path(p.Temporary).filename().string();
    pending.push_back(std::move(p));
    entries.push_back(std::move(entry));
  }
  const std::string journal = FileSetJournal(folder, setName);
  if (pending.size() > 1) {
    PendingFile j;
    if (!WriteTextPending(journal, JournalText(entries), {}, j, error) ||
        !CommitPendingFile(j, error)) {
      discardAll();
      return false;
    }
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    if (CommitPendingFile(pending[i], error, OnCommitFailure::Keep)) continue;
    if (pending.size() == 1) {
      discardAll();
    } else if (error != nullptr) {
      *error +=
          "; the new files of the set are kept beside their files and put in place when "
          "the set is next read";
    }
    return false;
  }
  if (pending.size() > 1) {
    Step("unlink");
    ::unlink(journal.c_str());
    SyncFolder(folder);
  }
  if (held) RemoveSetLeftovers(folder, setName, names);
  return true;
}

bool ReadFileSet(const std::string& folder, const std::string& setName,
                 const std::vector<std::string>& names, std::vector<LineList>& lines,
                 FileSetRead* read, std::string* error) {
  lines.clear();
  if (read != nullptr) *read = FileSetRead{};
  FileLock lock;
  if (lock.Acquire(folder + "/" + setName, kSetLockWaitMs) == FileLock::State::Busy) {
    if (error != nullptr) *error = LockBusyMessage(lock);
    return false;
  }
  const bool held = lock.Status() == FileLock::State::Held;
  JournalFollowed followed = FollowJournal(folder, setName, names, held);
  if (followed.Outcome == JournalOutcome::Mixed) {
    if (error != nullptr) *error = followed.Message;
    return false;
  }
  if (held && followed.Outcome != JournalOutcome::Unfinished)
    RemoveSetLeftovers(folder, setName, names);
  std::vector<LineList> result;
  for (const std::string& name : names) {
    const auto taken = std::find_if(followed.Read.begin(), followed.Read.end(),
                                    [&name](const auto& r) { return r.first == name; });
    std::string bytes;
    if (taken != followed.Read.end()) {
      bytes = std::move(taken->second);
    } else if (!ReadWholeFile(folder + "/" + name, bytes, error)) {
      if (read != nullptr) read->Unreadable = folder + "/" + name;
      lines = std::move(result);
      return false;
    }
    result.push_back(LinesOfText(bytes));
  }
  if (read != nullptr && (followed.Outcome == JournalOutcome::Finished ||
                          followed.Outcome == JournalOutcome::Unfinished))
    read->Completed = std::move(followed.Names);
  lines = std::move(result);
  return true;
}
