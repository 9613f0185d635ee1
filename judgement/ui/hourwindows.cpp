/*
 * Gives the planetary-hours and lunar-days tables one shared kind of stay-on-top tool window,
 * registered for the window-image export under its code. TTimingTable owns the window, the cached
 * picture and the redraw path. Each subclass copies its table from the session's last
 * recomputation in TakeTable and turns it into cells in Cells. TakeTable runs when the window is
 * shown and after every chart recomputation, and draws only while the window is visible. Painting
 * redraws first whenever the window's size has changed since the last picture.
 */
#include "judgement/ui/hourwindows.h"

#include <QEvent>
#include <QPainter>
#include <QShowEvent>

#include "judgement/ui/judgementui.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowexport.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"

// ---- TTimingTable -------------------------------------------------------------

TTimingTable::TTimingTable(QWidget* parent, const Roles& roles, const char* objectName,
                           const char* menuItem, int code, int layoutWidth, int layoutHeight)
    : QWidget(parent),
      TCompanionDrawing(roles.Session.Session),
      session_(roles.Session),
      active_(roles.Active),
      code_(code),
      layoutWidth_(layoutWidth),
      layoutHeight_(layoutHeight) {
  setObjectName(objectName);
  setWindowTitle(MenuCaption(roles.Commands, menuItem));
  MakeStayOnTopToolWindow(*this);
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  resize(layoutWidth, layoutHeight);
  // The export counts the window only while it is visible; the destructor removes this
  // registration under the same code.
  RegisterExportWindow(code, ExportWindow{this, {}, [this] { return isVisible(); }});
  // the table follows every recomputation of the chart
  connect(&session_, &TChartSessionSignals::chartChanged, this, [this] { TakeTable(); });
}

TTimingTable::~TTimingTable() { UnregisterExportWindow(code_); }

void TTimingTable::DrawTable() {
  // Cells are built once before drawing and captured by reference; the table is always drawn at
  // its layout size, whatever the window's size.
  const std::vector<TableCell> cells = Cells();
  DrawOntoTarget(*this, picture_,
                 [&](const ChartRecord&, TCanvas& canvas, const CompanionPicture& picture) {
                   ::DrawTable(cells, layoutWidth_, layoutHeight_, canvas, TableOf(picture));
                 });
}

void TTimingTable::FormShow() {
  active_.RecordShown(code_);
  TakeTable();
}

void TTimingTable::FormActivate() { active_.RecordActivated(code_); }

void TTimingTable::FormPaint() {
  // A size change since the last picture triggers a redraw before the copy, so the image fits the
  // window.
  if (picture_.size() != size()) DrawTable();
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TTimingTable::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  RunGuarded([this] { FormShow(); }, this);
}

void TTimingTable::paintEvent(QPaintEvent*) { FormPaint(); }

void TTimingTable::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A hidden window is not redrawn here; its next paint sees the size mismatch and redraws then.
  if (isVisible()) DrawTable();
}

void TTimingTable::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// ---- TPlanetHour ------------------------------------------------------------

TPlanetHour::TPlanetHour(QWidget* parent, const Roles& roles)
    : TTimingTable(parent, roles, "PlanetHour", "N137", kCodePlanetaryHours, kPlanetHourLayoutWidth,
                   kPlanetHourLayoutHeight) {}

TPlanetHour::~TPlanetHour() = default;

void TPlanetHour::TakeTable() {
  const ChartSession* session = &session_.Session;
  // Before the chart is ready, the previous table and hour are kept and nothing is drawn.
  if (!session->ChartReady) return;
  const RecalcResult& last = session->LastRecalc;
  // If the last recomputation did not compute the hours, the previous table stays but the current
  // hour becomes 0.
  if (last.PlanetHoursComputed) {
    Table = last.PlanetHours;
    CurrentHour = Table.PlanetaryHour;
  } else {
    CurrentHour = 0;
  }
  if (isVisible()) DrawTable();
}

std::vector<TableCell> TPlanetHour::Cells() const {
  const ChartRecord* chart = session_.Chart();
  // Without a chart there are no cells, so the drawing gets an empty table.
  if (!chart) return {};
  return PlanetHourCells(Table, chart->RulerNames, CurrentHour);
}

// ---- TMoonDay ---------------------------------------------------------------

TMoonDay::TMoonDay(QWidget* parent, const Roles& roles)
    : TTimingTable(parent, roles, "MoonDay", "N138", kCodeLunarDays, kMoonDayLayoutWidth,
                   kMoonDayLayoutHeight) {}

TMoonDay::~TMoonDay() = default;

void TMoonDay::TakeTable() {
  const ChartSession* session = &session_.Session;
  if (!session->ChartReady) return;
  const RecalcResult& last = session->LastRecalc;
  if (last.LunarDaysComputed) {
    Table = last.LunarDays;
    // The time zone is taken only together with a freshly computed table, so the table and its
    // zone always come from the same recomputation.
    TimeZone = session->Chart.TimeZone;
    CurrentDay = Table.LunarDay;
  } else {
    // If the last recomputation did not compute the lunar days, the previous table and zone stay
    // but the current day becomes 0.
    CurrentDay = 0;
  }
  if (isVisible()) DrawTable();
}

std::vector<TableCell> TMoonDay::Cells() const { return MoonDayCells(Table, TimeZone, CurrentDay); }
