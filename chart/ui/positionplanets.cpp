/*
 * Two companion windows of the chart. TPositionPlanets is a tool window that stays on top; it
 * draws the table of body positions into an off-screen picture, shows that picture on paint, and
 * draws again after each chartDrawn the session announces while the window is visible. Its Mode
 * flag is 0 after a show and -1 after a close, and it decides on screen whether the table is drawn
 * in full. TAstronom is a dialog whose table grid holds the astronomical parameters of the
 * session's chart. Both record their window code when activated, but only the positions window
 * registers an export.
 */
#include "chart/ui/positionplanets.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include "chart/companiondrawing.h"
#include "chart/ui/companionwindows.h"
#include "judgement/ui/judgementui.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowexport.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/canvas.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

// Grid cells and titles come in code page 1251, so they pass through UTF-8 on their way into a
// QString.
QString FromCp(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

}  // namespace

// ---- TPositionPlanets -------------------------------------------------------

TPositionPlanets::TPositionPlanets(QWidget* parent, const CommandStates& commands,
                                   TChartSessionSignals& session, ActiveWindow& active)
    : QWidget(parent), TCompanionDrawing(session.Session), session_(session), active_(active) {
  setObjectName("PositionPlanets");
  setWindowTitle(MenuCaption(commands, "N45"));
  MakeStayOnTopToolWindow(*this);
  // With this attribute off, closing this window is not counted when Qt decides to quit after the
  // last window closes.
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  resize(360, 400);
  // The export entry carries a check that answers with the window's visibility.
  RegisterExportWindow(kCodePositions, ExportWindow{this, {}, [this] { return isVisible(); }});
  // while open the table follows every drawing of the chart
  connect(&session_, &TChartSessionSignals::chartDrawn, this, [this] {
    // A hidden window skips the drawing; FormShow draws again on every show, so a stale picture is
    // never shown.
    if (isVisible()) DrawPositions();
  });
}

TPositionPlanets::~TPositionPlanets() { UnregisterExportWindow(kCodePositions); }

void TPositionPlanets::DrawPositions() {
  DrawOntoTarget(
      *this, picture_,
      [this](const ChartRecord& chart, TCanvas& canvas, const CompanionPicture& picture) {
        // a print or an export shows the table in full, whether or not the
        // window was ever opened or closed
        ::DrawPositions(chart, canvas, picture, Mode == 0 || !picture.OnScreen);
      });
}

void TPositionPlanets::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  RunGuarded([this] { FormShow(); }, this);
}

void TPositionPlanets::FormShow() {
  // a window opened again shows its sign glyphs again
  Mode = 0;
  active_.RecordShown(kCodePositions);
  DrawPositions();
}

void TPositionPlanets::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

// After this, an on-screen drawing leaves out the full table until FormShow sets Mode back to 0;
// prints and exports ignore Mode.
void TPositionPlanets::FormClose() { Mode = -1; }

void TPositionPlanets::FormActivate() { active_.RecordActivated(kCodePositions); }

void TPositionPlanets::paintEvent(QPaintEvent*) {
  // The first paint, or a paint after a resize while the window was hidden, finds a picture of
  // another size and draws it again first.
  if (picture_.size() != size()) DrawPositions();
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TPositionPlanets::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) DrawPositions();
}

void TPositionPlanets::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// ---- TAstronom ------------------------------------------------------------

TAstronom::TAstronom(QWidget* parent, const ProgramText& text, const CommandStates& commands,
                     TChartSessionSignals& session, ActiveWindow& active)
    : QDialog(parent), text_(text), session_(session), active_(active) {
  setObjectName("Astronom");
  setWindowTitle(MenuCaption(commands, "N135"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The fixed title row and column of the parameter grid go into the headers, so the table has one
  // row and one column fewer.
  StringGrid1 = new QTableWidget(kParameterRows - 1, kParameterColumns - 1, this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(StringGrid1);
  ApplyTableFont(*StringGrid1, session_);
  resize(880, 340);
  // the window records its code when activated but registers no export:
  // copying the astronomical values exports nothing
}

TAstronom::~TAstronom() = default;

void TAstronom::FillPlanetParameters() {
  const ChartRecord* chart = session_.Chart();
  // Without a chart in the session, the grid keeps whatever it showed before.
  if (!chart) return;
  const PlanetParameterGrid grid = ::FillPlanetParameters(*chart, text_.UiText.Entries);
  // row 0 and column 0 are the grid's fixed titles
  for (int c = 1; c < kParameterColumns; ++c)
    StringGrid1->setHorizontalHeaderItem(c - 1, new QTableWidgetItem(FromCp(grid.Cells[0][c])));
  // The corner button would select the whole table, and its cell holds no title.
  StringGrid1->setCornerButtonEnabled(false);
  for (int r = 1; r < kParameterRows; ++r) {
    StringGrid1->setVerticalHeaderItem(r - 1, new QTableWidgetItem(FromCp(grid.Cells[r][0])));
    for (int c = 1; c < kParameterColumns; ++c)
      StringGrid1->setItem(r - 1, c - 1, new QTableWidgetItem(FromCp(grid.Cells[r][c])));
  }
  // Sized only after every cell is filled, so the widest text of each column counts.
  StringGrid1->resizeColumnsToContents();
}

std::string TAstronom::Cell(int row, int column) const {
  // Maps parameter-grid coordinates back onto the table: row 0 reads horizontal header column - 1,
  // column 0 reads vertical header row - 1, and any other cell is shifted by one both ways.
  const QTableWidgetItem* item = row == 0      ? StringGrid1->horizontalHeaderItem(column - 1)
                                 : column == 0 ? StringGrid1->verticalHeaderItem(row - 1)
                                               : StringGrid1->item(row - 1, column - 1);
  // A missing item yields an empty string; the text goes back to code page 1251.
  return item ? Utf8ToCp1251(item->text().toStdString()) : std::string();
}

void TAstronom::FormActivate() { active_.RecordActivated(kCodeAstronomicalValues); }

void TAstronom::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}
