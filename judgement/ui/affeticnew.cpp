/*
 * Shows the planetary dignity scores in a non-modal, stay-on-top window with two grids on pages
 * whose tab bar is hidden, so only code chooses the page. The constructor reads the dignity tables
 * from the program folder, throws a PlatformError built by DignityFileMessage when reading fails,
 * and marks the session's tables loaded until the window is destroyed. CalcDignities recomputes
 * scores and cells on each chart change, and on term-system or sign-ruler changes while the window
 * is visible. It draws only while the window is shown. Each grid view paints a cached image and
 * rebuilds it through its Redraw callable only when the widget's size changes.
 */
#include "judgement/ui/affeticnew.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "judgement/ui/judgementui.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "mainwindow/uistrings.h"
#include "platform/qt/canvas.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

constexpr int kEntryCaption = 78;  // "Достоинства планет"
constexpr int kClientWidth = 781;  // pixels
constexpr int kClientHeight = 398;

std::string TableFont(const ChartSession& session) {
  const std::string& name = session.Settings.Wheel.TableFontName;
  // An empty font setting falls back to Arial.
  return !name.empty() ? name : std::string("Arial");
}

}  // namespace

std::string DignityFileMessage(const DignityFileResult& r, const ProgramText& text_) {
  // The path comes in as UTF-8 and is converted to CP1251 before it fills a message entry.
  const std::string path = Utf8ToCp1251(r.Path);
  const std::string line = std::to_string(r.Line);
  switch (r.Fault) {
    case DignityFileFault::kNone:
      return {};
    case DignityFileFault::kUnreadable:
      return Utf8ToCp1251(r.Detail);  // the platform's message names the path
    case DignityFileFault::kTooFewLines:
      return FillEntry(text_.Entry(kUiEntryDignityTooShort), {path, line});
    case DignityFileFault::kNotANumber:
      return FillEntry(text_.Entry(kUiEntryDignityNotANumber), {path, line, r.Detail});
    case DignityFileFault::kNotABody:
      return FillEntry(text_.Entry(kUiEntryDignityNotABody), {path, line, r.Detail});
    case DignityFileFault::kTermEnds:
      return FillEntry(text_.Entry(kUiEntryDignityTermEnds), {path, line});
  }
  // Reached only for a fault value outside the listed cases, and then the message is empty.
  return {};
}

// ---- TStringGridView ----------------------------------------------------------

TStringGridView::TStringGridView(QWidget* parent) : QWidget(parent) {
  // Tells Qt the widget paints its whole area itself, so no background is filled before
  // paintEvent.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
}

std::string TStringGridView::Cell(int row, int column) const {
  // A row or column out of range gives an empty string rather than failing.
  if (row < 0 || row >= static_cast<int>(Cells.Rows.size())) return {};
  const std::vector<std::string>& cells = Cells.Rows[row];
  return column >= 0 && column < static_cast<int>(cells.size()) ? cells[column] : std::string();
}

void TStringGridView::paintEvent(QPaintEvent*) {
  // The picture is rebuilt here only when the size changed and a Redraw is set; new cells of the
  // same size need an explicit Redraw, which CalcDignities makes.
  if (Picture.size() != size() && Redraw) Redraw();
  QPainter painter(this);
  painter.drawImage(0, 0, Picture);
}

// ---- TAffeticnew ----------------------------------------------------------------

TAffeticnew::TAffeticnew(QWidget* parent, const ProgramText& text, TChartSessionSignals& session,
                         ActiveWindow& active)
    : QDialog(parent),
      TCompanionDrawing(session.Session),
      Tables(session.Session.Tables),
      text_(text),
      session_(session),
      active_(active) {
  setObjectName("Affeticnew");
  setWindowTitle(text_.Text(kEntryCaption));
  MakeStayOnTopToolWindow(*this);
  setAttribute(Qt::WA_QuitOnClose, false);
  setModal(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  // With the tab bar hidden, setCurrentIndex is the only way between the two pages.
  PageControl1->tabBar()->hide();
  TabSheet1 = new QWidget(PageControl1);
  TabSheet1->setObjectName("TabSheet1");
  TabSheet2 = new QWidget(PageControl1);
  TabSheet2->setObjectName("TabSheet2");
  PageControl1->addTab(TabSheet1, QString::fromUtf8("Классическая"));
  PageControl1->addTab(TabSheet2, QString::fromUtf8("По Мерцалу"));
  const auto grid = [](QWidget* page, const char* name) {
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* view = new TStringGridView(page);
    view->setObjectName(name);
    pageLayout->addWidget(view);
    return view;
  };
  StringGrid1 = grid(TabSheet1, "StringGrid1");
  StringGrid2 = grid(TabSheet2, "StringGrid2");
  // The first grid draws through the companion drawing's DrawOntoTarget; the second draws straight
  // into its own RGB32 image in full colour.
  StringGrid1->Redraw = [this] { DrawDignities(); };
  StringGrid2->Redraw = [this] {
    TStringGridView& view = *StringGrid2;
    // Expanded to at least 1x1, so a view not yet laid out still gets a valid image.
    view.Picture = QImage(view.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    TQtCanvas canvas(&view.Picture);
    DrawDignityGrid(view.Cells, canvas, view.Picture.width(), view.Picture.height(), kColorModeFull,
                    TableFont(session_.Session));
    // The canvas is finished before update, so the repaint shows the completed picture.
    canvas.EndPaint();
    view.update();
  };
  PageControl1->setCurrentIndex(0);
  layout->addWidget(PageControl1, 1);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = JudgementButton(this, "BitBtn1", text_, kEntryCloseButton);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
  resize(kClientWidth, kClientHeight);

  // the dignity tables, read once
  const DignityFileResult read = LoadDignityTables(text_.ProgramFolder, Tables);
  // A failed read throws out of the constructor, so TablesLoaded is set only after the tables were
  // read.
  if (!read.Ok) throw PlatformError(DignityFileMessage(read, text_));
  session_.Session.TablesLoaded = true;
  // the scores follow every recomputation of the chart, and while the
  // window is open every choice of the term system or the sign rulers
  connect(&session_, &TChartSessionSignals::chartChanged, this, [this] {
    // The count rises on every chart change, even while the window is hidden.
    ++ChartUpdates;
    CalcDignities();
  });
  connect(&session_, &TChartSessionSignals::settingsChanged, this, [this](int setting) {
    const auto chosen = static_cast<SessionSetting>(setting);
    const bool followed =
        chosen == SessionSetting::TermSystem || chosen == SessionSetting::SignRulerSet;
    // Setting changes made while the window is hidden are skipped; showing the window recomputes
    // anyway through FormShow.
    if (followed && isVisible()) CalcDignities();
  });
  // the window records its code when activated but registers no export:
  // copying the dignities window exports nothing, as for the other tables
}

// The destructor clears the flag that the constructor set after the tables were read.
TAffeticnew::~TAffeticnew() { session_.Session.TablesLoaded = false; }

void TAffeticnew::CalcDignities() {
  // Without a chart the previous cells and scores stay as they were.
  if (!session_.Chart()) return;
  const DignityResult& result = ComputeDignities(session_.Session, text_.UiText.Entries);
  Scores = result.Scores;
  StringGrid1->Cells = result.Classic;
  StringGrid2->Cells = result.Second;
  // While hidden, only the cells are stored; the next show recomputes and draws them.
  if (isVisible()) {
    DrawDignities();
    StringGrid2->Redraw();
  }
}

void TAffeticnew::DrawDignities() {
  TStringGridView& view = *StringGrid1;
  DrawOntoTarget(view, view.Picture,
                 [this](const ChartRecord&, TCanvas& canvas, const CompanionPicture& picture) {
                   DrawDignityGrid(StringGrid1->Cells, canvas, picture.Width, picture.Height,
                                   picture.ColorMode, TableFont(session_.Session));
                 });
}

void TAffeticnew::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RunGuarded([this] { FormShow(); }, this);
}

void TAffeticnew::FormShow() { CalcDignities(); }

void TAffeticnew::FormActivate() { active_.RecordActivated(kCodeDignities); }

void TAffeticnew::BitBtn1Click() { close(); }

void TAffeticnew::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Only the window becoming active records its code; losing activation does nothing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}
