/*
 * Searches a chosen folder for database files that hold a named chart and lists them in a results
 * grid. The same grid also serves as a modal town chooser. ListsDbFiles switches the grid's mode.
 * At 1 it lists files, and OK or a double-click emits the file's raw path. At 0 it lists towns,
 * and the same actions end the modal run with mrOk. FoundCount in the search dialog is the next
 * free row across searches and is reset whenever the grid emits gridCleared. While the search
 * dialog is open it becomes the grid's parent, so the grid still takes input under its modality.
 */
#include "mainwindow/ui/finddbfile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "mainwindow/dbsearch.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/foldertree.h"
#include "platform/qt/messages.h"
#include "platform/qt/paths.h"
#include "platform/text/cp1251.h"

namespace {

constexpr int kEntryOk = 259;              // "Ввод"
constexpr int kEntryCancel = 260;          // "Отмена"
constexpr int kEntryFindCaption = 317;     // "Поиск в базах данных"
constexpr int kEntryNameLabel = 318;       // "Имя в карте"
constexpr int kEntryFolderLabel = 319;     // "Папка для поиска"
constexpr int kEntrySearch = 320;          // "Искать"
constexpr int kEntryResultsCaption = 321;  // "БД с данными поиска."
constexpr int kEntryNotFound1 = 322;       // "Карта с именем"
constexpr int kEntryNotFound2 = 323;       // "не найдена"
constexpr int kPathColumnWidth = 380;      // pixels
constexpr int kResultsGap = 8;             // pixels between the dialog and the results

// A path as the grid shows it: each folder and file name as UTF-8 when it is
// valid UTF-8, else as code page 1251 (the names of copies from old systems).
QString ShownPath(const std::string& path) {
  QString shown;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    // When slash is npos, slash - start wraps to a huge count and substr takes the rest of the
    // string, so the last name needs no special case; "a/b" gives "a" and then "b".
    const std::string name = path.substr(start, slash - start);
    const QString utf8 = QString::fromUtf8(name);
    // A name counts as UTF-8 only if decoding and re-encoding give back the same bytes; invalid
    // sequences become replacement characters and fail the comparison, so such a name is read as
    // cp1251.
    shown +=
        utf8.toUtf8().toStdString() == name ? utf8 : QString::fromStdString(Cp1251ToUtf8(name));
    if (slash == std::string::npos) return shown;
    shown += '/';
    start = slash + 1;
  }
}

// Where a row keeps its path: the bytes the folder listing gave, which the
// shown text may not give back.
constexpr int kPathRole = Qt::UserRole;

}  // namespace

// ---- the results grid ------------------------------------------------------------

TTreeBDTable::TTreeBDTable(QWidget* parent, const ProgramText& text)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      text_(text) {
  setObjectName("TreeBDTable");
  setWindowTitle(text_.Text(kEntryResultsCaption));
  // One cell to start; ClearGrid at the end of the constructor keeps one empty row, and the search
  // reads that empty first cell as nothing found.
  StringGrid1 = new QTableWidget(1, 1, this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setColumnWidth(0, kPathColumnWidth);
  StringGrid1->horizontalHeader()->setStretchLastSection(true);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  BitBtn1 = new QPushButton(text_.Text(kEntryOk), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn2 = new QPushButton(text_.Text(kEntryCancel), this);
  BitBtn2->setObjectName("BitBtn2");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(StringGrid1);
  layout->addLayout(buttons);
  resize(kPathColumnWidth + 40, 220);
  ClearGrid();

  connect(StringGrid1, &QTableWidget::cellClicked, this,
          Guarded([this] { StringGrid1Click(); }, this));
  connect(StringGrid1, &QTableWidget::cellDoubleClicked, this,
          Guarded([this] { StringGrid1DblClick(); }, this));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }, this));
}

TTreeBDTable::~TTreeBDTable() = default;

void TTreeBDTable::ClearGrid() {
  // clearContents keeps the column count, so a grid left in towns mode keeps four columns until
  // the search sets one again.
  StringGrid1->clearContents();
  StringGrid1->setRowCount(1);
  StringGrid1->setItem(0, 0, new QTableWidgetItem(QString()));
  // The search dialog listens for this to reset its FoundCount, so the next search fills from row
  // 0.
  emit gridCleared();
}

void TTreeBDTable::AddRow(int row, const std::string& path) {
  // The grid grows only when row is past the end; row 0 reuses the empty row that ClearGrid left,
  // so the first result replaces it instead of sitting below a blank.
  if (row >= StringGrid1->rowCount()) StringGrid1->setRowCount(row + 1);
  auto* item = new QTableWidgetItem(ShownPath(path));
  // The raw bytes are kept because ShownPath may have re-read a name as cp1251, and the opening
  // needs the listing's own bytes.
  item->setData(kPathRole, QByteArray::fromStdString(path));
  StringGrid1->setItem(row, 0, item);
}

void TTreeBDTable::FillTowns(const std::vector<TownGridRow>& rows) {
  // Switches to towns mode; the file search sets the mode back to 1 before it fills the grid.
  ListsDbFiles = 0;
  setWindowTitle(text_.Text(kTownGridCaptionEntry));
  StringGrid1->clearContents();
  StringGrid1->setColumnCount(4);
  StringGrid1->horizontalHeader()->setStretchLastSection(false);
  // With no rows no row is current, so OK makes SelectedRow -1 through StringGrid1Click and the
  // chooser returns -1.
  StringGrid1->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TownGridRow& row = rows[static_cast<std::size_t>(r)];
    const std::string* cells[4] = {&row.Name, &row.Country, &row.Latitude, &row.Longitude};
    for (int c = 0; c < 4; ++c)
      StringGrid1->setItem(r, c,
                           new QTableWidgetItem(QString::fromStdString(Cp1251ToUtf8(*cells[c]))));
  }
  // the designed widths at least; wider where this face needs it
  StringGrid1->resizeColumnsToContents();
  int total = 0;
  for (int c = 0; c < 4; ++c) {
    // Each column gets its content width plus 8, but never less than its designed width; content
    // 60 against a designed 90 gives 90, and content 120 gives 128.
    StringGrid1->setColumnWidth(
        c, std::max(StringGrid1->columnWidth(c) + 8, kTownGridColumnWidths[c]));
    total += StringGrid1->columnWidth(c);
  }
  // The dialog only grows: it takes the column sum plus 40 for frame and margins, or keeps its
  // width if that is already larger.
  resize(std::max(width(), total + 40), height());
  SelectedRow = 0;
}

void TTreeBDTable::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TTreeBDTable::closeEvent(QCloseEvent* event) {
  FormClose();
  QDialog::closeEvent(event);
}

void TTreeBDTable::FormShow() {
  SelectedRow = 0;
  // Only in towns mode is the first row made current, so OK without a click chooses the first
  // town.
  if (ListsDbFiles == 0 && StringGrid1->rowCount() > 0) StringGrid1->setCurrentCell(0, 0);
}

// Closing by the window frame empties the grid too, and through gridCleared that also resets the
// search's FoundCount.
void TTreeBDTable::FormClose() { ClearGrid(); }

// currentRow is -1 when no row is current.
void TTreeBDTable::StringGrid1Click() { SelectedRow = StringGrid1->currentRow(); }

// OK and a double-click share this path.
void TTreeBDTable::StringGrid1DblClick() {
  if (ListsDbFiles == 0) {  // a town chosen: the data-input dialog takes it
    StringGrid1Click();
    // SelectedRow is refreshed first, so a keyboard move since the last click counts.
    CloseModal(*this, mrOk);
    return;
  }
  if (ListsDbFiles != 1) return;
  const QTableWidgetItem* cell = StringGrid1->currentItem();
  // The empty placeholder row of a cleared grid is ignored, so OK on an empty grid opens nothing.
  if (cell == nullptr || cell->text().isEmpty()) return;
  // The path comes from kPathRole and not from the shown text, which may have been re-decoded.
  const std::string path = cell->data(kPathRole).toByteArray().toStdString();
  emit databaseFileChosen(path);
}

void TTreeBDTable::BitBtn1Click() { StringGrid1DblClick(); }

void TTreeBDTable::BitBtn2Click() {
  // In towns mode Cancel ends the modal run; in file mode the grid is not modal, so it is emptied
  // and hidden instead.
  if (ListsDbFiles == 0) {  // no town chosen
    CloseModal(*this, mrCancel);
    return;
  }
  ClearGrid();
  hide();
}

// ---- the search dialog -------------------------------------------------------------

TFindDBFile::TFindDBFile(QWidget* parent, const ProgramText& text, TTreeBDTable& results)
    : QDialog(parent), text_(text), results_(results) {
  setObjectName("FindDBFile");
  setWindowTitle(text_.Text(kEntryFindCaption));
  setModal(true);
  Label1 = new QLabel(text_.Text(kEntryNameLabel), this);
  Label1->setObjectName("Label1");
  EditDB = new QLineEdit(this);
  EditDB->setObjectName("EditDB");
  Label2 = new QLabel(text_.Text(kEntryFolderLabel), this);
  Label2->setObjectName("Label2");
  DriveComboBox1 = new QComboBox(this);
  DriveComboBox1->setObjectName("DriveComboBox1");
  // Only volumes that are valid and ready are offered; the home folder is added when no volume
  // root equals it.
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady()) DriveComboBox1->addItem(volume.rootPath());
  if (DriveComboBox1->findText(QDir::homePath()) < 0) DriveComboBox1->addItem(QDir::homePath());
  folders_ = NewFolderTreeModel(this);
  DirectoryListBox1 = new QTreeView(this);
  DirectoryListBox1->setObjectName("DirectoryListBox1");
  DirectoryListBox1->setModel(folders_);
  DirectoryListBox1->setHeaderHidden(true);
  // Only the name column is kept; the model's other columns are hidden.
  for (int c = 1; c < folders_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
  BitBtn1 = new QPushButton(text_.Text(kEntrySearch), this);
  BitBtn1->setObjectName("BitBtn1");
  // The search button stays disabled until a name is typed; EditDBChange follows the text.
  BitBtn1->setEnabled(false);
  BitBtn2 = new QPushButton(text_.Text(kEntryCancel), this);
  BitBtn2->setObjectName("BitBtn2");

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(EditDB, 1, 0);
  grid->addWidget(Label2, 2, 0);
  grid->addWidget(DriveComboBox1, 3, 0);
  grid->addWidget(DirectoryListBox1, 4, 0);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  buttons->addStretch();
  grid->addLayout(buttons, 0, 1, 5, 1);
  resize(420, 380);
  FoundCount = 0;
  // The shared grid starts in file mode.
  results_.ListsDbFiles = 1;
  // a grid emptied starts the count of the files found again
  connect(&results_, &TTreeBDTable::gridCleared, this, [this] { FoundCount = 0; });
  // The search starts at the current folder; if the model has no index for it, folder_ is still
  // set but the tree selects nothing.
  SetSearchFolder(PathOfQt(QDir::currentPath()));

  connect(EditDB, &QLineEdit::textChanged, this, Guarded([this] { EditDBChange(); }, this));
  connect(DriveComboBox1, &QComboBox::currentTextChanged, this,
          Guarded([this] { DriveComboBox1Change(); }, this));
  connect(DirectoryListBox1, &QTreeView::clicked, this,
          [this](const QModelIndex& index) { folder_ = PathOfQt(folders_->filePath(index)); });
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }, this));
  // However the dialog finishes, the grid goes back to the main window, so it is not left parented
  // to a hidden dialog.
  connect(this, &QDialog::finished, this, [this] { AdoptResults(false); });
}

TFindDBFile::~TFindDBFile() = default;

std::string TFindDBFile::SearchFolder() const { return folder_; }

void TFindDBFile::SetSearchFolder(const std::string& utf8Folder) {
  folder_ = utf8Folder;
  const QModelIndex index = folders_->index(QtPath(utf8Folder));
  // An unknown folder leaves the tree as it was, while the search still uses that folder.
  if (!index.isValid()) return;
  DirectoryListBox1->setCurrentIndex(index);
  DirectoryListBox1->scrollTo(index);
}

void TFindDBFile::AdoptResults(bool adopt) {
  TTreeBDTable* table = &results_;
  QWidget* owner = adopt ? this : parentWidget();
  // Nothing is done when the grid already has the wanted parent or the owner is null.
  if (table == nullptr || owner == nullptr || table->parentWidget() == owner) return;
  const bool shown = table->isVisible();
  const QPoint at = table->pos();
  // Passing the grid's own flags keeps it a top-level dialog rather than a child widget;
  // reparenting hides a widget, so its position and visibility are saved before and restored
  // after.
  table->setParent(owner, table->windowFlags());
  table->move(at);
  if (shown) table->show();
}

void TFindDBFile::DriveComboBox1Change() {
  const QString root = DriveComboBox1->currentText();
  // The tree is rooted at the chosen volume and the search folder resets to that root, which drops
  // any folder picked below the old one.
  DirectoryListBox1->setRootIndex(folders_->index(root));
  folder_ = PathOfQt(root);
}

void TFindDBFile::EditDBChange() { BitBtn1->setEnabled(!EditDB->text().isEmpty()); }

void TFindDBFile::BitBtn1Click() {
  TTreeBDTable* table = &results_;
  // The name goes to the search as cp1251 bytes.
  std::string name = Utf8ToCp1251(EditDB->text().toStdString());
  // a node's text never begins with spaces, and trailing ones are not seen
  name.erase(0, name.find_first_not_of(' '));
  // "  Moon " becomes "Moon"; an all-spaces name is emptied by the first erase, and then npos + 1
  // wraps to 0, so the second erase removes nothing more.
  name.erase(name.find_last_not_of(' ') + 1);

  DbSearchResult found;
  {
    // The block limits BusyCursor to the grid's setup, the search and the filling.
    BusyCursor busy;
    table->setWindowTitle(text_.Text(kEntryResultsCaption));
    // The grid is put back into one-column file mode in case it was last used for towns.
    table->ListsDbFiles = 1;
    table->StringGrid1->setColumnCount(1);
    table->StringGrid1->setColumnWidth(0, kPathColumnWidth);
    table->StringGrid1->horizontalHeader()->setStretchLastSection(true);
    found = FindDatabaseFiles(folder_, name);
    // FoundCount carries on from earlier searches unless the grid was cleared, so a second search
    // appends below the first search's rows.
    for (const std::string& path : found.Files) table->AddRow(FoundCount++, path);
  }
  std::string message;
  // The first cell decides: it is non-empty when this search or an earlier one listed something,
  // and the cleared grid's placeholder is empty.
  const QTableWidgetItem* first = table->StringGrid1->item(0, 0);
  if (first != nullptr && !first->text().isEmpty()) {
    // The grid is reparented to this modal dialog before it is shown, so it can take clicks.
    AdoptResults(true);
    if (!table->isVisible()) {
      // Only a grid not yet shown is placed 8 pixels to the right of the dialog; an open one stays
      // where it is.
      table->move(frameGeometry().topRight() + QPoint(kResultsGap, 0));  // beside the dialog
      table->show();
    }
  } else {
    // This is reached only when the first cell is empty, so a search that finds nothing after an
    // earlier one filled rows reports no not-found text.
    message = text_.Entry(kEntryNotFound1) + " " + name + " " + text_.Entry(kEntryNotFound2);
  }
  // The count of places the search could not read is reported whether or not files were found, on
  // a new line after any not-found text.
  if (found.Unreadable > 0) {
    if (!message.empty()) message += "\n";
    message += FillEntry(text_.Entry(kUiEntrySearchUnreadable), {std::to_string(found.Unreadable)});
  }
  if (!message.empty()) ShowMessage(message, this);
}

void TFindDBFile::BitBtn2Click() {
  results_.ClearGrid();
  results_.hide();
  FoundCount = 0;
  // reject emits finished, which hands the grid back to the main window.
  reject();
}
