// A set of two files with a save of it cut short: after a mode byte and a
// choice byte, the parts (NUL between) are the two files, their temporary
// files and the journal's bytes. With an odd mode byte the journal is written
// as a save writes it, naming the temporary files with the fingerprints the
// choice byte picks (the temporary's or the file's, one entry or two, the
// first file missing or not); otherwise the journal is the bytes given. The
// read gives every file as it was or as the journal's new bytes, all of the
// journal's files new when it says it finished a save, leaves no journal
// behind and touches no file outside the set.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_support.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t mode = data[0], choice = data[1];
  std::vector<std::string_view> parts = FuzzParts(FuzzBytes(data + 2, size - 2), 5);
  parts.resize(5);
  static const std::string folder = [] {
    std::error_code ec;
    const auto base =
        std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    const auto path = base / ("fuzz_fileset_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    std::filesystem::remove_all(entry.path());
  const std::vector<std::string> names = {"a.lst", "b.lst"};
  // process 1 always runs: its temporary files are never taken for stale ones
  const std::string temporaries[2] = {".a.lst.tmp1-1", ".b.lst.tmp1-2"};
  const bool firstMissing = (choice & 1) != 0;
  Put(folder + "/z.txt", "kept");
  if (!firstMissing) Put(folder + "/a.lst", parts[0]);
  Put(folder + "/b.lst", parts[1]);
  Put(folder + "/" + temporaries[0], parts[2]);
  Put(folder + "/" + temporaries[1], parts[3]);
  const std::string journal = FileSetJournal(folder, names[0]);
  std::vector<JournalEntry> entries;
  if ((mode & 1) != 0) {
    for (std::size_t i = 0; i < ((choice & 8) != 0 ? 1u : 2u); ++i) {
      JournalEntry e;
      e.Name = names[i];
      e.Temporary = temporaries[i];
      const std::string_view now = (choice & (2 << i)) != 0 ? parts[i] : parts[2 + i];
      const std::string_view was = (choice & 16) != 0 ? parts[2 + i] : parts[i];
      e.NewPrint = TextFingerprint(now);
      e.NewSize = now.size();
      e.HadOld = !(i == 0 && firstMissing);
      e.OldPrint = TextFingerprint(was);
      e.OldSize = was.size();
      entries.push_back(e);
    }
    Put(journal, JournalText(entries));
  } else {
    Put(journal, parts[4]);
    std::vector<JournalEntry> parsed;
    if (ParseJournal(parts[4], names, parsed)) entries = parsed;
  }

  std::vector<LineList> lists;
  FileSetRead read;
  std::string error;
  const bool ok = ReadFileSet(folder, names[0], names, lists, &read, &error);
  FUZZ_CHECK(ReadAll(folder + "/z.txt") == "kept", "a file outside the set changed");
  if (!ok) {
    FUZZ_CHECK(!error.empty() && lists.empty(), "a refusal without a message");
    return 0;
  }
  FUZZ_CHECK(!std::filesystem::exists(journal), "the journal is left");
  FUZZ_CHECK(lists.size() == 2, "%zu lists", lists.size());
  for (std::size_t i = 0; i < 2; ++i)
    FUZZ_CHECK(lists[i] == LinesOfText(parts[i]) || lists[i] == LinesOfText(parts[2 + i]),
               "list %zu is neither the file nor its new bytes", i);
  if (!read.Completed.empty()) {
    FUZZ_CHECK(read.Completed.size() == entries.size(), "%zu completed", read.Completed.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const bool file =
          TextFingerprint(parts[i]) == entries[i].NewPrint && parts[i].size() == entries[i].NewSize;
      FUZZ_CHECK(lists[i] == LinesOfText(file ? parts[i] : parts[2 + i]), "file %zu not new", i);
    }
  }
  return 0;
}
