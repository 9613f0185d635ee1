/*
 * Computes and draws the dynamics graphs in a fixed-size stay-on-top tool window that is also
 * registered for the window-image export. ShowAspectDynamics and ShowSignDynamics set the
 * DynamicsRecord fields. ComputeAndPresent then runs the matching window computation: on refusal
 * it restores the previous record, otherwise it shows and retitles the window. DrawDynamics draws
 * either onto a lent target canvas at its rectangle, or into picture_, which paintEvent copies to
 * the screen and whose plotting area the mouse handlers use. Mouse moves update the hover state,
 * and on the aspect graph a left-button drag and release zooms the time window to the span dragged
 * over.
 */
#include "judgement/ui/dynplanasp.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <cstdlib>

#include "chart/chartrecord.h"
#include "judgement/dynamicsdrawing.h"
#include "judgement/ui/judgementui.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowexport.h"
#include "mainwindow/ui/windowroles.h"
#include "mainwindow/uistrings.h"
#include "platform/qt/canvas.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

constexpr int kEntrySignGraph = 298;    // "Динамика планеты"
constexpr int kEntryAspectGraph = 299;  // "Динамика аспекта"
// Added to SecondObject when SecondIsCusp is set, to pick the cusp's name.
constexpr int kFirstCuspObject = 18;
constexpr int kClientWidth = 651;   // pixels
constexpr int kClientHeight = 447;  // pixels

}  // namespace

TDynPlanAsp::TDynPlanAsp(QWidget* parent, const ProgramText& text, TChartSessionSignals& session,
                         ActiveWindow& active)
    : QWidget(parent), text_(text), session_(session), active_(active) {
  setObjectName("DynPlanAsp");
  setWindowTitle(QString::fromUtf8("Динамика"));
  MakeStayOnTopToolWindow(*this);
  setAttribute(Qt::WA_QuitOnClose, false);
  // The whole client area is painted from picture_, so Qt does not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setMouseTracking(true);
  setFixedSize(kClientWidth, kClientHeight);
  // The export counts the window only while it is visible; the destructor removes this
  // registration.
  RegisterExportWindow(kExportCodeDynamics, ExportWindow{this, {}, [this] { return isVisible(); }});
}

TDynPlanAsp::~TDynPlanAsp() { UnregisterExportWindow(kExportCodeDynamics); }

bool TDynPlanAsp::ChartActive() const { return active_.ChartActivatedOnce; }

bool TDynPlanAsp::CalcAspectOrbWindow() {
  if (!ChartActive()) return false;
  const DynamicsStatus status = ::CalcAspectOrbWindow(*this, session_.Chart()->JulianDayUT);
  // Only the untimed-kind refusal gets a message; any other status returns false without one.
  if (status == DynamicsStatus::kUntimedKind)
    ShowMessage(text_.Entry(kUiEntryDynamicsUntimedKind), this);
  return status == DynamicsStatus::kOk;
}

bool TDynPlanAsp::CalcSignStayWindow() {
  if (!ChartActive()) return false;
  const ChartRecord& c = *session_.Chart();
  // Only bodies 0 to 15 have a sign graph; any other FirstObject is refused before its longitude
  // is read.
  if (FirstObject < 0 || FirstObject > 15) return false;
  return ::CalcSignStayWindow(*this, c.JulianDayUT, c.ObjectLongitude[FirstObject]) ==
         DynamicsStatus::kOk;
}

void TDynPlanAsp::ComputeAndPresent(const DynamicsRecord& before, bool (TDynPlanAsp::*calc)()) {
  bool computed = false;
  {
    BusyCursor busy;
    // calc points to one of the two window computations and is called on this window.
    computed = (this->*calc)();
  }
  // Assigning through the DynamicsRecord reference copies only that base part, so the window's
  // mouse, target and picture fields are untouched.
  if (!computed) {
    // a refused computation leaves the graph shown before as it was
    static_cast<DynamicsRecord&>(*this) = before;
    return;
  }
  // the mouse of the graph shown before says nothing about the new one
  ForgetMouse();
  // The window is shown first, then retitled, because the caption depends on the StartOpen and
  // EndOpen flags the computation has just set.
  PresentToolWindow(*this, [this] { FormShow(); });
  setWindowTitle(Caption());
}

void TDynPlanAsp::ShowAspectDynamics(int first, int kind, int second) {
  const ChartRecord* chart = session_.Chart();
  // All three arguments are range-checked before the record changes, so a bad call leaves the
  // graph that was shown.
  if (!chart || first < 0 || first > 15 || second < 0 || second > 15 || kind < 0 ||
      kind >= kAspectKindCount)
    return;
  const ChartRecord& c = *chart;
  // The record is copied before any field changes, so that a refused computation can restore it.
  const DynamicsRecord before = *this;
  FirstObject = first;
  SecondObject = second;
  // Graphs started here always pair two bodies, never a cusp.
  SecondIsCusp = 0;
  DynAspectKind = kind;
  // An orb scale index outside 0..2 falls back to scale 0.
  const int scale = c.OrbScaleIndex >= 0 && c.OrbScaleIndex < 3 ? c.OrbScaleIndex : 0;
  // The orb is the scale times the kind's factor times the pair's orb, read with the lower body
  // first. With scale 1.0, factor 0.5 and pair orb 8, both (2,5) and (5,2) get an orb of 4.
  DynAspectOrb = c.OrbScale[scale] * c.AspectOrbFactor[kind] *
                 c.PairOrb[std::min(first, second)][std::max(first, second)];
  // Mode 0 is the aspect graph; mouse down, click and up act only in this mode.
  DynamicsMode = 0;
  ComputeAndPresent(before, &TDynPlanAsp::CalcAspectOrbWindow);
}

void TDynPlanAsp::ShowSignDynamics(int body) {
  if (body < 0 || body > 15) return;
  const DynamicsRecord before = *this;
  FirstObject = body;
  // Mode 1 is the sign graph; SecondObject and the aspect fields keep their old values.
  DynamicsMode = 1;
  ComputeAndPresent(before, &TDynPlanAsp::CalcSignStayWindow);
}

QString TDynPlanAsp::Caption() const {
  const ChartRecord* chart = session_.Chart();
  // Without a chart the current title stays.
  if (!chart) return windowTitle();
  const ChartRecord& c = *chart;
  const auto name = [&](int object) -> std::string {
    // Names are stored one place up, so object 0's name is ObjectNames[1]; an index outside the
    // table gives an empty name.
    return object >= 0 && object + 1 < 49 ? c.ObjectNames[object + 1] : std::string();
  };
  std::string text = text_.Entry(DynamicsMode == 0 ? kEntryAspectGraph : kEntrySignGraph) + " " +
                     name(FirstObject);
  if (DynamicsMode == 0) {
    // The kind is clamped to a valid aspect, and its name is also read one place up.
    const int kind = std::clamp(DynAspectKind, 0, kAspectKindCount - 1);
    text += " - " + c.AspectNames[kind + 1] + " - " +
            name(SecondIsCusp ? SecondObject + kFirstCuspObject : SecondObject);
  }
  if (StartOpen) text += " " + text_.Entry(kUiEntryDynamicsOpenStart);
  if (EndOpen) text += " " + text_.Entry(kUiEntryDynamicsOpenEnd);
  return QString::fromStdString(Cp1251ToUtf8(text));
}

DrawTarget TDynPlanAsp::Target() const {
  return TargetOfFields(targetCanvas_, TargetRect, TargetColorMode, TargetFlags);
}

void TDynPlanAsp::SetTarget(const DrawTarget& target) {
  targetCanvas_ = StoreTargetFields(target, TargetRect, TargetColorMode, TargetFlags);
}

void TDynPlanAsp::DrawDynamics() {
  const ChartRecord* chart = session_.Chart();
  if (!chart) return;
  const ChartRecord& c = *chart;
  DynamicsPicture picture;
  picture.ColorMode = TargetColorMode;
  picture.LabelsActive = ChartActive();
  picture.TimeZone = c.TimeZone;
  const auto lonOf = [&](int body) {
    // A body outside 0..35 counts as longitude 0.
    return body >= 0 && body < 36 ? c.ObjectLongitude[body] : 0.f;
  };
  picture.LonAtMomentA = lonOf(FirstObject);
  picture.LonAtMomentB = lonOf(SecondObject);
  // The glyph is that of the sign holding the first object's longitude at the chart's moment.
  const int sign = SignOf(picture.LonAtMomentA);
  picture.SignGlyph = c.SignGlyph[sign];
  picture.TableFont = session_.Session.Settings.Wheel.TableFontName;
  DynamicsMouse mouse;
  if (targetCanvas_ != nullptr) {
    // an export or a page image at the rectangle's corner, or the printer
    picture.Width = std::max(std::abs(TargetRect[1] - TargetRect[0]), 1);
    picture.Height = std::max(std::abs(TargetRect[3] - TargetRect[2]), 1);
    picture.OriginX = std::min(TargetRect[0], TargetRect[1]);
    picture.OriginY = std::min(TargetRect[2], TargetRect[3]);
    picture.OnScreen = false;
    picture.Printer = TargetFlags[1] == 0;
    ::DrawDynamics(*this, samples_, picture, mouse, *targetCanvas_);
    return;
  }
  // A window with no area has nothing to draw into.
  if (width() <= 0 || height() <= 0) return;
  picture.Width = width();
  picture.Height = height();
  // Only the window drawing receives the mouse fields; a lent target is drawn with a DynamicsMouse
  // these lines never set.
  mouse.MouseX = MouseX;
  mouse.MouseY = MouseY;
  mouse.Hover = Hover != 0;
  mouse.Dragging = Dragging != 0;
  mouse.DragStartX = DragStartX;
  mouse.DragStartY = DragStartY;
  // The image is reallocated only when the window's size has changed.
  if (picture_.size() != size()) picture_ = QImage(size(), QImage::Format_RGB32);
  TQtCanvas canvas(&picture_);
  const GraphArea area = ::DrawDynamics(*this, samples_, picture, mouse, canvas);
  canvas.EndPaint();
  // The plotting area is stored only from window drawings, for the hover test and the zoom.
  GraphLeft = area.Left;
  GraphRight = area.Right;
  GraphTop = area.Top;
  GraphBottom = area.Bottom;
  const QString caption = Caption();
  // The title is set only when the caption differs from it.
  if (caption != windowTitle()) setWindowTitle(caption);
  // update schedules paintEvent, which copies picture_ to the screen.
  update();
}

void TDynPlanAsp::FormShow() {
  active_.RecordShown(kExportCodeDynamics);
  DrawDynamics();
}

void TDynPlanAsp::FormActivate() {
  active_.RecordActivated(kExportCodeDynamics);
  DrawDynamics();
}

void TDynPlanAsp::FormMouseMove(int x, int y) {
  setCursor(Dragging ? Qt::SizeHorCursor : Qt::ArrowCursor);
  MouseX = x;
  MouseY = y;
  // Hover needs the mouse inside the plotting area; during a drag it is enough to be within its
  // rows, so dragging past the left or right edge keeps hover on.
  const bool rows = y >= GraphTop && y <= GraphBottom;
  Hover = (rows && x >= GraphLeft && x <= GraphRight) || (Dragging && rows) ? 1 : 0;
  DrawDynamics();
}

void TDynPlanAsp::FormMouseDown(int x, int y) {
  // A drag can start only on the aspect graph.
  if (DynamicsMode != 0) return;
  DragStartX = x;
  DragStartY = y;
  Dragging = 1;
  DrawDynamics();
}

void TDynPlanAsp::FormClick() {
  if (DynamicsMode != 0) return;
  // The drag's end is the last mouse position reported by a move, not the release point.
  DragEndX = MouseX;
  DragEndY = MouseY;
}

void TDynPlanAsp::FormMouseUp(int, int) {
  if (DynamicsMode != 0) return;
  Dragging = 0;
  setCursor(Qt::ArrowCursor);
  // The zoom runs only if the drag covered some distance and ended within the window's width; a
  // start and end both at 100 do nothing.
  if (DragStartX != DragEndX && DragEndX >= 0 && DragEndX <= width()) {
    const ChartRecord* chart = session_.Chart();
    const GraphArea area{GraphLeft, GraphRight, GraphTop, GraphBottom};
    ZoomWindow(*this, area, DragStartX, DragEndX, ChartActive(), chart ? chart->TimeZone : 0.0f);
  }
  // the drag frame goes whether or not the window changed
  DrawDynamics();
}

void TDynPlanAsp::FormMouseLeave() {
  if (!Hover) return;
  Hover = 0;
  DrawDynamics();
}

void TDynPlanAsp::ForgetMouse() {
  Hover = 0;
  Dragging = 0;
}

void TDynPlanAsp::FormClose() { Closed = 1; }

void TDynPlanAsp::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Closed = 0;
  RunGuarded([this] { FormShow(); }, this);
}

void TDynPlanAsp::paintEvent(QPaintEvent*) {
  // If the size changed since the last drawing, the graph is redrawn first so the copied image
  // fits the window.
  if (picture_.size() != size()) DrawDynamics();
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TDynPlanAsp::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    RunGuarded([this] { FormActivate(); }, this);
}

void TDynPlanAsp::closeEvent(QCloseEvent* event) {
  FormClose();
  QWidget::closeEvent(event);
}

void TDynPlanAsp::hideEvent(QHideEvent* event) {
  // Hiding drops hover and drag, so a reopened window shows no leftover hint or drag frame.
  ForgetMouse();
  QWidget::hideEvent(event);
}

void TDynPlanAsp::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  RunGuarded([this] { FormMouseLeave(); }, this);
}

void TDynPlanAsp::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  RunGuarded([this, p] { FormMouseMove(p.x(), p.y()); }, this);
}

void TDynPlanAsp::mousePressEvent(QMouseEvent* event) {
  // Only the left button starts or ends a drag.
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  RunGuarded([this, p] { FormMouseDown(p.x(), p.y()); }, this);
}

void TDynPlanAsp::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = event->position().toPoint();
  // the click comes before the button-up, as the zoom expects
  RunGuarded(
      [this, p] {
        FormClick();
        FormMouseUp(p.x(), p.y());
      },
      this);
}
