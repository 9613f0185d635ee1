// The main window's side of the import of other programs' chart files and of
// the search on disk: replacing the open database, with the question first
// when it changed, and showing the new one in the tree.
#include <QAction>
#include <QTreeWidget>
#include <iterator>

#include "mainwindow/chartimport.h"
#include "mainwindow/ui/baseform.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/finddbfile.h"
#include "mainwindow/ui/programwindows.h"
#include "mainwindow/ui/smalldialogs.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

constexpr int kEntrySectionName = 292;  // the first section of a new database
constexpr int kEntryDatabaseItem = 31;  // caption of N26: the root of a Gemma import

// The entry that names each field of ImportField, in its order (None first).
constexpr int kFieldEntries[] = {
    0,
    kUiEntryImportFieldDay,
    kUiEntryImportFieldMonth,
    kUiEntryImportFieldYear,
    kUiEntryImportFieldHour,
    kUiEntryImportFieldMinute,
    kUiEntryImportFieldSecond,
    kUiEntryImportFieldZoneHours,
    kUiEntryImportFieldZoneMinutes,
    kUiEntryImportFieldZoneSeconds,
    kUiEntryImportFieldZoneSide,
    kUiEntryImportFieldLatitudeDegrees,
    kUiEntryImportFieldLatitudeMinutes,
    kUiEntryImportFieldLatitudeSeconds,
    kUiEntryImportFieldLatitudeSide,
    kUiEntryImportFieldLongitudeDegrees,
    kUiEntryImportFieldLongitudeMinutes,
    kUiEntryImportFieldLongitudeSeconds,
    kUiEntryImportFieldLongitudeSide,
    kUiEntryImportFieldPlace,
    kUiEntryImportFieldComment,
    kUiEntryImportFieldFlag,
};
// One name entry per ImportField value from None through Flag, so a field added to the enum
// without a name here stops the build.
static_assert(std::size(kFieldEntries) == static_cast<std::size_t>(ImportField::Flag) + 1);

std::string FieldName(const UiStringTable& text, ImportField field) {
  const auto at = static_cast<std::size_t>(field);
  // Index 0 (None) and any value past the table give an empty name rather than entry 0's text, so
  // a fault without a field fills its slot with nothing.
  return at > 0 && at < std::size(kFieldEntries) ? text.Entry(kFieldEntries[at]) : std::string();
}

// One message for a failed import: the file and its format, then what is
// wrong where.
std::string ImportFailureMessage(const UiStringTable& text, ForeignFormat format,
                                 const ImportFailure& failure) {
  std::string what;
  // Each fault picks its own entry and fills it with the pieces it carries; e.g. ShortLine gets
  // the text and the field's name.
  switch (failure.Fault) {
    case ImportFault::UnknownMonth:
      what = FillEntry(text.Entry(kUiEntryImportUnknownMonth), {failure.Text});
      break;
    case ImportFault::NotANumber:
      what = FillEntry(text.Entry(kUiEntryImportNotANumber), {failure.Text});
      break;
    case ImportFault::NoDate:
      what = text.Entry(kUiEntryImportNoDate);
      break;
    case ImportFault::ShortFile:
      what = FillEntry(text.Entry(kUiEntryImportShortFile), {failure.Text});
      break;
    case ImportFault::NoData:
      what = FillEntry(text.Entry(kUiEntryImportNoData), {failure.Text});
      break;
    case ImportFault::ShortLine:
      what = FillEntry(text.Entry(kUiEntryImportShortLine),
                       {failure.Text, FieldName(text, failure.Field)});
      break;
    case ImportFault::OutOfRange:
      what = FillEntry(text.Entry(kUiEntryImportOutOfRange),
                       {FieldName(text, failure.Field), failure.Text, std::to_string(failure.Low),
                        std::to_string(failure.High)});
      break;
    case ImportFault::NoChart:
      what = text.Entry(kUiEntryNoChartFound);
      break;
    case ImportFault::SkippedDate:
      what = FillEntry(text.Entry(kUiEntryImportSkippedDate), {failure.Text});
      break;
    case ImportFault::CannotRead:
    case ImportFault::None:
      // These two faults carry a finished text, which is used as it stands.
      what = failure.Text;
      break;
  }
  if (failure.Line > 0)
    what = FillEntry(text.Entry(kUiEntryImportAtLine), {std::to_string(failure.Line), what});
  // The UTF-8 path is converted to CP1251 like every other piece handed to FillEntry here.
  const std::string file = FillEntry(text.Entry(kUiEntryImportFileOfFormat),
                                     {Utf8ToCp1251(failure.File), ForeignFormatName(format)});
  return FillEntry(text.Entry(kUiEntryImportFailed), {file, what});
}

}  // namespace

bool TBaseForm::OpenDatabaseFile(const std::string& recordFile) {
  ChartDatabase loaded;
  // The file is read before the save question, so a file that cannot be read leaves the open
  // database untouched and asks nothing.
  if (!LoadPair(recordFile, loaded)) return false;
  // False on Cancel and also when the chosen save fails; either way the freshly read database is
  // dropped.
  if (!AskSaveDatabase()) return false;
  Database = std::move(loaded);
  ShowDatabase();
  return true;
}

bool TBaseForm::LoadPair(const std::string& recordFile, ChartDatabase& loaded) {
  std::string message, completed;
  const bool read = LoadDatabasePair(recordFile, loaded, message, &completed);
  // a record file of blanks alone has not even a root: whatever the tree
  // file holds, that is no database, and nothing in it to show
  std::string bytes;
  // The file is read again only when the load failed or found no nodes; if that second read fails,
  // the ordinary failure path below is taken.
  if ((!read || loaded.Nodes.empty()) && ReadFileBytes(recordFile, bytes) &&
      bytes.find_first_not_of(" \t\r\n\x1A") == std::string::npos) {
    // Goes through ShowDatabaseNotOpened so that files left by an interrupted save are still
    // listed.
    ShowDatabaseNotOpened(recordFile,
                          Utf8ToCp1251(recordFile) + ": " + UiText.Entry(kUiEntryNoChartFound));
    return false;
  }
  if (!read) {
    ShowDatabaseNotOpened(recordFile, message);
    return false;
  }
  // A non-empty completed means the load finished an interrupted save; the load still succeeds,
  // and the user is only told.
  if (!completed.empty()) ShowInterruptedSaveCompleted(recordFile, completed);
  return true;
}

void TBaseForm::ShowInterruptedSaveCompleted(const std::string& recordFile,
                                             const std::string& temporary) {
  ShowMessage(FillEntry(UiText.Entry(kUiEntryInterruptedSaveCompleted),
                        {Utf8ToCp1251(recordFile), Utf8ToCp1251(temporary),
                         Utf8ToCp1251(TreeFileOf(recordFile))}),
              this);
}

void TBaseForm::ShowDatabaseNotOpened(const std::string& recordFile, const std::string& message) {
  std::string text = FillEntry(UiText.Entry(kUiEntryDatabaseNotOpened), {message});
  std::string files;
  for (const std::string& file : InterruptedSaveFiles(recordFile))
    files += (files.empty() ? "" : ", ") + Utf8ToCp1251(file);
  if (!files.empty()) text += "\n" + FillEntry(UiText.Entry(kUiEntryInterruptedSave), {files});
  ShowErrorMessage(text, this);
}

bool TBaseForm::ImportForeignDatabase(const std::string& path, int filterIndex) {
  // A filter index that is not a foreign format returns false with no message, and the database is
  // unchanged.
  if (!IsForeignFormat(filterIndex)) return false;
  ImportTexts texts;
  texts.SectionName = UiText.Entry(kEntrySectionName);
  // The root name follows the current caption of that menu item, falling back to the language
  // entry when the caption is empty.
  texts.GemmaRoot = Utf8ToCp1251(Item("N26")->text().toStdString());
  if (texts.GemmaRoot.empty()) texts.GemmaRoot = UiText.Entry(kEntryDatabaseItem);
  ChartDatabase imported;
  ImportFailure failure;
  // On failure the open database is kept; nothing is replaced.
  if (!ImportForeignFile(path, static_cast<ForeignFormat>(filterIndex), texts, imported, failure)) {
    ShowErrorMessage(ImportFailureMessage(UiText, static_cast<ForeignFormat>(filterIndex), failure),
                     this);
    return false;
  }
  // No save question is asked here; N9Click asks before its dialog opens.
  Database = std::move(imported);
  ShowDatabase();
  return true;
}

void TBaseForm::N25Click() {
  // Runs nothing when no find dialog is held.
  if (TFindDBFile* find = held_.FindDBFile) ExecModal(*find);
}
