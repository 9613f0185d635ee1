/*
 * Runs the local-space chart tool window. Horizontal coordinates are computed into Space, then
 * DrawOntoTarget renders them either to the window's own image, which paintEvent shows, or to a
 * canvas an export lends. The window redraws when shown, resized or hovered, and after every chart
 * drawing while it is visible. Mouse moves test Hover's planet rectangles and put a hint on the
 * on-screen picture.
 */
#include "chart/ui/localspacechart.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "chart/ui/companionwindows.h"
#include "judgement/ui/judgementui.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowexport.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/canvas.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"

namespace {

constexpr int kEntryCaption = 277;  // "Локально-пространственная карта"

bool Holds(const TRect& r, int x, int y) {
  // Edges count as inside, so a point on Right or Bottom is a hit.
  return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}

}  // namespace

TLocalSpaceChart::TLocalSpaceChart(QWidget* parent, const ProgramText& text,
                                   TChartSessionSignals& session, ActiveWindow& active)
    : QWidget(parent), TCompanionDrawing(session.Session), session_(session), active_(active) {
  setObjectName("LocalSpaceChart");
  setWindowTitle(text.Text(kEntryCaption));
  MakeStayOnTopToolWindow(*this);
  setAttribute(Qt::WA_QuitOnClose, false);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setMouseTracking(true);
  resize(480, 480);
  // The export sees the window as available only while it is visible.
  RegisterExportWindow(kCodeLocalSpace, ExportWindow{this, {}, [this] { return isVisible(); }});
  // while open the picture follows every drawing of the chart
  connect(&session_, &TChartSessionSignals::chartDrawn, this, [this] {
    if (!isVisible()) return;
    CalcHorizontalCoords();
    DrawLocalSpaceChart();
  });
}

TLocalSpaceChart::~TLocalSpaceChart() { UnregisterExportWindow(kCodeLocalSpace); }

bool TLocalSpaceChart::AzimuthFromEast() const { return session_.Session.Settings.AzimuthFromEast; }

void TLocalSpaceChart::CalcHorizontalCoords() {
  // Without a chart, Space keeps its previous coordinates.
  if (ChartRecord* chart = session_.Chart()) ::CalcHorizontalCoords(*chart, Space);
}

void TLocalSpaceChart::DrawLocalSpaceChart() {
  // Hover is passed only for the on-screen picture, so an exported or printed picture carries no
  // hint.
  DrawOntoTarget(
      *this, picture_,
      [this](const ChartRecord& chart, TCanvas& canvas, const CompanionPicture& picture) {
        ::DrawLocalSpaceChart(chart, Space, AzimuthFromEast(), canvas, picture,
                              picture.OnScreen ? &Hover : nullptr);
      });
}

void TLocalSpaceChart::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  RunGuarded([this] { FormShow(); }, this);
}

void TLocalSpaceChart::FormShow() {
  active_.RecordShown(kCodeLocalSpace);
  DrawLocalSpaceChart();
}

void TLocalSpaceChart::FormPaint() {
  // Draws first when the image is out of step with the window, e.g. after a resize while hidden,
  // so the painted image matches the window's size.
  if (picture_.size() != size()) DrawLocalSpaceChart();
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TLocalSpaceChart::FormActivate() { active_.RecordActivated(kCodeLocalSpace); }

void TLocalSpaceChart::FormMouseMove(int x, int y) {
  Hover.HintX = x;
  Hover.HintY = y;
  int found = -1;
  // The loop stops at the first hit, so overlapping rectangles go to the lowest planet index.
  for (int p = 0; p < kLocalSpacePlanetCount && found < 0; ++p)
    if (Holds(Hover.HoverRects[p], x, y)) found = p;
  const bool wasVisible = Hover.HintVisible;
  Hover.HintVisible = found >= 0;
  if (found < 0) {
    // Redraws only to erase a hint that was showing; otherwise moving over empty space costs
    // nothing.
    if (wasVisible) DrawLocalSpaceChart();
    return;
  }
  const ChartRecord* chart = session_.Chart();
  if (!chart) return;
  // the origin chosen now, not at the last drawing
  SortLocalSpacePlanets(Space, AzimuthFromEast());
  Hover.HintText = LocalSpaceHint(*chart, Space, found);
  DrawLocalSpaceChart();
}

void TLocalSpaceChart::paintEvent(QPaintEvent*) { FormPaint(); }

void TLocalSpaceChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) DrawLocalSpaceChart();
}

void TLocalSpaceChart::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Only a change that makes this window active is recorded, not one that takes activation away.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TLocalSpaceChart::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  RunGuarded([this, p] { FormMouseMove(p.x(), p.y()); }, this);
}
