// Whole-file text I/O: a file is a list of lines of 8-bit text, each ended by
// CR LF on disk. Reading accepts CR LF, a lone LF, a lone CR or a missing final
// line end; writing is atomic (a temporary file in the same folder renamed over
// the old one), so an interrupted write never leaves half a file.
//
// Paths are handed to the operating system as they are (the file system's own
// bytes, UTF-8 on Linux, '/' between folders).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using LineList = std::vector<std::string>;

// Reads every line of a file. On failure returns false, leaves lines empty and
// puts a message naming the path into *error (when given).
// Each CR LF pair, lone LF and lone CR ends one line, so "a\r\rb" is the
// three lines "a", "" and "b"; an empty file has no lines. Every other byte,
// NUL included, is kept.
bool ReadLines(const std::string& path, LineList& lines, std::string* error = nullptr);

// Reads a file's bytes whole, as they are. On failure returns false and puts a
// message naming the path into *error (when given).
bool ReadFileBytes(const std::string& path, std::string& content, std::string* error = nullptr);

// The lines of a file's content, split as ReadLines splits them.
LineList LinesOfText(std::string_view content);

// The bytes a list of lines is written as: each line followed by CR LF.
std::string TextOfLines(const LineList& lines);

// A 64-bit fingerprint of some bytes: equal bytes give equal fingerprints,
// and different files practically never share one (not a cryptographic hash:
// it tells a file from the one it replaced, not from a forged one).
std::uint64_t TextFingerprint(std::string_view bytes);

// Writes lines atomically, each followed by CR LF. On failure returns false,
// leaves the old file untouched and puts a message into *error (when given).
// The new file keeps the permission bits of the file it replaces; a file the
// user may not write is refused rather than replaced. A symbolic link is
// followed and its target replaced, the link itself stays. The temporary
// files that earlier writes of the file left when stopped are removed.
bool WriteLinesAtomic(const std::string& path, const LineList& lines, std::string* error = nullptr);

// A file written in full beside its target but not yet put in its place, so
// that several files can all be written before any of them replaces its old
// copy. WriteLinesAtomic is WriteLinesPending followed by CommitPendingFile.
// The temporary file is named "." + the target's name + ".tmp" + the process
// id + "-" + a serial number (+ "-" + a tag, when the writer gives one), in
// the target's folder; a long target name is cut before its extension, so
// that the temporary name stays within the 255 bytes a file name may have
// and still ends in the target's extension before ".tmp" (the temporary
// files of "x.zrt" and "x.zrn" are told apart however long x is);
// LeftoverTemporaryFiles finds such files again.
struct PendingFile {
  std::string Path;       // the path as given
  std::string Temporary;  // the written temporary file; empty once committed or discarded
  std::string Target;     // the file it replaces (a symbolic link followed)
  std::string Folder;     // the target's folder
  int Error = 0;          // the system's error number of the last failure, 0 none
};
// Writes lines into a temporary file beside path, flushed to the disk, with
// the checks of WriteLinesAtomic; the old file stays untouched. On failure
// nothing is left behind.
bool WriteLinesPending(const std::string& path, const LineList& lines, PendingFile& pending,
                       std::string* error = nullptr);
// The same for bytes already laid out (TextOfLines), with a tag of up to 16
// letters and digits in the temporary file's name: what a reader of the
// leftovers learns of the file without reading it (TemporaryFileTag).
bool WriteTextPending(const std::string& path, std::string_view content, std::string_view tag,
                      PendingFile& pending, std::string* error = nullptr);
// What a failed commit does with the temporary file.
enum class OnCommitFailure { Remove, Keep };
// Renames the temporary file over its target and flushes the folder, so that
// the rename itself is on the disk before anything that follows. On failure
// the old file stays, and the temporary file is removed or, with Keep, left
// in place (pending.Temporary still names it).
bool CommitPendingFile(PendingFile& pending, std::string* error = nullptr,
                       OnCommitFailure onFailure = OnCommitFailure::Remove);
// Removes a temporary file that is not to be committed.
void DiscardPendingFile(PendingFile& pending);

// While one lives in a thread, the commits of that thread leave the flush of
// their folders to it, and it flushes each folder it was left once when it
// ends: files written together and independent of each other (the settings
// and templates saved when the program ends) then cost one folder flush per
// folder instead of one per file. Every file is still flushed before it
// replaces its old copy, so each is either the old or the new one whole.
// Not for files whose renames must reach the disk in order (a database
// pair). Batches do not nest: an inner one leaves its folders to the outer.
class FolderFlushBatch {
 public:
  FolderFlushBatch();
  ~FolderFlushBatch();
  FolderFlushBatch(const FolderFlushBatch&) = delete;
  FolderFlushBatch& operator=(const FolderFlushBatch&) = delete;

 private:
  std::vector<std::string> folders_;  // folders committed into, each once
  bool outer_ = false;                // this batch collects; an inner one does not
  friend bool CommitPendingFile(PendingFile&, std::string*, OnCommitFailure);
};

// The temporary files of WriteLinesPending for path that are still there: left
// by a program stopped between writing and committing them, or written by a
// save running at this moment. Full paths, sorted.
std::vector<std::string> LeftoverTemporaryFiles(const std::string& path);

// The tag a temporary file of WriteTextPending carries in its name, "" none.
std::string TemporaryFileTag(const std::string& temporary);

// ---- sets of files ------------------------------------------------------------
//
// Files that belong together (a topic list and its house list, the lists of
// the blanks) are written as one set, so that a reader never finds some of
// them new beside others old. No file system replaces several files at once;
// the set is replaced in steps, under the set's lock (a FileLock on
// folder/setName), like a database's journal:
//  1. every changed file is written in full to a temporary file beside it
//     and flushed to the disk (WriteTextPending); a failure removes them all,
//     and the old set stands;
//  2. the journal, "." + setName + ".set" in the set's folder, is written and
//     put in place the same way: a line per changed file with its name, its
//     temporary file's name, the fingerprint and size of its new bytes and
//     those of the bytes it replaces, and a last line holding the fingerprint
//     of the lines before it. From here on the save has happened;
//  3. each temporary file is renamed over its file, the folder flushed;
//  4. the journal is removed.
// A cut before 2 leaves the old set and temporary files that the next read
// or write removes; a cut after it leaves a journal that the next read or
// write of the set follows to its end (renaming what is left). A set whose
// files changed since (by hand) is taken back to the old files when none of
// the new ones is in place yet; otherwise it is refused, naming its files.
// A set of one changed file needs no journal: its rename is the save.

// A file of a set: its name in the set's folder and its new lines.
struct SetFile {
  std::string Name;
  LineList Lines;
};

// Writes the files of a set in folder as one (see above); files whose bytes
// are unchanged are left as they are. On failure returns false with a message
// naming the file and the system's reason, and the old set stands, or, when a
// rename failed after the journal was written, the new set is finished by the
// next read or write of the set (the message says so).
bool WriteFileSet(const std::string& folder, const std::string& setName,
                  const std::vector<SetFile>& files, std::string* error = nullptr);

// What a read of a set found besides the files themselves.
struct FileSetRead {
  // names of the files an interrupted save put in place (or gave from its
  // temporary files, where the folder may not be written): empty when the
  // set was whole
  std::vector<std::string> Completed;
  // the path of the file that could not be read, when that stopped the read
  std::string Unreadable;
};

// Reads the files names (in folder, all of the set setName) as lines, in the
// order given. A save of the set cut short is first finished or taken back,
// and the temporary files that cut saves left are removed. On failure returns
// false and puts a message naming the file into *error; lines holds the files
// read before the one that could not be read (none on any other failure).
bool ReadFileSet(const std::string& folder, const std::string& setName,
                 const std::vector<std::string>& names, std::vector<LineList>& lines,
                 FileSetRead* read = nullptr, std::string* error = nullptr);

// The journal of a set (see above).
std::string FileSetJournal(const std::string& folder, const std::string& setName);

// One line of a journal.
struct JournalEntry {
  std::string Name;       // the file's name in the set's folder
  std::string Temporary;  // its temporary file's name, in the folder of the file
  // the new bytes' fingerprint and size (the size too: two short files of
  // different lengths may share a fingerprint)
  std::uint64_t NewPrint = 0;
  std::uint64_t NewSize = 0;
  bool HadOld = false;  // false: the file did not exist before the save
  std::uint64_t OldPrint = 0;
  std::uint64_t OldSize = 0;
};
// The text of a journal, and its reader: false for a text that is not
// exactly what JournalText writes (cut, or changed by a byte), that names a
// file outside names or a file twice, or that holds a path instead of a name.
// (A temporary file's name is checked against its file where it is used.)
std::string JournalText(const std::vector<JournalEntry>& entries);
bool ParseJournal(std::string_view text, const std::vector<std::string>& names,
                  std::vector<JournalEntry>& entries);

// Removes the temporary files of WriteLinesPending in folder that their
// writer left behind: those of a process no longer running, or of this
// process from before it started (a process id used again). Temporary files
// that a set's journal names are kept for the set's reader, and tagged ones
// (a database's tree, which may finish its save) for theirs. Returns the
// paths removed.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder);

// A lock that every writer of a file (or of a group of files named after
// it) takes around its work, so that two programs never interleave their
// writes. The lock is the system's advisory lock (flock) on a hidden file
// beside path: "." + path's name (cut like a temporary name) + ".lock",
// opened for reading only and made readable and writable by every account,
// so that every account that may write the files takes the same lock. The
// file is removed again on release; a taker that finds the file it locked
// removed or replaced in the meantime locks the new one instead.
class FileLock {
 public:
  enum class State { Free, Held, Busy, Unavailable };
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() { Release(); }
  // Takes the lock for path, waiting up to waitMs milliseconds while another
  // program holds it. Held on success; Busy when the wait ran out, also
  // when the lock file is there but cannot be opened (Error then holds the
  // system's error number; 0 for a lock another program holds); Unavailable
  // when there is no lock file and none can be made (a folder that does not
  // exist or may not be written: nothing can be written there either), with
  // the system's error number in Error.
  State Acquire(const std::string& path, int waitMs);
  void Release();
  State Status() const { return state_; }
  int Error() const { return error_; }
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  State state_ = State::Free;
  int error_ = 0;
  std::string path_;
};

// The lock file of path (see FileLock).
std::string LockFileOf(const std::string& path);

// A test's view of the steps of the writes above: when set, the function is
// called with the step's name ("open", "write", "fsync", "close", "rename",
// "unlink", "lock") before each system call that changes a file, a folder or
// a lock, and a write of more than one byte is made in two calls. A test
// stops a child process there to see what a crash at that moment leaves.
using FileStepHook = void (*)(const char* step);
void SetFileStepHook(FileStepHook hook);

// The system's words for an error number ("No space left on device").
std::string SystemErrorText(int errorNumber);

// True when path names an existing file that is not a folder.
bool FileExists(const std::string& path);
