/*
 * Runs the signs of completion for the current chart and shows their results in a stay-on-top tool
 * window. TakeCompletionRun clears the two program-wide lists, runs the completion into the
 * session under the busy cursor, and copies the event lines and the skipped pairs into those
 * lists. FormShow parses the event lines back into Events and fills ListBox1 with one line per
 * event, then the skipped pairs as notes that cannot be selected. Clicking an event recomputes the
 * classic dignities and shows the rows of its points in StringGrid1 and its interpretation text in
 * RichEdit1. A chart recomputation reruns the analysis only while the window is visible.
 */
#include "judgement/ui/analiszav.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "judgement/questionhouses.h"
#include "judgement/ui/judgementui.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

constexpr int kEntryCaption = 534;  // caption of N53

// Designed widths of the eleven grid columns, pixels.
constexpr int kGridColumnWidths[kDignityColumns] = {70, 51, 50, 54, 52, 75, 70, 70, 70, 70, 70};

// Cells and list lines are kept in code page 1251, so they pass through UTF-8 before Qt can show
// them.
QString FromCp(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

// Sets every one of the kDignityColumns cells of the row. A shorter row leaves the rest empty, so
// a row of 8 strings gives 8 texts and 3 empty items; strings past the grid's width are ignored.
void SetRow(QTableWidget& grid, int row, const std::vector<std::string>& cells) {
  for (int c = 0; c < kDignityColumns; ++c)
    grid.setItem(
        row, c,
        new QTableWidgetItem(c < static_cast<int>(cells.size()) ? FromCp(cells[c]) : QString()));
}

}  // namespace

// A function-local static is built on first use and lives for the whole program, so every caller
// sees the same last run.
std::vector<std::string>& CompletionEvents() {
  static std::vector<std::string> events;
  return events;
}

std::vector<SkippedPair>& CompletionSkippedPairs() {
  static std::vector<SkippedPair> skipped;
  return skipped;
}

void TAnalisZav::RunCompletionAnalysis() {
  const ChartRecord* chart = session_.Chart();
  if (!chart) return;
  // The program-wide lists are refilled before either branch, so even a run with no events
  // replaces the earlier results.
  const CompletionRun& run = TakeCompletionRun();
  if (run.Events.empty()) {
    std::string message = text_.Entry(kEntryNothingFound);
    // Even with no events, the message names each pair the run left out, one per line after the
    // nothing-found text.
    for (const SkippedPair& pair : run.Skipped)
      message += "\n" + SkippedLine(*chart, pair, text_.UiText.Entries);
    ShowMessage(message);
    return;
  }
  // Only a run with events shows the window; FormShow builds the list from the lists just filled.
  PresentToolWindow(*this, [this] { FormShow(); });
}

const CompletionRun& TAnalisZav::TakeCompletionRun() {
  // Clearing first means that if the run throws, the lists are left empty rather than holding the
  // previous run.
  CompletionEvents().clear();
  CompletionSkippedPairs().clear();
  {
    // The busy cursor lives only inside these braces, so it is gone before the lines are converted
    // and before any message shows.
    BusyCursor busy;
    RunCompletion(session_.Session, text_.UiText.Entries, ChartSearch(session_));
  }
  // The results are read back from the session, where RunCompletion leaves them; the returned
  // reference refers to the session's Completion.
  const CompletionRun& run = session_.Session.Completion;
  CompletionEvents() = CompletionEventLines(run.Events);
  CompletionSkippedPairs() = run.Skipped;
  return run;
}

void TAnalisZav::ChartChanged() {
  ++ChartUpdates;
  // The count rises even while the window is hidden or there is no chart; only a visible window
  // with a chart is rerun and refilled.
  if (!isVisible() || !session_.Chart()) return;
  // the open results follow the chart: the signs run anew on its new places
  TakeCompletionRun();
  FormShow();
}

TAnalisZav::TAnalisZav(QWidget* parent, const ProgramText& text, TChartSessionSignals& session,
                       ActiveWindow& active)
    : QWidget(parent), text_(text), session_(session), active_(active) {
  connect(&session_, &TChartSessionSignals::chartChanged, this, [this] { ChartChanged(); });
  setObjectName("AnalisZav");
  setWindowTitle(text_.Text(kEntryCaption));
  MakeStayOnTopToolWindow(*this);
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName("ListBox1");
  layout->addWidget(ListBox1, 1);

  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  auto* details = new QVBoxLayout(Panel2);
  details->setContentsMargins(0, 0, 0, 0);
  // Starts with no rows; ListBox1Click sets one heading row plus one row per point of the selected
  // event.
  StringGrid1 = new QTableWidget(0, kDignityColumns, Panel2);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Adds 2 pixels to the column widths. The designed widths sum to 702, so the grid is 704 wide
  // and the window starts 724 wide.
  int gridWidth = 2;
  for (int c = 0; c < kDignityColumns; ++c) {
    StringGrid1->setColumnWidth(c, kGridColumnWidths[c]);
    gridWidth += kGridColumnWidths[c];
  }
  StringGrid1->setFixedWidth(gridWidth);
  RichEdit1 = new QTextEdit(Panel2);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  details->addWidget(StringGrid1);
  details->addWidget(RichEdit1, 1);
  layout->addWidget(Panel2, 2);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* panel = new QHBoxLayout(Panel1);
  BitBtn1 = JudgementButton(Panel1, "BitBtn1", text_, kEntryCloseButton);
  panel->addStretch();
  panel->addWidget(BitBtn1);
  layout->addWidget(Panel1);
  resize(gridWidth + 20, 520);
  // The details panel stays hidden until an event is clicked.
  Panel2->hide();

  connect(ListBox1, &QListWidget::itemClicked, this, Guarded([this] { ListBox1Click(); }, this));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
}

TAnalisZav::~TAnalisZav() = default;

void TAnalisZav::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  active_.RecordShown(kCodeCompletionResults);
  // FormShow runs at every show, so reopening the window rebuilds the list from the current
  // program-wide lists and hides the details.
  RunGuarded([this] { FormShow(); }, this);
}

void TAnalisZav::FormShow() {
  ApplyTableFont(*ListBox1, session_);
  ApplyTableFont(*RichEdit1, session_);
  ListBox1->clear();
  Panel2->hide();
  const ChartRecord* chart = session_.Chart();
  // Events is rebuilt from the stored lines each time, so its order matches the rows added next
  // and ListBox1Click can index it by row.
  Events = ParseCompletionEventLines(CompletionEvents());
  // Without a chart, times are listed with a zone of 0 and the skipped pairs are left out, because
  // their lines need the chart.
  const float zone = chart ? chart->TimeZone : 0.0f;
  for (const CompletionEvent& event : Events)
    ListBox1->addItem(FromCp(CompletionListLine(event, zone)));
  if (chart)
    for (const SkippedPair& pair : CompletionSkippedPairs()) {
      auto* item =
          new QListWidgetItem(FromCp(SkippedLine(*chart, pair, text_.UiText.Entries)), ListBox1);
      item->setFlags(Qt::ItemIsEnabled);  // a note, not an event to select
    }
  ListBox1->setToolTip(text_.Text(kEntryResultsHint));
}

void TAnalisZav::ListBox1Click() {
  // Row -1 (nothing selected) and the rows past Events, which are the skipped-pair notes, have no
  // details.
  const int e = ListBox1->currentRow();
  if (e < 0 || e >= static_cast<int>(Events.size())) return;
  ListBox1->setToolTip(QString());
  RichEdit1->clear();
  RichEdit1->hide();
  Panel2->hide();
  StringGrid1->hide();
  const CompletionEvent& event = Events[e];
  DignityGrid dignities;
  // Dignities are recomputed from the session at each click; without a chart the grid rows stay
  // empty.
  if (session_.Chart())
    dignities = ComputeDignities(session_.Session, text_.UiText.Entries).Classic;
  const std::vector<int> points = CompletionDetailPoints(event);
  StringGrid1->setRowCount(1 + static_cast<int>(points.size()));
  // Row 0 of the dignity grid holds the headings.
  if (!dignities.Rows.empty()) SetRow(*StringGrid1, 0, dignities.Rows[0]);
  Panel2->show();
  // A point with no dignity row leaves its grid row without texts.
  for (std::size_t i = 0; i < points.size(); ++i)
    if (const std::vector<std::string>* row = dignities.PointRow(points[i]))
      SetRow(*StringGrid1, static_cast<int>(i) + 1, *row);
  // the designed widths are the least; a wider face widens a column to its texts
  StringGrid1->resizeColumnsToContents();
  int gridWidth = 2;
  for (int c = 0; c < kDignityColumns; ++c) {
    // Each column takes the larger of its designed width and its content width. If column 0's
    // content needs 80 it becomes 80; if it needs 60 it stays 70.
    StringGrid1->setColumnWidth(c, std::max(kGridColumnWidths[c], StringGrid1->columnWidth(c)));
    gridWidth += StringGrid1->columnWidth(c);
  }
  StringGrid1->setFixedWidth(gridWidth);
  // The window only grows to fit the grid; it never shrinks here.
  if (width() < gridWidth + 20) resize(gridWidth + 20, height());
  // With no points the grid stays hidden, while the interpretation text may still show.
  if (!points.empty()) {
    // Both scroll bars are off, so the height is row 0's height times the row count plus 2, which
    // keeps every row in view.
    StringGrid1->setFixedHeight(StringGrid1->rowHeight(0) * StringGrid1->rowCount() + 2);
    StringGrid1->show();
  }
  const char* file = CompletionTextFile(event.Kind);
  // A kind with no text file shows only the grid.
  if (!file) return;
  const TextLines text = ReadOptionsText(text_.ProgramFolder, file);
  if (!text.Ok) {
    ShowErrorMessage(text.Message, this);
    return;
  }
  std::vector<std::string> lines;
  // The pane opens with the clicked event's own list line, converted back to code page 1251 so it
  // joins the file's lines.
  lines.push_back(Utf8ToCp1251(ListBox1->item(e)->text().toStdString()));
  lines.insert(lines.end(), text.Lines.begin(), text.Lines.end());
  SetPaneLines(*RichEdit1, lines);
  RichEdit1->show();
}

void TAnalisZav::BitBtn1Click() { close(); }

void TAnalisZav::FormActivate() { active_.RecordActivated(kCodeCompletionResults); }

void TAnalisZav::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}
