/*
 * Builds the tool window that lists the blank names with tick boxes and turns its ticks into a
 * print request. Showing the window refills the list and enables command N18; closing it disables
 * N18 again, and both handlers run inside RunGuarded. The designer keeps the list in step through
 * AddBlankName and RemoveBlankName. PrintTickedBlanks checks the list and the ticks, then emits
 * printRequested with the ticked row indices.
 */
#include "printing/ui/blanksdoc.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "mainwindow/ui/windowroles.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/qt/printing_device.h"
#include "platform/text/cp1251.h"
#include "printing/ui/programblanks.h"

namespace {

constexpr int kEntryCaption = 278;
constexpr int kEntryNoBlanks = 432;
constexpr int kEntryNoneTicked = 433;
constexpr int kWindowWidth = 270;   // pixels
constexpr int kWindowHeight = 481;  // pixels

// The blank names are held as CP1251 bytes, so they go through UTF-8 before Qt sees them.
QString Q(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

}  // namespace

TBlanksDoc::TBlanksDoc(QWidget* parent, const ProgramText& text, CommandStates& commands)
    : QWidget(parent), text_(text), commands_(commands) {
  setObjectName("BlanksDoc");
  setWindowTitle(text.Text(kEntryCaption));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Closing this tool window never counts toward ending the application.
  setAttribute(Qt::WA_QuitOnClose, false);
  // The width is at least 270 pixels and grows to whatever TitleFitWidth returns.
  resize(std::max(kWindowWidth, TitleFitWidth(*this)), kWindowHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  CheckListBox1 = new QListWidget(this);
  CheckListBox1->setObjectName("CheckListBox1");
  layout->addWidget(CheckListBox1);
}

TBlanksDoc::~TBlanksDoc() = default;

void TBlanksDoc::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  RunGuarded([this] { FormShow(); }, this);
}

void TBlanksDoc::closeEvent(QCloseEvent* event) {
  RunGuarded([this] { FormClose(); }, this);
  QWidget::closeEvent(event);
}

void TBlanksDoc::FormShow() {
  // Each show rebuilds the list from scratch, so names never repeat and every tick is cleared.
  CheckListBox1->clear();
  // When the program's blanks are not usable the list stays empty, and a later print shows the
  // no-blanks message.
  if (ProgramBlanksUsable())
    for (const std::string& name : ProgramBlanks().Names()) AddBlankName(name);
  commands_.SetCommandEnabled("N18", true);
}

void TBlanksDoc::FormClose() { commands_.SetCommandEnabled("N18", false); }

void TBlanksDoc::AddBlankName(const std::string& cp1251) {
  auto* item = new QListWidgetItem(Q(cp1251), CheckListBox1);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
}

void TBlanksDoc::RemoveBlankName(int blank) {
  // An index out of range is ignored; takeItem detaches the row and delete frees it.
  if (blank >= 0 && blank < CheckListBox1->count()) delete CheckListBox1->takeItem(blank);
}

std::vector<int> TBlanksDoc::TickedBlanks() const {
  std::vector<int> ticked;
  // Rows are scanned in order, so ticks on rows 0 and 2 give {0, 2}.
  for (int i = 0; i < CheckListBox1->count(); ++i)
    if (CheckListBox1->item(i)->checkState() == Qt::Checked) ticked.push_back(i);
  return ticked;
}

void TBlanksDoc::SetTicked(int blank, bool ticked) {
  if (blank >= 0 && blank < CheckListBox1->count())
    CheckListBox1->item(blank)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TBlanksDoc::PrintTickedBlanks() {
  // the messages stand over the main window, whose command this is
  QWidget* owner = parentWidget();
  if (CheckListBox1->count() == 0) return ShowMessage(text_.Entry(kEntryNoBlanks), owner);
  const std::vector<int> ticked = TickedBlanks();
  if (ticked.empty()) return ShowMessage(text_.Entry(kEntryNoneTicked), owner);
  emit printRequested(ticked);
}
