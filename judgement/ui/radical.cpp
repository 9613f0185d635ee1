/*
 * A stay-on-top tool window that judges the session's chart. On each showing it hides the details
 * pane and writes the verdict of SessionRadicality into RichEdit1. The "more" button (BitBtn1)
 * fills RichEdit2 with RadicalityDetails from the stored Result and makes the window tall enough
 * to hold it. Result is the state the verdict and the details share, so the details describe the
 * last analysis. While the window is visible, each chartChanged signal reruns the analysis and
 * refreshes open details; while it is hidden, the signal only raises ChartUpdates.
 */
#include "judgement/ui/radical.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

#include "judgement/ui/judgementui.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"

namespace {

constexpr int kEntryCaption = 467;  // caption of N49

constexpr int kDetailsHeight = 560;  // pixels, the window's height with the detailed texts

// Builds a read-only pane with its object name, parented to the given widget; the caller still
// places it in the splitter.
QTextEdit* NewPane(QWidget* parent, const char* name) {
  auto* pane = new QTextEdit(parent);
  pane->setObjectName(name);
  pane->setReadOnly(true);
  return pane;
}

}  // namespace

TRadical::TRadical(QWidget* parent, const ProgramText& text, TChartSessionSignals& session,
                   ActiveWindow& active)
    : QWidget(parent), text_(text), session_(session), active_(active) {
  setObjectName("Radical");
  setWindowTitle(text_.Text(kEntryCaption));
  MakeStayOnTopToolWindow(*this);
  // Closing this window does not count towards quitting the application when it is the last one
  // open.
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Vertical, this);
  Splitter1->setObjectName("Splitter1");
  // Neither pane can be dragged down to zero height, so the verdict stays readable while the
  // details are open.
  Splitter1->setChildrenCollapsible(false);
  RichEdit1 = NewPane(Splitter1, "RichEdit1");
  RichEdit2 = NewPane(Splitter1, "RichEdit2");
  RichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Splitter1->addWidget(RichEdit1);
  Splitter1->addWidget(RichEdit2);
  layout->addWidget(Splitter1, 1);
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* panel = new QHBoxLayout(Panel1);
  BitBtn1 = JudgementButton(Panel1, "BitBtn1", text_, kEntryMoreButton);
  BitBtn2 = JudgementButton(Panel1, "BitBtn2", text_, kEntryCloseButton);
  panel->addWidget(BitBtn1);
  panel->addStretch();
  panel->addWidget(BitBtn2);
  layout->addWidget(Panel1);
  resize(480, 300);
  // The window starts compact at 480 by 300, with only the verdict pane.
  HideDetails();

  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }, this));
  // the open window judges every recomputed chart anew
  connect(&session_, &TChartSessionSignals::chartChanged, this, [this] { ChartChanged(); });
}

TRadical::~TRadical() = default;

void TRadical::ChartChanged() {
  // The counter grows even while the window is hidden, but the analysis is skipped then, because
  // FormShow analyses again on the next showing.
  ++ChartUpdates;
  if (!isVisible()) return;
  AnalyseRadicality();
  // Closed details are not refilled here, because BitBtn1Click fills them each time it opens them.
  if (RichEdit2->isVisible())
    SetPaneLines(*RichEdit2, RadicalityDetails(Result, text_.UiText.Entries, text_.ProgramFolder));
}

void TRadical::HideDetails() { RichEdit2->hide(); }

void TRadical::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  active_.RecordShown(kCodeRadicality);
  RunGuarded([this] { FormShow(); }, this);
}

void TRadical::FormShow() {
  HideDetails();
  AnalyseRadicality();
}

void TRadical::AnalyseRadicality() {
  // Without a chart, Result and the verdict pane keep what the previous analysis left.
  if (!session_.Chart()) return;
  Result = SessionRadicality(session_.Session, ChartSearch(session_));
  SetPaneLines(*RichEdit1, RadicalityVerdict(Result, text_.UiText.Entries));
}

void TRadical::BitBtn1Click() {
  // filled before it is shown, so the pane opens at its first line
  SetPaneLines(*RichEdit2, RadicalityDetails(Result, text_.UiText.Entries, text_.ProgramFolder));
  RichEdit2->show();
  // room for the texts under the verdict
  if (height() < kDetailsHeight) resize(width(), kDetailsHeight);
  // QSplitter shares the height by the ratio of these sizes. At a height of 560 they are 140 and
  // 560, a ratio of 1 to 4, so the verdict gets about a fifth of the height.
  Splitter1->setSizes({height() / 4, height()});
}

void TRadical::BitBtn2Click() { close(); }

void TRadical::FormActivate() { active_.RecordActivated(kCodeRadicality); }

void TRadical::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // ActivationChange arrives both when the window gains focus and when it loses it; isActiveWindow
  // keeps only the gain.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}
