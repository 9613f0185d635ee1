// Interface string table: the shipped language file, the loader and the
// menu-caption and tool-bar-hint tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "mainwindow/uistrings.h"
#include "platform/text/cp1251.h"

namespace {

namespace fs = std::filesystem;

// The shipped-file tests read the language file and its UTF-8 source straight from the source tree
// named by HORARY_SOURCE_DIR, so they check the files as they are checked in.
const std::string kSourceDir = HORARY_SOURCE_DIR;
const std::string kShippedFolder = kSourceDir + "/data";  // holds Options/LangH.lan

// Reads in binary mode so every CR byte reaches the caller. A file that cannot be opened gives an
// empty string, which the CR/LF test stops on at once.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh program folder under the system's temporary folder, removed at the end.
class TempProgramFolder {
 public:
  // The folder name joins suite, test and process id, so two tests or two runs at once never share
  // a folder. remove_all first clears whatever a run that died left under the same name. Options
  // is created because LoadLanguage looks for Options/LangH.lan under the folder it is given.
  TempProgramFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = fs::temp_directory_path() / (std::string("uistrings_") + info->test_suite_name() + "_" +
                                         info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_ / "Options");
  }
  // Removes the folder and every file the test wrote, even when an assertion ended the test early.
  ~TempProgramFolder() { fs::remove_all(path_); }
  std::string Path() const { return path_.string(); }
  // Binary mode writes the bytes exactly as given, so a test decides every line end itself,
  // including a missing last one.
  void WriteLanguageFile(const std::string& bytes) const {
    std::ofstream out(path_ / "Options" / "LangH.lan", std::ios::binary);
    out << bytes;
  }

 private:
  fs::path path_;
};

// EXPECT rather than ASSERT because this function returns a value; a failed load still returns the
// table, and the caller's checks then fail on its empty entries.
UiStringTable LoadShipped() {
  UiStringTable table;
  const UiStringLoad load = LoadLanguage(kShippedFolder, table);
  EXPECT_TRUE(load.Loaded) << load.Message;
  return table;
}

// ---------------------------------------------------------------------------

TEST(ShippedLanguageFile, LoadsCompleteWithTheDesignedCaptions) {
  UiStringTable table;
  const UiStringLoad load = LoadLanguage(kShippedFolder, table);
  ASSERT_TRUE(load.Loaded) << load.Message;
  // The shipped file has exactly one line per entry, so nothing in it is padded.
  EXPECT_EQ(load.FileLines, kUiEntryCount);
  ASSERT_EQ(table.Count(), kUiEntryCount);
  EXPECT_FALSE(table.Entry(0).empty());
  EXPECT_EQ(table.Entry(1), Cp("Файл"));
  // Entry 1 is the Cyrillic caption, not exactly "File", so the help item stays hidden.
  EXPECT_FALSE(ShowHelpItem(table));

  EXPECT_EQ(table.Entry(100), Cp("Плацидус"));
  EXPECT_EQ(table.Entry(109), Cp("Равнодомная от Mc"));
  EXPECT_EQ(table.Entry(128), Cp("Устанавливаются пользователем"));
  EXPECT_EQ(table.Entry(126), Cp("7 планет (асп) +3 (не асп) + узлы"));
  EXPECT_EQ(table.Entry(23), Cp("Отмена"));
  EXPECT_EQ(table.Entry(534), Cp("Признаки завершения"));
  // The loader drops the CR of each CR/LF line end; no entry may keep one.
  for (int n = 0; n < table.Count(); ++n) {
    EXPECT_EQ(table.Entry(n).find('\r'), std::string::npos) << "entry " << n;
  }
}

TEST(ShippedLanguageFile, IsCrLfThroughoutAndPureCodePage1251) {
  const std::string bytes = ReadBytes(kShippedFolder + "/Options/LangH.lan");
  ASSERT_FALSE(bytes.empty());
  int lineEnds = 0;
  // Each CR must be followed by LF, and ++i then skips that LF, so any LF the loop reaches on its
  // own had no CR before it.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b == '\r') {
      ASSERT_LT(i + 1, bytes.size()) << "CR at the end of the file";
      ASSERT_EQ(bytes[i + 1], '\n') << "lone CR at byte " << i;
      ++lineEnds;
      ++i;
      continue;
    }
    ASSERT_NE(b, '\n') << "LF without CR at byte " << i;
    // No other control character, and not the one byte the code page leaves undefined.
    ASSERT_GE(b, 0x20) << "control byte at " << i;
    ASSERT_NE(b, 0x7F) << "DEL at byte " << i;
    ASSERT_NE(b, 0x98) << "undefined code page 1251 byte at " << i;
  }
  // One CR/LF per entry, and the last two bytes being CR/LF means the last entry is ended too.
  EXPECT_EQ(lineEnds, kUiEntryCount);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << "UTF-8 byte-order mark";
}

TEST(ShippedLanguageFile, MatchesItsUtf8Source) {
  // The file is generated from the reviewed UTF-8 source; a hand edit of
  // either side without regenerating shows up here.
  std::ifstream source(kSourceDir + "/scripts/factory/LangH.utf8.txt", std::ios::binary);
  ASSERT_TRUE(source.good());
  std::string expected;
  std::string line;
  int count = 0;
  // getline splits on LF; each line is converted with Cp and given CR/LF, so the expected bytes
  // are the whole file and its line count must equal kUiEntryCount.
  while (std::getline(source, line)) {
    expected += Cp(line) + "\r\n";
    ++count;
  }
  EXPECT_EQ(count, kUiEntryCount);
  EXPECT_EQ(ReadBytes(kShippedFolder + "/Options/LangH.lan"), expected);
}

TEST(ShippedLanguageFile, AddedMessagesTakeTheirValues) {
  // Each message added after the designed table holds as many "%s" as its
  // caller fills in, so no value is dropped and none is left empty.
  const UiStringTable table = LoadShipped();
  // Each pair is an entry number and the count of "%s" its caller fills in.
  const int wanted[][2] = {{kUiEntryFieldEmpty, 1},
                           {kUiEntryNotANumber, 2},
                           {kUiEntryMonthOutOfRange, 1},
                           {kUiEntryNoYearZero, 0},
                           {kUiEntryCharactersOutside, 2},
                           {kUiEntryTownWithoutName, 0},
                           {kUiEntryCountryTooLong, 0},
                           {kUiEntryZoneOutOfRange, 2},
                           {kUiEntryPictureTooSmall, 0},
                           {kUiEntryBadFileName, 1},
                           {kUiEntryOrbUnreadable, 2},
                           {kUiEntryFactorUnreadable, 2},
                           {kUiEntryPartsFull, 1},
                           {kUiEntryImportFailed, 2},
                           {kUiEntryImportAtLine, 2},
                           {kUiEntryImportUnknownMonth, 1},
                           {kUiEntryImportNotANumber, 1},
                           {kUiEntryImportNoDate, 0},
                           {kUiEntryImportShortFile, 1},
                           {kUiEntryImportNoData, 1},
                           {kUiEntrySearchUnreadable, 1},
                           {kUiEntryCoordinateOutOfRange, 3},
                           {kUiEntryDayOutOfRange, 3},
                           {kUiEntryTimeOutOfRange, 2},
                           {kUiEntryZoneBeyondLimit, 3},
                           {kUiEntryEmptyName, 0},
                           {kUiEntryImportShortLine, 2},
                           {kUiEntryPairChangedOnDisk, 1},
                           {kUiEntrySaveAnywayButton, 0},
                           {kUiEntryInterruptedSaveCompleted, 3},
                           {kUiEntryImportFileOfFormat, 2},
                           {kUiEntryImportOutOfRange, 4},
                           {kUiEntryImportFieldDay, 0},
                           {kUiEntryImportFieldFlag, 0},
                           {kUiEntryInterruptedSetCompleted, 2}};
  for (const auto& [entry, count] : wanted) {
    const std::string& text = table.Entry(entry);
    EXPECT_FALSE(text.empty()) << "entry " << entry;
    int found = 0;
    // Counts without overlap by resuming two bytes past each match: "%s%s" counts 2, "%%s" counts
    // 1.
    for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 2))
      ++found;
    EXPECT_EQ(found, count) << "entry " << entry;
  }
  EXPECT_EQ(FillEntry(table.Entry(kUiEntryNotANumber), {Cp("Широта"), "5x"}),
            Cp("Поле «Широта»: «5x» — не число."));
  // values go in as they are; missing ones leave nothing, extra ones are dropped
  EXPECT_EQ(FillEntry("%s-%s", {"%s", "b", "c"}), "%s-b");
  // The second "%s" has no value and becomes nothing, leaving the space before it.
  EXPECT_EQ(FillEntry("a %s b %s", {"1"}), "a 1 b ");
}

TEST(ShippedLanguageFile, ToggledCaptionsAreDistinguishable) {
  // The fill items and the chart window's one-object aspect filter decide
  // their state by comparing their caption with one entry, so each pair must
  // differ.
  const UiStringTable table = LoadShipped();
  // Each pair is a caption and the entry its item compares against to decide its state.
  const int pairs[][2] = {{50, 51}, {52, 53}, {58, 59}, {60, 61}};
  for (const auto& pair : pairs) {
    EXPECT_FALSE(table.Entry(pair[1]).empty()) << "entry " << pair[1];
    EXPECT_NE(table.Entry(pair[0]), table.Entry(pair[1]))
        << "entries " << pair[0] << ", " << pair[1];
  }
  // The one-object aspect filter compares its caption with entry 438, so none of 439 to 452 may
  // equal it.
  for (int n = 439; n <= 452; ++n) {
    EXPECT_NE(table.Entry(438), table.Entry(n)) << "entry " << n;
  }
}

TEST(ShippedLanguageFile, EveryMenuCaptionAndOwnHintIsPresent) {
  const UiStringTable table = LoadShipped();
  // An empty entry would leave a menu item or tool button with no text.
  for (const MenuCaptionEntry& caption : kMenuCaptionEntries) {
    EXPECT_FALSE(table.Entry(caption.entry).empty()) << caption.item;
  }
  for (const ToolButtonHintEntry& hint : kToolButtonHintEntries) {
    EXPECT_FALSE(table.Entry(hint.entry).empty()) << hint.button;
  }
}

// ---------------------------------------------------------------------------

TEST(LoadLanguage, ShortFileIsPaddedWithEmptyEntries) {
  const TempProgramFolder folder;
  // Four lines, the third empty and the last with no line end: FileLines is 4, and entry 1 being
  // exactly "File" turns the help item on.
  folder.WriteLanguageFile(Cp("Заголовок\r\nFile\r\n\r\nПоследняя"));  // no final line end
  UiStringTable table;
  const UiStringLoad load = LoadLanguage(folder.Path(), table);
  ASSERT_TRUE(load.Loaded) << load.Message;
  EXPECT_EQ(load.FileLines, 4);
  ASSERT_EQ(table.Count(), kUiEntryCount);
  EXPECT_EQ(table.Entry(0), Cp("Заголовок"));
  EXPECT_EQ(table.Entry(1), "File");
  EXPECT_EQ(table.Entry(2), "");
  EXPECT_EQ(table.Entry(3), Cp("Последняя"));
  EXPECT_EQ(table.Entry(4), "");
  EXPECT_EQ(table.Entry(kUiEntryCount - 1), "");
  EXPECT_TRUE(ShowHelpItem(table));
}

TEST(LoadLanguage, LongerFileIsKeptWhole) {
  const TempProgramFolder folder;
  std::string bytes;
  // Five lines more than the table holds; the extra entries are kept, not cut.
  const int lines = kUiEntryCount + 5;
  for (int n = 0; n < lines; ++n) bytes += "line " + std::to_string(n) + "\r\n";
  folder.WriteLanguageFile(bytes);
  UiStringTable table;
  ASSERT_TRUE(LoadLanguage(folder.Path(), table).Loaded);
  ASSERT_EQ(table.Count(), lines);
  EXPECT_EQ(table.Entry(lines - 1), "line " + std::to_string(lines - 1));
}

TEST(LoadLanguage, MissingOrUnreadableFileNamesThePath) {
  const TempProgramFolder folder;
  const std::string path = folder.Path() + "/Options/LangH.lan";
  UiStringTable table;
  // The table is filled first so the test can see that a failed load leaves it untouched.
  table.Entries = {"kept"};
  UiStringLoad load = LoadLanguage(folder.Path(), table);
  EXPECT_FALSE(load.Loaded);
  EXPECT_EQ(load.Message, "Cannot open file " + path);
  ASSERT_EQ(table.Count(), 1);  // left as it was
  EXPECT_EQ(table.Entry(0), "kept");

  // With a folder in place of the file, opening still fails and the message names the same path.
  fs::create_directory(path);  // a folder where the file should be
  load = LoadLanguage(folder.Path(), table);
  EXPECT_FALSE(load.Loaded);
  EXPECT_EQ(load.Message, "Cannot open file " + path);
}

TEST(UiStringTable, EntryOutsideTheTableIsEmpty) {
  UiStringTable table;
  // An empty table answers every index with an empty string.
  EXPECT_EQ(table.Entry(0), "");
  EXPECT_EQ(table.Entry(1), "");
  table.Entries = {"a", "b"};
  EXPECT_EQ(table.Entry(1), "b");
  EXPECT_EQ(table.Entry(2), "");
  // Negative and past-the-end indexes give an empty string, not an error.
  EXPECT_EQ(table.Entry(-1), "");
  EXPECT_EQ(table.Entry(100000), "");
}

TEST(UiStringTable, HelpItemShownOnlyForExactlyFile) {
  UiStringTable table;
  EXPECT_FALSE(ShowHelpItem(table));  // no entry 1 at all
  // Case, a leading or trailing space, a plural and an empty caption all fail: only the exact
  // bytes "File" count.
  const char* const others[] = {"file", "FILE", "File ", " File", "Files", ""};
  table.Entries = {"caption", "File"};
  EXPECT_TRUE(ShowHelpItem(table));
  for (const char* text : others) {
    table.Entries[1] = text;
    EXPECT_FALSE(ShowHelpItem(table)) << '"' << text << '"';
  }
  table.Entries[1] = Cp("Файл");
  EXPECT_FALSE(ShowHelpItem(table));
  // Only entry 1 is looked at; "File" in entry 0 turns nothing on.
  table.Entries = {"File", "x"};  // "File" in another entry does not count
  EXPECT_FALSE(ShowHelpItem(table));
}

// ---------------------------------------------------------------------------

TEST(MenuCaptionTables, EveryItemOnceAndOnlyEntry128Shared) {
  // The set finds an item listed twice; the multiset counts how many items point at each entry.
  std::set<std::string> items;
  std::multiset<int> entries;
  for (const MenuCaptionEntry& caption : kMenuCaptionEntries) {
    EXPECT_TRUE(items.insert(caption.item).second) << "item listed twice: " << caption.item;
    EXPECT_GE(caption.entry, 1);
    EXPECT_LT(caption.entry, kUiEntryCount);
    entries.insert(caption.entry);
  }
  // Each distinct entry must be used once, except 128, which both N80 and N83 use.
  for (int entry : std::set<int>(entries.begin(), entries.end())) {
    EXPECT_EQ(entries.count(entry), entry == 128 ? 2u : 1u) << "entry " << entry;
  }
  EXPECT_EQ(MenuCaptionEntryOf("N80"), 128);
  EXPECT_EQ(MenuCaptionEntryOf("N83"), 128);
  // The twenty-three house systems, N86 (Placidus) to N109, take entries 100..122.
  EXPECT_EQ(MenuCaptionEntryOf("N86"), 100);
  EXPECT_EQ(MenuCaptionEntryOf("N109"), 122);
  // N101 lies between N86 and N109 by name but maps to 127, outside the house range 100 to 122.
  EXPECT_EQ(MenuCaptionEntryOf("N101"), 127);  // "10 планет + узлы", not a house system
  // An unknown or empty item name gives -1.
  EXPECT_EQ(MenuCaptionEntryOf("Help"), -1);
  EXPECT_EQ(MenuCaptionEntryOf(""), -1);
}

TEST(MenuCaptionTables, ToolBarHintsResolveToEntries) {
  // One set is shared by both hint tables, so a button that appears in both fails its second
  // insert; 28 distinct buttons in all.
  std::set<std::string> buttons;
  for (const ToolButtonHintEntry& hint : kToolButtonHintEntries) {
    EXPECT_TRUE(buttons.insert(hint.button).second) << hint.button;
  }
  for (const ToolButtonHintMenu& hint : kToolButtonHintFromMenu) {
    EXPECT_TRUE(buttons.insert(hint.button).second) << hint.button;
    // A hint taken from a menu item must name an item the caption table knows.
    EXPECT_NE(MenuCaptionEntryOf(hint.item), -1) << hint.button << " <- " << hint.item;
  }
  EXPECT_EQ(buttons.size(), 28u);
  // The undo button follows the caption of the undo item, entry 23.
  const UiStringTable table = LoadShipped();
  for (const ToolButtonHintMenu& hint : kToolButtonHintFromMenu) {
    // SpeedButton16 takes its hint from the undo item, so it must resolve to the same text,
    // "Отмена" (entry 23).
    if (std::string(hint.button) == "SpeedButton16") {
      EXPECT_EQ(table.Entry(MenuCaptionEntryOf(hint.item)), Cp("Отмена"));
    }
  }
}

}  // namespace
