#include "chart/ui/picturechart.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "chart/aspects.h"
#include "engine/astromath.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowexport.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/canvas.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/glyphfont.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

// Interface-string entries of the popup menu.
constexpr int kEntryDynamics = 298;    // "Динамика планеты"
constexpr int kEntryAllAspects = 438;  // "Все аспекты"
constexpr int kEntryFirstAspectsTo = 439;  // "Аспекты только к Солнцу", one per body 0..13

// Chart objects of the wheel's hover rectangles.
constexpr int kFirstCuspObject = 18;  // objects 18..29 are the house cusps
constexpr int kLastPressObject = 29;
constexpr int kLastDropBody = 15;  // bodies 0..15 can take part in a search
constexpr int kPopupBodies = 14;   // bodies 0..13 have the popup's items

// The outer circle's band where the pointer reads a longitude, fractions of R.
constexpr double kRingInner = 0.98;
constexpr double kRingOuter = 1.02;

// Language entry of the message that a drop's search ended without reaching
// the aspect.
constexpr int kEntryNotFound = 437;

bool Holds(const TRect& r, int x, int y) {
  return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom;
}
bool Holds(const MarkerHit& m, int x, int y) {
  return x >= m.Left && x <= m.Right && y >= m.Top && y <= m.Bottom;
}

// Two digits, a leading zero below 10.
std::string TwoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// Degrees within the sign, minutes and seconds of a longitude: dd°mm'ss".
std::string PositionInSign(double longitude) {
  Normalize360(longitude);
  int d, m, s;
  DegToDmsD(longitude - 30.0 * std::floor(longitude / 30.0), d, m, s);
  if (d >= 30) d -= 30;  // a hair below the next sign rounds up to its boundary
  return TwoDigits(d) + "\xB0" + TwoDigits(m) + "'" + TwoDigits(s) + "\"";
}

}  // namespace

TPictureRadixChart::TPictureRadixChart(QWidget* parent, const ProgramText& text,
                                       CommandStates& commands, TChartSessionSignals& session,
                                       ActiveWindow& active, WindowRequests& requests)
    : QWidget(parent),
      Chart(session.Session.Chart),
      Outside(session.Session.Outside),
      LastRecalc(session.Session.LastRecalc),
      text_(text),
      commands_(commands),
      session_(session),
      active_(active),
      requests_(requests) {
  setObjectName("PictureRadixChart");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(200, 200);
  setMouseTracking(true);
  setAcceptDrops(true);
  Chart.DragObject = -1;
  Chart.DropObject = kNone;
  BuildPopupMenu();
  // the caption of the window-menu item that stands for the chart
  if (QAction* n43 = commands_.Item("N43")) {
    n43->setVisible(true);
    setWindowTitle(n43->text());
  }
  SettingsMenuState state;
  SettingsReadResult read =
      BuildChartRecord(Chart, text_.UiText.Entries, 1, text_.ProgramFolder, state);
  if (!read.Ok) throw PlatformError(Utf8ToCp1251(read.Message));  // names a UTF-8 path
  ShowChartPlain(Chart);
  Chart.QuerentHouse = Chart.QuesitedHouse = 0;
  Chart.ColorMode = 2;
  session_.Session.ChartReady = true;
  Outside = state.Outside;
  RegisterExportWindow(kExportCodeChart, ExportWindow{this, {}, {}});
  // every recomputation and every change of what the drawing reads is drawn
  connect(&session_, &TChartSessionSignals::chartChanged, this, [this] { ChartChanged(); });
  connect(&session_, &TChartSessionSignals::viewChanged, this, [this] { RedrawChart(); });
  // the menus and the calculation parameters show what the files say
  session_.AnnounceSettingsRead(state);
}

TPictureRadixChart::~TPictureRadixChart() {
  session_.Session.ChartReady = false;
  UnregisterExportWindow(kExportCodeChart);
}

void TPictureRadixChart::SetWindowColor(std::int32_t color) {
  Outside.WindowColor = color;
  RedrawChart();
}

void TPictureRadixChart::CastCurrentMoment() {
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const QTime time = now.time();
  CastAtDefaultPlace(session_.Session, date.day(), date.month(), date.year(),
                     time.hour() + time.minute() / 60.0 + time.second() / 3600.0);
}

void TPictureRadixChart::Recalc() { session_.Recompute(); }

void TPictureRadixChart::ChartChanged() {
  // A recomputed chart has nothing under the pointer yet: the hint of the
  // last one (a body and its old position) and its hover places go, and the
  // drawing lays the hover places out afresh.
  Work.HintVisible = 0;
  HintText.clear();
  RingHover = 0;
  for (TRect& r : Work.HoverRects) r = kNoHoverRect;
  Work.StarMarks.clear();
  Work.PartMarks.clear();
  Work.MidpointMarks.clear();
  Work.StarMarkCount = Work.PartMarkCount = Work.MidpointMarkCount = 0;
  RedrawChart();
}

WheelView TPictureRadixChart::CurrentView() const {
  WheelView view;
  const SessionSettings& settings = session_.Session.Settings;
  const ChartMenuState& menu = settings.View;
  view.FixedStars = menu.Variant == ChartVariant::Standard;
  view.LunarMansions = menu.Variant == ChartVariant::LunarMansions;
  view.ArabicParts = menu.Variant == ChartVariant::ArabicParts;
  view.Midpoints = menu.Variant == ChartVariant::Midpoints;
  view.ElementFillRemoved = menu.ElementFillRemoved;
  view.HouseFillRemoved = menu.HouseFillRemoved;
  view.AmericanAspectLines = settings.Wheel.AmericanAspectLines;
  view.AmericanDegreeLabels = settings.Wheel.AmericanDegreeLabels;
  view.TableFontName = settings.Wheel.TableFontName;
  return view;
}

void TPictureRadixChart::RedrawChart() {
  if (width() <= 0 || height() <= 0) return;
  DrawOnto(*this, DrawTarget{nullptr, TRect{0, 0, width(), height()}, kColorModeFull,
                             DrawPurpose::Window});
}

DrawTarget TPictureRadixChart::Target() const {
  return TargetOfFields(targetCanvas_, Chart.TargetRect, Chart.ColorMode, Chart.TargetFlags);
}

void TPictureRadixChart::SetTarget(const DrawTarget& target) {
  targetCanvas_ = StoreTargetFields(target, Chart.TargetRect, Chart.ColorMode, Chart.TargetFlags);
}

void TPictureRadixChart::DrawPicture() {
  WheelTarget target;
  target.ClientWidth = width();
  target.ClientHeight = height();
  target.WindowColor = WindowColor();
  target.HintText = HintText;
  if (targetCanvas_ != nullptr) {
    DrawChart(Chart, Work, *targetCanvas_, target, CurrentView());
    return;
  }
  picture_ = QImage(size(), QImage::Format_RGB32);
  picture_.fill(ToQColor(WindowColor()));
  TQtCanvas canvas(&picture_);
  DrawChart(Chart, Work, canvas, target, CurrentView());
  canvas.EndPaint();
  update();
  // the open companion pictures observe the session and follow the chart
  emit session_.chartDrawn();
}

void TPictureRadixChart::FormShow() {
  CastCurrentMoment();
  session_.Recompute();
}

void TPictureRadixChart::FormActivate() {
  activatedOnce_ = true;
  if (QAction* n43 = commands_.Item("N43")) n43->setChecked(true);
  active_.ExportWindowCode = kExportCodeChart;
  active_.ChartActivatedOnce = true;
}

void TPictureRadixChart::FormPaint() {
  if (picture_.size() != size()) RedrawChart();
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TPictureRadixChart::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  RunGuarded([this] { FormShow(); }, this);
}

void TPictureRadixChart::paintEvent(QPaintEvent*) { FormPaint(); }

void TPictureRadixChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  RedrawChart();
}

void TPictureRadixChart::closeEvent(QCloseEvent* event) {
  // The chart window lives as long as the program: closing it minimises it.
  event->ignore();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->showMinimized();
  else
    showMinimized();
}

void TPictureRadixChart::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

bool TPictureRadixChart::event(QEvent* event) {
  // Inside the main window the chart hears of the window's activation only
  // as this event (the activation change goes to the main window alone).
  const bool activated = event->type() == QEvent::WindowActivate && !isWindow();
  const bool handled = QWidget::event(event);
  if (activated) RunGuarded([this] { FormActivate(); }, this);
  return handled;
}

// ---- Mouse, popup menu and drops ---------------------------------------

void TPictureRadixChart::BuildPopupMenu() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  N7 = PopupMenu1->addAction(text_.Text(kEntryFirstAspectsTo));
  N7->setObjectName("N7");
  N1 = PopupMenu1->addAction(text_.Text(kEntryDynamics));
  N1->setObjectName("N1");
  N1->setVisible(false);
  N2 = PopupMenu1->addAction(QString::fromUtf8("Описание планеты"));
  N2->setObjectName("N2");
  N2->setVisible(false);
  connect(N7, &QAction::triggered, this, Guarded([this] { N7Click(); }, this));
  connect(N1, &QAction::triggered, this, Guarded([this] { N1Click(); }, this));
  connect(N2, &QAction::triggered, this, Guarded([this] { N2Click(); }, this));
}

void TPictureRadixChart::EndDrag() {
  Dragging = 0;
  Chart.DragObject = -1;
}

void TPictureRadixChart::FormMouseDown(Qt::MouseButton button, int x, int y) {
  const TRect* rects = Work.HoverRects;
  if (button == Qt::LeftButton) {
    EndDrag();
    for (int i = 0; i <= kLastPressObject; ++i) {
      if (i == 16 || i == 17) continue;  // the two computed points are not dragged
      if (Holds(rects[kHoverBodyFirst + i], x, y)) {
        Chart.DragObject = i;
        Dragging = 1;
        break;
      }
    }
    return;
  }

  // Another button: the popup menu of the glyph under the pointer.
  N1->setVisible(false);
  N7->setVisible(false);
  int hit = -1;
  for (int i = 0; i <= kLastPressObject; ++i) {
    if (i >= kFirstCuspObject && Chart.ObjectShown[kFirstCuspObject] != 1) break;
    if (Holds(rects[kHoverBodyFirst + i], x, y)) {
      hit = i;
      break;
    }
  }
  if (hit < 0) return;  // on no glyph both items stay hidden
  if (hit < kPopupBodies) {
    DynamicsBody = hit;
    N1->setVisible(true);
    N1->setText(text_.Text(kEntryDynamics) + " " +
                QString::fromStdString(Cp1251ToUtf8(Chart.ObjectNames[hit + 1])));
    if (Chart.ObjectAspected[hit] == 1) {
      // The choice is only offered here; the aspect list changes when the
      // item is chosen.
      if (Chart.AspectListFilter == 1 && Chart.AspectListObject == hit) {
        N7->setText(text_.Text(kEntryAllAspects));
        popupAspectObject_ = kNone;
      } else {
        N7->setText(text_.Text(kEntryFirstAspectsTo + hit));
        popupAspectObject_ = hit;
      }
      N7->setVisible(true);
    }
  }
  bool anyShown = false;
  for (QAction* a : PopupMenu1->actions()) anyShown = anyShown || a->isVisible();
  if (anyShown) PopupMenu1->popup(mapToGlobal(QPoint(x, y)));
}

void TPictureRadixChart::N7Click() {
  if (Chart.AspectListFilter == 1 && popupAspectObject_ == kNone) {
    Chart.AspectListFilter = 0;
    Chart.AspectListObject = kNone;
  } else {
    Chart.AspectListFilter = 1;
    Chart.AspectListObject = popupAspectObject_;
  }
  if (Chart.AspectListShown == 1) session_.ChangeAspectList();
  RedrawChart();
}

void TPictureRadixChart::N1Click() {
  if (DynamicsBody >= 0 && DynamicsBody < kPopupBodies) emit signDynamicsRequested(DynamicsBody);
}

void TPictureRadixChart::N2Click() {}

double TPictureRadixChart::RingLongitude(int x, int y) const {
  const double dx = Work.WheelCenterX - x;
  const double dy = y - Work.WheelCenterY;
  // angle counter-clockwise from the wheel's left point, degrees
  double theta = dx == 0 ? 90.0 : std::fabs(std::atan(dy / dx)) * kRadToDeg;
  if (dy >= 0 && dx < 0)
    theta = 180.0 - theta;
  else if (dy < 0 && dx <= 0)
    theta = theta + 180.0;
  else if (dy < 0 && dx > 0)
    theta = 360.0 - theta;

  const float* cusps = Chart.HouseCusps();
  double lon = 0;
  if (Chart.ChartStyle != 1) {
    // American wheel (every style but 1, as the drawing decides): twelve equal sectors, each
    // house's extent spread proportionally over its sector
    auto relative = [cusps](int k) {
      if (k >= 12) return 360.0;
      double r = static_cast<double>(cusps[k]) - cusps[0];
      Normalize360(r);
      return r;
    };
    int h = static_cast<int>(std::floor(theta / 30.0));
    if (h > 11) h = 11;
    const double f = theta - 30.0 * h;
    lon = cusps[0] + relative(h) + (relative(h + 1) - relative(h)) * f / 30.0;
  } else {
    switch (Chart.WheelOrientation) {
      case 2:
        lon = 180.0 - theta;
        break;
      case 3:
        lon = cusps[0] + theta;
        break;
      case 4:
        lon = cusps[0] + 180.0 - theta;
        break;
      default:
        lon = theta;
        break;
    }
  }
  Normalize360(lon);
  return lon;
}

void TPictureRadixChart::FormMouseMove(int x, int y) {
  MouseX = x;
  MouseY = y;
  Work.HintX = x;
  Work.HintY = y;
  const double R = Work.WheelRadius;
  const double d = std::hypot(static_cast<double>(x - Work.WheelCenterX),
                              static_cast<double>(y - Work.WheelCenterY));
  const Qt::CursorShape dragCursor = Qt::DragMoveCursor;

  if (d < kRingInner * R || d > kRingOuter * R || R <= 0) {
    RingHover = 0;
    setCursor(Qt::ArrowCursor);
    // bodies
    for (int i = 0; i < kBodyCount; ++i) {
      if (Chart.ObjectShown[i] == 0 || !Holds(Work.HoverRects[kHoverBodyFirst + i], x, y)) continue;
      HintText = Chart.ObjectNames[i + 1] + ":" + PositionInSign(Chart.EclipticLongitude[i]);
      Work.HintVisible = 1;
      Work.HintSubject = Work.HoverRects[kHoverBodyFirst + i];
      if (Dragging == 1 && i != Chart.DragObject && i <= kLastDropBody) setCursor(dragCursor);
      RedrawChart();
      return;
    }
    // signs
    for (int s = 0; s < 12; ++s) {
      if (!Holds(Work.HoverRects[kHoverSignFirst + s], x, y)) continue;
      setCursor(Dragging == 1 ? dragCursor : Qt::ArrowCursor);
      return;
    }
    // marks of the chart variants
    auto markHint = [&](ChartVariant variant, const std::vector<MarkerHit>& marks, int count,
                        auto&& text) {
      if (session_.Session.Settings.View.Variant != variant || count == 0) return false;
      for (const MarkerHit& m : marks) {
        if (!Holds(m, x, y)) continue;
        HintText = text(m);
        Work.HintVisible = 1;
        Work.HintSubject = TRect{m.Left, m.Top, m.Right, m.Bottom};
        RedrawChart();
        return true;
      }
      return false;
    };
    auto name = [this](int index, const std::string* names, int size) {
      return index >= 0 && index < size ? names[index] : std::string();
    };
    if (markHint(ChartVariant::Standard, Work.StarMarks, Work.StarMarkCount,
                 [&](const MarkerHit& m) {
                   return name(m.First, Chart.FixedStarNames, kFixedStarCount + 1);
                 }))
      return;
    if (markHint(
            ChartVariant::ArabicParts, Work.PartMarks, Work.PartMarkCount, [&](const MarkerHit& m) {
              return m.First >= 0 && m.First < Chart.PartCount ? Chart.ArabicParts[m.First].Name
                                                               : std::string();
            }))
      return;
    if (markHint(ChartVariant::Midpoints, Work.MidpointMarks, Work.MidpointMarkCount,
                 [&](const MarkerHit& m) {
                   return name(m.First + 1, Chart.ObjectNames, 49) + ":" +
                          name(m.Second + 1, Chart.ObjectNames, 49);
                 }))
      return;
    if (Work.HintVisible == 1) {
      Work.HintVisible = 0;
      RedrawChart();
    }
    return;
  }

  // On the outer circle: the longitude under the pointer.
  RingHover = 1;
  const double lon = RingLongitude(x, y);
  const int sign = std::min(11, static_cast<int>(lon / 30.0));
  int deg, min, sec;
  DegToDmsD(lon - 30.0 * sign, deg, min, sec);
  if (deg >= 30) deg = 29, min = 59;  // never the next sign's boundary
  HintText = TwoDigits(deg) + "\xB0" + TwoDigits(min) + "' " + Chart.ObjectNames[37 + sign];
  Work.HintVisible = 1;
  Work.HintSubject = kNoHoverRect;
  RedrawChart();
}

void TPictureRadixChart::FormMouseUp(Qt::MouseButton button, int x, int y) {
  // Only the release of the left button that ends a drag of a glyph can
  // start a search; any other release just ends whatever was going on.
  if (button != Qt::LeftButton || Dragging != 1 || Chart.DragObject < 0) {
    EndDrag();
    return;
  }
  const int drag = Chart.DragObject;
  int drop = kNone;
  for (int b = 0; b <= kLastDropBody; ++b) {
    if (b != drag && Holds(Work.HoverRects[kHoverBodyFirst + b], x, y)) {
      drop = b;
      break;
    }
  }
  if (drop == kNone && drag < 17) {
    for (int s = 0; s < 12; ++s) {
      if (Holds(Work.HoverRects[kHoverSignFirst + s], x, y)) {
        drop = 18 + s;
        break;
      }
    }
  }
  Chart.DropObject = drop;
  // the drag is over whatever follows
  EndDrag();
  if (drop == kNone || drag > kLastDropBody) return;
  SearchDropMoment(drag, drop);
}

void TPictureRadixChart::SearchDropMoment(int drag, int drop) {
  const bool onSign = drop >= 18;
  WindowRequests::AspectAnswer answer;
  // cancelled, or closed by its frame: the chart stays where it is
  if (!requests_.AskAspect(onSign, answer)) return;
  DropMoment found;
  {
    BusyCursor busy;
    found = FindDropMoment(session_.Session, drag, drop, answer.Kind, answer.Direction);
  }
  // an aspect the two never form is not searched and says nothing
  if (!found.Searched) return;
  if (!found.Found) {
    ShowMessage(text_.Entry(kEntryNotFound), this);
    return;
  }
  MoveChartTo(found.JulianDay);
}

void TPictureRadixChart::MoveChartTo(double julianDay) {
  MoveChartMoment(session_.Session, julianDay);
  commands_.SetCommandEnabled("N21", true);
  session_.Recompute();
}

void TPictureRadixChart::AcceptDropsFrom(const QObject* databaseTree) {
  databaseTree_ = databaseTree;
}

bool TPictureRadixChart::FormDragOver(const QObject* source) const {
  return source != nullptr && source == databaseTree_;
}

void TPictureRadixChart::FormDragDrop(const QObject* source) {
  if (!FormDragOver(source)) return;
  LoadChartFromDatabaseTree();
}

void TPictureRadixChart::LoadChartFromDatabaseTree() { emit databaseChartDropped(); }

// The pointer has left the window: no hint stays behind it.
void TPictureRadixChart::FormMouseLeave() {
  RingHover = 0;
  if (Work.HintVisible == 0) return;
  Work.HintVisible = 0;
  RedrawChart();
}

void TPictureRadixChart::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  RunGuarded([this] { FormMouseLeave(); }, this);
}

void TPictureRadixChart::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  RunGuarded([&] { FormMouseDown(event->button(), p.x(), p.y()); }, this);
}

void TPictureRadixChart::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  RunGuarded([&] { FormMouseMove(p.x(), p.y()); }, this);
}

void TPictureRadixChart::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  RunGuarded([&] { FormMouseUp(event->button(), p.x(), p.y()); }, this);
}

// A node dragged from the tree is copied, never moved: whatever keys are
// held, the tree keeps its node.
void TPictureRadixChart::dragEnterEvent(QDragEnterEvent* event) {
  if (!FormDragOver(event->source())) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TPictureRadixChart::dragMoveEvent(QDragMoveEvent* event) {
  if (!FormDragOver(event->source())) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void TPictureRadixChart::dropEvent(QDropEvent* event) {
  if (!FormDragOver(event->source())) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  RunGuarded([&] { FormDragDrop(event->source()); }, this);
}
