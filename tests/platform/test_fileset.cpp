// Sets of files written as one: a save killed at each of its steps, a full
// disk and a refused file or rename at each file of the set; the next read
// gives the old set or the new one whole, says when it finished a save, and
// leaves nothing behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/text/textfile.h"
#include "tests/platform/stopped_child.h"

namespace fs = std::filesystem;

namespace {

using Files = std::map<std::string, std::string>;  // name, bytes

const std::vector<std::string> kNames = {"a.lst", "b.lst", "c.lst"};
const std::string kSet = "a.lst";

std::vector<SetFile> SetOf(const std::vector<LineList>& lists) {
  std::vector<SetFile> files;
  for (std::size_t i = 0; i < lists.size(); ++i) files.push_back({kNames[i], lists[i]});
  return files;
}

// Runs a block with the effective user id of an unprivileged user, so that
// permission checks apply even when the tests run as root.
class UnprivilegedScope {
 public:
  UnprivilegedScope() : active_(::geteuid() != 0 || ::seteuid(kNobody) == 0) {}
  ~UnprivilegedScope() {
    if (active_ && ::geteuid() == kNobody) (void)::seteuid(0);
  }
  bool active() const { return active_; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool active_;
};

// A file-size limit on this process, as a full disk: a write past it fails.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  sighandler_t previous_;
};

class FileSetTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = stopped_child::ScratchFolder("fileset").string(); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  Files OnDisk() const {
    Files files;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.is_directory()) {
        files[entry.path().filename().string()] = "(a folder)";
        continue;
      }
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] =
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
  }
  void Put(const Files& files) const {
    for (const auto& entry : fs::directory_iterator(folder_)) fs::remove_all(entry.path());
    for (const auto& [name, bytes] : files)
      std::ofstream(folder_ + "/" + name, std::ios::binary) << bytes;
  }
  static Files FilesOf(const std::vector<LineList>& lists) {
    Files files;
    for (std::size_t i = 0; i < lists.size(); ++i) files[kNames[i]] = TextOfLines(lists[i]);
    return files;
  }
  // Reads the set; the lists in the order of kNames.
  bool Read(std::vector<LineList>& lists, FileSetRead* read = nullptr,
            std::string* error = nullptr) const {
    return ReadFileSet(folder_, kSet, kNames, lists, read, error);
  }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  std::string folder_;
};

// A save killed at each of its steps, then a read: the old set or the new
// one, the new one exactly when the read finished it or the save had
// finished, and nothing but the set's files left. A read killed at each of
// its own steps while it finishes a save changes nothing of that.
TEST_F(FileSetTest, AKillAtEveryStepOfASaveLeavesTheOldSetOrTheNew) {
  const std::vector<LineList> old = {{"1", "2", "3"}, {"x", "y", "z"}, {"p"}};
  struct Case {
    const char* Name;
    std::vector<LineList> New;
    Files Before;
  };
  const Case cases[] = {
      {"every file changed", {{"1", "2"}, {"y", "z"}, {"q", "r"}}, FilesOf(old)},
      {"one unchanged", {{"1", "2", "3", "4"}, {"x", "y", "z"}, {}}, FilesOf(old)},
      {"one new", {{"9"}, {"8"}, {"7"}}, {{"a.lst", "1\r\n"}, {"b.lst", "x\r\n"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Files after = FilesOf(c.New);
    int olds = 0, news = 0, completed = 0;
    for (int stop = 1;; ++stop) {
      SCOPED_TRACE("killed at step " + std::to_string(stop));
      Put(c.Before);
      const bool finished = stopped_child::RunKilledAt(
          stop, [&] { return WriteFileSet(folder_, kSet, SetOf(c.New)); });
      const Files cut = OnDisk();
      const bool journal = cut.count("." + kSet + ".set") != 0;
      if (journal) {
        // reads killed while they finish the save
        for (int readStop = 1;; ++readStop) {
          Put(cut);
          std::vector<LineList> ignored;
          if (stopped_child::RunKilledAt(readStop, [&] { return Read(ignored); })) break;
          std::vector<LineList> lists;
          ASSERT_TRUE(Read(lists));
          ASSERT_EQ(OnDisk(), after) << "read killed at step " << readStop;
        }
        Put(cut);
      }
      std::vector<LineList> lists;
      FileSetRead read;
      std::string error;
      const bool readable = Read(lists, &read, &error);
      const Files now = OnDisk();  // only the set's files are left
      const bool isNew = now == after;
      ASSERT_TRUE(isNew || now == c.Before);
      // the old set of the last case lacks a file: it reads as missing
      ASSERT_EQ(readable, isNew || c.Before.size() == kNames.size()) << error;
      if (readable) {
        ASSERT_EQ(lists.size(), kNames.size());
        for (std::size_t i = 0; i < kNames.size(); ++i)
          EXPECT_EQ(TextOfLines(lists[i]), now.at(kNames[i]));
      }
      if (!read.Completed.empty()) {
        ++completed;
        EXPECT_TRUE(isNew);
        EXPECT_TRUE(journal);
      }
      if (journal) {
        EXPECT_TRUE(isNew) << "a save whose journal is in place has happened";
      }
      (isNew ? news : olds)++;
      if (finished) {
        EXPECT_TRUE(isNew);
        break;
      }
    }
    EXPECT_GT(olds, 3);
    EXPECT_GT(news, 1);
    EXPECT_GT(completed, 0);
  }
}

// A full disk at each file of the set, a file the user may not write, a
// folder standing where a file should be: the save is refused naming that
// file, and the old set stands with nothing left beside it.
TEST_F(FileSetTest, AFailureAtAnyFileLeavesTheOldSetWhole) {
  const std::vector<LineList> old = {{"1"}, {"2"}, {"3"}};
  constexpr rlim_t kRoom = 4096;  // bytes a file may hold
  const LineList big(kRoom, "0123456789");
  for (std::size_t at = 0; at < kNames.size(); ++at) {
    SCOPED_TRACE(kNames[at]);
    std::vector<LineList> now = {{"4"}, {"5"}, {"6"}};
    now[at] = big;
    Put(FilesOf(old));
    std::string error;
    {
      FileSizeLimit full(kRoom);
      EXPECT_FALSE(WriteFileSet(folder_, kSet, SetOf(now), &error));
    }
    EXPECT_NE(error.find(kNames[at]), std::string::npos) << error;
    EXPECT_EQ(OnDisk(), FilesOf(old));

    now[at] = {"7"};
    fs::permissions(folder_, fs::perms::all);
    for (const std::string& name : kNames) fs::permissions(Path(name), fs::perms::all);
    fs::permissions(Path(kNames[at]), fs::perms::owner_read | fs::perms::others_read);
    {
      UnprivilegedScope unprivileged;
      if (unprivileged.active()) {
        EXPECT_FALSE(WriteFileSet(folder_, kSet, SetOf(now), &error));
        EXPECT_NE(error.find(kNames[at]), std::string::npos) << error;
      }
    }
    EXPECT_EQ(OnDisk(), FilesOf(old));

    fs::remove(Path(kNames[at]));
    fs::create_directory(Path(kNames[at]));
    EXPECT_FALSE(WriteFileSet(folder_, kSet, SetOf(now), &error));
    EXPECT_NE(error.find(kNames[at]), std::string::npos) << error;
    EXPECT_EQ(OnDisk().size(), kNames.size());
  }
  // room for the small new files but not for the journal naming them
  Put(FilesOf(old));
  std::string error;
  {
    FileSizeLimit full(16);
    EXPECT_FALSE(WriteFileSet(folder_, kSet, SetOf({{"4"}, {"5"}, {"6"}}), &error));
  }
  EXPECT_NE(error.find(FileSetJournal(folder_, kSet)), std::string::npos) << error;
  EXPECT_EQ(OnDisk(), FilesOf(old));
}

// A rename refused after the journal (here a folder takes the file's name
// in the moment before): the save says so and keeps the new files; a read
// meanwhile gives the new set from them, and the first read that may rename
// puts it in place.
TEST_F(FileSetTest, ARefusedRenameIsFinishedByTheNextRead) {
  static std::string blocked;  // the file a folder replaces before its rename
  static int renames = 0, blockAt = 0;
  const std::vector<LineList> old = {{"1"}, {"2"}, {"3"}}, now = {{"4"}, {"5"}, {"6"}};
  // the first rename puts the journal in place, then one per file
  for (std::size_t at = 0; at < kNames.size(); ++at) {
    SCOPED_TRACE(kNames[at]);
    Put(FilesOf(old));
    blocked = Path(kNames[at]);
    renames = 0;
    blockAt = static_cast<int>(at) + 2;
    SetFileStepHook([](const char* step) {
      if (std::string(step) == "rename" && ++renames == blockAt) {
        fs::remove(blocked);
        fs::create_directories(blocked + "/inside");
      }
    });
    std::string error;
    EXPECT_FALSE(WriteFileSet(folder_, kSet, SetOf(now), &error));
    SetFileStepHook(nullptr);
    EXPECT_NE(error.find(kNames[at]), std::string::npos) << error;
    EXPECT_NE(error.find("next read"), std::string::npos) << error;

    std::vector<LineList> lists;
    FileSetRead read;
    ASSERT_TRUE(Read(lists, &read, &error)) << error;
    EXPECT_EQ(lists, now);
    EXPECT_EQ(read.Completed, kNames);
    // a second save is refused while the first one is not finished
    EXPECT_FALSE(WriteFileSet(folder_, kSet, SetOf(old), &error));
    fs::remove_all(blocked);
    // a reader that may not write the folder gives the new set all the same
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    {
      UnprivilegedScope unprivileged;
      if (unprivileged.active()) {
        ASSERT_TRUE(Read(lists, &read, &error)) << error;
        EXPECT_EQ(lists, now);
        EXPECT_FALSE(read.Completed.empty());
        EXPECT_TRUE(fs::exists(FileSetJournal(folder_, kSet)));
      }
    }
    fs::permissions(folder_, fs::perms::all);
    ASSERT_TRUE(Read(lists, &read, &error)) << error;
    EXPECT_EQ(lists, now);
    EXPECT_EQ(OnDisk(), FilesOf(now));
  }
}

// A journal whose new files were changed by hand: taken back while none of
// them is in place, refused naming the files when some are.
TEST_F(FileSetTest, AJournalThatNoLongerFitsIsTakenBackOrRefused) {
  const std::vector<LineList> old = {{"1"}, {"2"}, {"3"}}, now = {{"4"}, {"5"}, {"6"}};
  const std::string journal = FileSetJournal(folder_, kSet);
  // a save cut after its journal: the journal and every new file beside
  for (int renamed = 0; renamed <= 1; ++renamed) {
    SCOPED_TRACE(renamed ? "one file in place" : "none in place");
    Put(FilesOf(old));
    std::vector<JournalEntry> entries;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      PendingFile pending;
      ASSERT_TRUE(WriteLinesPending(Path(kNames[i]), now[i], pending));
      const std::string bytes = TextOfLines(now[i]), was = TextOfLines(old[i]);
      entries.push_back({kNames[i], fs::path(pending.Temporary).filename().string(),
                         TextFingerprint(bytes), bytes.size(), true, TextFingerprint(was),
                         was.size()});
      if (i == 0 && renamed) {
        ASSERT_TRUE(CommitPendingFile(pending));
      }
      if (i == 2) std::ofstream(pending.Temporary, std::ios::binary) << "changed\r\n";
    }
    std::ofstream(journal, std::ios::binary) << JournalText(entries);
    std::vector<LineList> lists;
    std::string error;
    if (!renamed) {
      ASSERT_TRUE(Read(lists, nullptr, &error)) << error;
      EXPECT_EQ(lists, old);
      EXPECT_EQ(OnDisk(), FilesOf(old));
    } else {
      EXPECT_FALSE(Read(lists, nullptr, &error));
      for (const std::string& name : kNames) EXPECT_NE(error.find(name), std::string::npos);
      EXPECT_TRUE(lists.empty());
      EXPECT_FALSE(WriteFileSet(folder_, kSet, SetOf(now), &error));
    }
  }
  // a journal changed by hand is no journal
  Put(FilesOf(old));
  std::ofstream(journal, std::ios::binary)
      << JournalText({{"a.lst", ".a.lst.tmp1-1", 1, 1, false, 0, 0}}) << "x";
  std::vector<LineList> lists;
  ASSERT_TRUE(Read(lists));
  EXPECT_EQ(OnDisk(), FilesOf(old));
}

// The journal's reader takes only what its writer writes, and only files of
// the set: a name outside it, a path, a name twice, a cut line or a changed
// byte make it no journal.
TEST(FileSetJournal, ReadsExactlyWhatItsWriterWrites) {
  const std::vector<JournalEntry> entries = {
      {"a.lst", ".a.lst.tmp12-0", 0x0123456789abcdefULL, 10, true, 42, 0},
      {"b.lst", ".b.lst.tmp12-1", 7, 123456, false, 0, 0}};
  const std::string text = JournalText(entries);
  std::vector<JournalEntry> back;
  ASSERT_TRUE(ParseJournal(text, kNames, back));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Temporary, ".a.lst.tmp12-0");
  EXPECT_EQ(back[0].NewPrint, 0x0123456789abcdefULL);
  EXPECT_EQ(back[0].OldPrint, 42u);
  EXPECT_EQ(back[0].NewSize, 10u);
  EXPECT_EQ(back[1].NewSize, 123456u);
  EXPECT_FALSE(back[1].HadOld);
  EXPECT_FALSE(ParseJournal(text, {"a.lst"}, back));
  EXPECT_FALSE(
      ParseJournal(JournalText({{"../a.lst", "t", 1, 1, false, 0, 0}}), {"../a.lst"}, back));
  EXPECT_FALSE(ParseJournal(JournalText({entries[0], entries[0]}), kNames, back));
  EXPECT_FALSE(ParseJournal(JournalText({}), kNames, back));
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string changed = text;
    changed[at] ^= 0x01;
    EXPECT_FALSE(ParseJournal(changed, kNames, back)) << at;
    EXPECT_FALSE(ParseJournal(text.substr(0, at), kNames, back)) << at;
  }
  EXPECT_TRUE(back.empty());
}

// Temporary files left by a writer that is gone are removed by the next
// write of their file and by a sweep of the folder at start; those of a
// running writer, those a set's journal still needs and a database's tagged
// tree, stay.
TEST_F(FileSetTest, LeftoversOfStoppedWritersAreRemovedAndOthersKept) {
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(::getpid());
  Put({{"CS.opt", "old\r\n"},
       {".CS.opt.tmp" + dead + "-0", "cut"},
       {".CS.opt.tmp" + alive + "-900", "running"},
       {".TownsUser.twn.tmp" + dead + "-3", "cut"},
       {".S12.box.tmp" + dead + "-1", "cut"},
       {".S12.box.tmp" + dead + "-2", "needed"},
       {".C12.box.set",
        JournalText({{"S12.box", ".S12.box.tmp" + dead + "-2", 1, 1, false, 0, 0}})},
       {".CS.opt.tmp" + dead + "-x", "not a temporary name"},
       {".db.zrt.tmp" + dead + "-5-0123456789abcdef", "a tree that may finish a save"}});
  ASSERT_TRUE(WriteLinesAtomic(Path("CS.opt"), {"new"}));
  Files now = OnDisk();
  EXPECT_EQ(now.count(".CS.opt.tmp" + dead + "-0"), 0u);
  EXPECT_EQ(now.count(".CS.opt.tmp" + alive + "-900"), 1u);
  EXPECT_EQ(now.count(".TownsUser.twn.tmp" + dead + "-3"), 1u);  // another file's

  const std::vector<std::string> removed = RemoveStaleTemporaryFiles(folder_);
  EXPECT_EQ(removed, (std::vector<std::string>{Path(".S12.box.tmp" + dead + "-1"),
                                               Path(".TownsUser.twn.tmp" + dead + "-3")}));
  now = OnDisk();
  EXPECT_EQ(now.size(), 6u);
  EXPECT_EQ(now.count(".S12.box.tmp" + dead + "-2"), 1u);
  EXPECT_EQ(now.count(".db.zrt.tmp" + dead + "-5-0123456789abcdef"), 1u);
  EXPECT_EQ(now.count(".CS.opt.tmp" + dead + "-x"), 1u);
}

}  // namespace
