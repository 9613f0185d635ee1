/*
 * A modal dialog over the chart session's two significator lists, querent and quesited, and a
 * TAddSign helper that adds a point to the side on show. Significators refers to the session's own
 * lists, so every add and remove edits them in place. ResetSignificators empties the lists and
 * sets FirstFill, so the next fill with a chart proposes new significators. Each showing
 * recomputes Dignities for the point descriptions. Closing goes through done, which refuses until
 * both sides hold a point, then enables N53 and emits radicalityRequested.
 */
#include "judgement/ui/significatorswindow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "judgement/ui/judgementui.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

// Shared by every TSignificators; while it is empty, Execute runs the real modal loop.
TSignificators::ShowHook gShowHook;

constexpr int kEntryCaption = 478;
constexpr int kEntryQuerentTab = 476;
constexpr int kEntryQuesitedTab = 477;
constexpr int kEntryOk = 259;
constexpr int kEntryAdd = 308;
constexpr int kEntryRemove = 310;
constexpr int kEntryAddCaption = 479;
constexpr int kAddSignWidth = 220;  // pixels, the list's own need

// Names are read from ObjectNames at point + 1, so point 0 takes entry 1. Without a chart, or for
// a point outside 0..kBodyCount-1, the number itself is shown.
QString PointName(const ChartRecord* chart, int point) {
  if (!chart || point < 0 || point >= kBodyCount) return QString::number(point);
  return QString::fromStdString(Cp1251ToUtf8(chart->ObjectNames[point + 1]));
}

}  // namespace

// ---- TSignificators ------------------------------------------------------

TSignificators::TSignificators(QWidget* parent, const ProgramText& text,
                               TChartSessionSignals& session, CommandStates& commands,
                               ActiveWindow& active, WindowRequests& requests)
    : QDialog(parent),
      Significators(session.Session.Significators),
      text_(text),
      session_(session),
      commands_(commands),
      active_(active),
      requests_(requests) {
  setObjectName("Significators");
  setWindowTitle(text_.Text(kEntryCaption));
  setModal(true);
  // no border icons: the dialog closes by OK once both lists hold a point
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);

  auto* layout = new QVBoxLayout(this);
  PageControl1 = new QTabBar(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->addTab(text_.Text(kEntryQuerentTab));
  PageControl1->addTab(text_.Text(kEntryQuesitedTab));
  layout->addWidget(PageControl1);
  auto* body = new QHBoxLayout;
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  ListBox1->setFixedWidth(150);
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  body->addWidget(ListBox1);
  body->addWidget(RichEdit1, 1);
  layout->addLayout(body, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn3 = JudgementButton(this, "BitBtn3", text_, kEntryAdd);
  BitBtn4 = JudgementButton(this, "BitBtn4", text_, kEntryRemove);
  // Remove stays disabled until a row is clicked, since it acts on the clicked row.
  BitBtn4->setEnabled(false);
  BitBtn1 = JudgementButton(this, "BitBtn1", text_, kEntryOk);
  BitBtn1->setDefault(true);
  buttons->addWidget(BitBtn3);
  buttons->addWidget(BitBtn4);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);
  resize(520, 400);

  connect(PageControl1, &QTabBar::currentChanged, this,
          Guarded(
              [this] {
                // The tab index is read directly as a side, so the tab order must match
                // kQuerentSide and kQuesitedSide.
                if (PageControl1->currentIndex() == kQuesitedSide)
                  TabSheet2Show();
                else
                  TabSheet1Show();
              },
              this));
  connect(ListBox1, &QListWidget::itemClicked, this, Guarded([this] { ListBox1Click(); }, this));
  connect(BitBtn3, &QPushButton::clicked, this, Guarded([this] { BitBtn3Click(); }, this));
  connect(BitBtn4, &QPushButton::clicked, this, Guarded([this] { BitBtn4Click(); }, this));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));

  // Runs before anyone outside can connect, so this first significatorsReset reaches no receiver;
  // it leaves N53 disabled and the lists empty for the first proposal.
  ResetSignificators();
  PageControl1->setCurrentIndex(kQuerentSide);
  // a new chart, or another house-ruler method, term system or ruler set,
  // proposes anew
  connect(&session_, &TChartSessionSignals::chartReplaced, this, [this] { ResetSignificators(); });
  connect(&session_, &TChartSessionSignals::settingsChanged, this, [this](int setting) {
    // The setting arrives as an int. Only these three settings change the proposal; others are
    // left to the recomputation that chartChanged brings.
    const auto chosen = static_cast<SessionSetting>(setting);
    if (chosen == SessionSetting::HouseRulerMethod || chosen == SessionSetting::TermSystem ||
        chosen == SessionSetting::SignRulerSet)
      ResetSignificators();
  });
  // every recomputation: the open dialog describes its points anew
  connect(&session_, &TChartSessionSignals::chartChanged, this, [this] { ChartChanged(); });
}

TSignificators::~TSignificators() = default;

void TSignificators::ChartChanged() {
  ++ChartUpdates;
  // A hidden or chartless dialog only counts the update, because FormShow recomputes the dignities
  // when the dialog is shown.
  if (!isVisible() || !session_.Chart()) return;
  Dignities = ComputeDignities(session_.Session, text_.UiText.Entries).Classic;
  FillSignificators();
}

TSignificators::ShowHook TSignificators::SetShowHook(ShowHook hook) {
  // Returns the previous hook so a test can put it back when it finishes.
  return std::exchange(gShowHook, std::move(hook));
}

void TSignificators::ResetSignificators() {
  // The completion command stays off until FormCloseQuery accepts both lists.
  commands_.SetCommandEnabled("N53", false);
  Significators = SignificatorLists();
  FirstFill = 1;
  emit significatorsReset();
}

void TSignificators::Execute() {
  // No showEvent occurs on this path, so FormShow is called directly and the hook receives a
  // filled dialog.
  if (gShowHook) {
    FormShow();
    gShowHook(*this);
    return;
  }
  CentreOnScreen(*this);
  ExecModal(*this);
}

void TSignificators::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RunGuarded([this] { FormShow(); }, this);
}

void TSignificators::FormShow() {
  ApplyTableFont(*RichEdit1, session_);
  ApplyTableFont(*ListBox1, session_);
  // Without a chart, Dignities keep their last value; FillSignificators then clears both panes and
  // stops.
  if (session_.Chart())
    Dignities = ComputeDignities(session_.Session, text_.UiText.Entries).Classic;
  FillSignificators();
}

void TSignificators::FillSignificators() {
  ListBox1->clear();
  RichEdit1->clear();
  if (!session_.Chart()) return;
  // FirstFill is cleared only when a chart is present, so a proposal put off for lack of a chart
  // waits for one.
  if (FirstFill) {
    FirstFill = 0;
    ProposeSessionSignificators(session_.Session);
  }
  ListShownSide();
}

void TSignificators::ListShownSide() {
  ListBox1->clear();
  const ChartRecord* chart = session_.Chart();
  const int* side = Significators.Side(ShownSide);
  // Listing stops at the first kEmptySlot, so a side's points are taken as packed from slot 0. The
  // row index is therefore the slot index, which ListBox1Click and BitBtn4Click rely on.
  for (int slot = 0; slot < kSignificatorSlots && side[slot] != kEmptySlot; ++slot)
    ListBox1->addItem(PointName(chart, side[slot]));
  // Selecting row 0 does not emit itemClicked, so no description appears and Remove stays off
  // until the user clicks.
  if (ListBox1->count()) ListBox1->setCurrentRow(0);
}

// The description and the enabled Remove belonged to the other side's selection, so both are
// reset.
void TSignificators::TabSheet1Show() {
  ShownSide = kQuerentSide;
  RichEdit1->clear();
  BitBtn4->setEnabled(false);
  ListShownSide();
}

void TSignificators::TabSheet2Show() {
  ShownSide = kQuesitedSide;
  RichEdit1->clear();
  BitBtn4->setEnabled(false);
  ListShownSide();
}

void TSignificators::BitBtn3Click() {
  // the add dialog, above this modal dialog and modal in its turn
  emit addRequested();
}

void TSignificators::BitBtn4Click() {
  const int slot = ListBox1->currentRow();
  if (slot < 0) return;
  // A declined confirmation leaves the lists and the Remove button as they were.
  if (!Confirm(requests_, text_.Entry(kEntryConfirmRemove))) return;
  BitBtn4->setEnabled(false);
  RemoveSignificator(Significators, ShownSide, slot);
  FillSignificators();
}

void TSignificators::ListBox1Click() {
  const int slot = ListBox1->currentRow();
  const ChartRecord* chart = session_.Chart();
  if (slot < 0 || !chart) return;
  BitBtn4->setEnabled(true);
  // Row and slot coincide (see ListShownSide), so this reads the clicked point of the side on
  // show.
  const int point = Significators.Side(ShownSide)[slot];
  SetPaneLines(*RichEdit1,
               DescribeSignificator(*chart, Significators, ShownSide, point,
                                    SignRulerOption(session_), Dignities, text_.UiText.Entries));
}

bool TSignificators::FormCloseQuery() {
  // Checking slot 0 alone is enough, because points are packed from the front.
  if (Significators.Querent[0] == kEmptySlot) {
    ShowMessage(text_.Entry(kEntryNoQuerentSignificator), this);
    return false;
  }
  if (Significators.Quesited[0] == kEmptySlot) {
    ShowMessage(text_.Entry(kEntryNoQuesitedSignificator), this);
    return false;
  }
  // This is the only place the completion command is turned on.
  commands_.SetCommandEnabled("N53", true);
  return true;
}

void TSignificators::FormClose() {
  // shown again while open: the tests run anew on the new significators
  emit radicalityRequested();
}

void TSignificators::BitBtn1Click() { done(mrOk); }

void TSignificators::done(int result) {
  // Escape, OK and a close from the window system all ask first.
  bool allowed = false;
  // allowed starts false, so the dialog stays open unless FormCloseQuery ran and returned true.
  RunGuarded([&] { allowed = FormCloseQuery(); }, this);
  if (!allowed) return;
  QDialog::done(result);
  // Runs after QDialog::done has hidden the dialog, so radicalityRequested is emitted once the
  // dialog is no longer on screen.
  RunGuarded([this] { FormClose(); }, this);
}

void TSignificators::FormActivate() { active_.RecordActivated(kCodeSignificators); }

void TSignificators::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// ---- TAddSign ------------------------------------------------------------

TAddSign::TAddSign(QWidget* parent, const ProgramText& text, TChartSessionSignals& session,
                   TSignificators& significators, WindowRequests& requests)
    : QDialog(parent),
      text_(text),
      session_(session),
      significators_(significators),
      requests_(requests) {
  setObjectName("AddSign");
  setWindowTitle(text_.Text(kEntryAddCaption));
  // Unlike TSignificators, this dialog keeps its close box, so it can be left without adding.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  layout->addWidget(ListBox1, 1);
  BitBtn1 = JudgementButton(this, "BitBtn1", text_, kEntryAdd);
  layout->addWidget(BitBtn1);
  // as wide as its caption on the desktop's title bar
  resize(std::max(kAddSignWidth, TitleFitWidth(*this)), 440);

  connect(ListBox1, &QListWidget::itemClicked, this, Guarded([this] { ListBox1Click(); }, this));
  // A double-click chooses the point and adds it in one step.
  connect(ListBox1, &QListWidget::itemDoubleClicked, this,
          Guarded(
              [this] {
                ListBox1Click();
                BitBtn1Click();
              },
              this));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
}

TAddSign::~TAddSign() = default;

void TAddSign::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RunGuarded([this] { FormShow(); }, this);
}

void TAddSign::FormShow() {
  ListBox1->clear();
  const ChartRecord* chart = session_.Chart();
  // Every point index from 0 up to kBodyCount - 1 becomes a row, so the row index is the point
  // index.
  for (int p = 0; p < kBodyCount; ++p) ListBox1->addItem(PointName(chart, p));
  // Each showing starts with nothing chosen and Add disabled.
  BitBtn1->setEnabled(false);
  ChosenPoint = -1;
}

void TAddSign::ListBox1Click() {
  ChosenPoint = ListBox1->currentRow();
  BitBtn1->setEnabled(ChosenPoint >= 0);
}

void TAddSign::BitBtn1Click() {
  TSignificators* significators = &significators_;
  const int x = ChosenPoint;
  if (x < 0) return;
  // The side is read at click time from the significators dialog's current tab.
  const int side = significators->ShownSide;
  SignificatorLists& lists = significators->Significators;
  switch (PlanAddSignificator(lists, side, x)) {
    case AddPlan::kAlreadyThere:
      // The dialog stays open so that another point can be chosen.
      ShowMessage(text_.Entry(side == kQuerentSide ? kEntryAlreadyQuerent : kEntryAlreadyQuesited),
                  this);
      return;
    case AddPlan::kMoveFromOther:
      // a cancelled question leaves the lists and this window as they were
      if (!Confirm(requests_,
                   text_.Entry(side == kQuerentSide ? kEntryMoveToQuerent : kEntryMoveToQuesited)))
        return;
      // Even after confirmation, a full side refuses the move; the lists stay as they were and the
      // dialog stays open.
      if (!AddSignificator(lists, side, x)) {
        ShowMessage(text_.Entry(kEntryListFull), this);
        return;
      }
      break;
    case AddPlan::kAdd:
      AddSignificator(lists, side, x);
      break;
    // Both cases close the dialog without a message and without refreshing the list.
    case AddPlan::kSideFull:
    case AddPlan::kInvalidPoint:
      close();
      return;
  }
  // Refreshes the significators dialog's list so that the new point shows before this dialog
  // closes.
  significators->FillSignificators();
  close();
}
