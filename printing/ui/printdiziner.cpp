/*
 * A print designer dialog that lays out page "blanks" and prints them. The left panel holds a tree
 * of element kinds and user headings, a blank selector and colour-mode buttons. The right page
 * area shows the current blank, where tree items can be dropped, moved or resized by their grips,
 * and dropped on the waste bin to delete them. All blanks live in one program-wide BlankModel from
 * ProgramBlanks(). DrawElements renders them either into the shared PageImage, which TPageArea
 * paints, or onto the shared PagePrinter page. PrintMode steers DrawBlank: negative draws nothing,
 * 1 prints the current blank, and any other value redraws the screen image.
 */
#include "printing/ui/printdiziner.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "chart/aspects.h"
#include "chart/companiondrawing.h"
#include "chart/localspace.h"
#include "chart/positions.h"
#include "judgement/completion.h"
#include "judgement/dignities.h"
#include "judgement/hourtables.h"
#include "judgement/radicality.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "mainwindow/uistrings.h"
#include "platform/qt/canvas.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/qt/printing_device.h"
#include "platform/text/cp1251.h"
#include "platform/text/textfile.h"

namespace {

// Set by AdoptLoadedBlanks from its model check; it starts true, so blanks count as usable before
// any check has run.
bool gBlanksUsable = true;
// The text of the last failed check; AdoptLoadedBlanks clears it when the check passes.
std::string gBlankMessage;

// Entries of the interface string table.
constexpr int kEntryCaption = 404;
constexpr int kEntryNewHeading = 405;
constexpr int kEntryBlank = 406;
constexpr int kEntryNewBlank = 407;
constexpr int kEntryAddHeadingHint = 408;
constexpr int kEntryDeleteHeadingHint = 409;
constexpr int kEntryPrintHint = 410;
constexpr int kEntryAddBlankHint = 411;
constexpr int kEntryDeleteBlankHint = 412;
constexpr int kEntryWasteBinHint = 413;
constexpr int kEntryPortrait = 414;
constexpr int kEntryLandscape = 415;
constexpr int kEntryDeleteElement = 417;  // also the question before deleting a heading
constexpr int kEntryDeleteBlank = 418;
constexpr int kEntryFooter = 419;
// Shown as the combo box placeholder once no blank is left.
constexpr int kEntryNoBlankLeft = 387;
// Captions of Label1, Label2 and Label3, in that order, above the three colour-mode radio buttons.
constexpr int kEntryWithBackground = 283;
constexpr int kEntryWithoutBackground = 284;
constexpr int kEntryMonochrome = 285;

constexpr int kPanelRight = kDesignerPanelWidth + 2;  // designer pixels: the page's left edge
constexpr int kWasteBinSize = 36;                     // pixels
// Footer position on the printed page: x from the left, and a distance up from the page's bottom
// edge (see PrintBlanks).
constexpr int kFooterX = 100;                         // printer pixels
constexpr int kFooterFromBottom = 150;                // printer pixels
constexpr int kFooterPoints = 9;
constexpr int kTextInset = 2;            // pixels between a text element's corner and its text
// For example, an 18-pixel line gets text 10 pixels high.
constexpr double kFontOfLine = 5.0 / 9;  // font height of a text line's height
// Reference resolution in PointsForLine: point sizes are scaled by this over the target's pixels
// per inch.
constexpr int kScreenPixelsPerInch = 96;
// Aspect lines fill 18 rows per column over at most 5 columns; from the 91st line on, the column
// index stays at the fifth and the row keeps growing downward.
constexpr int kAspectRowsPerColumn = 18;
constexpr double kAspectColumnStep = 6.5;  // line heights between aspect-list columns
constexpr int kAspectColumns = 5;
constexpr int kRadicalityLines = 8;   // lines of the radicality text in its element
constexpr int kCompletionLines = 10;  // lines of the completion list in its element

// Relative to the program folder; LoadTree reads it and SaveTree rewrites it.
const char* kTreeFile = "/Options/TV1.opt";

// Text is kept in cp1251 throughout; Q turns it into a QString by way of UTF-8, and Cp does the
// reverse.
QString Q(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

std::string Cp(const QString& text) { return Utf8ToCp1251(text.toStdString()); }

// The table font of the calculation parameters; Arial without one.
std::string TableFont(const ChartSession& session) {
  const std::string& name = session.Settings.Wheel.TableFontName;
  return !name.empty() ? name : std::string("Arial");
}

// Entry n of a string table, empty outside it.
const std::string& EntryOf(const std::vector<std::string>& uiText, int n) {
  // A static empty string, so the reference returned for an out-of-range n stays valid after the
  // call.
  static const std::string none;
  return n >= 0 && n < static_cast<int>(uiText.size()) ? uiText[n] : none;
}

// A picture computed from the chart session, drawn onto the targets the
// printing lends it (it has no window of its own).
class SessionPicture : public TDrawing {
 public:
  using Drawer =
      std::function<void(ChartSession& session, TCanvas& canvas, const CompanionPicture& picture)>;
  // Holds the session by reference, so the session must outlive the picture; DrawElements builds
  // one per element and drops it straight after drawing.
  SessionPicture(ChartSession& session, Drawer draw) : session_(session), draw_(std::move(draw)) {}

  // The target is whatever the printing last lent through SetTarget; DrawPicture reads it.
  DrawTarget Target() const override { return target_; }
  void SetTarget(const DrawTarget& target) override { target_ = target; }
  void DrawPicture() override {
    ChartSession* session = &session_;
    // Draws nothing until a chart has been computed or while no canvas is lent.
    if (!session->ChartReady || target_.Canvas == nullptr) return;
    CompanionPicture picture;
    picture.ColorMode = target_.ColorMode;
    picture.WindowColor = session->Outside.WindowColor;
    // Absolute extents make a reversed rectangle give a positive size, and max with 1 turns a
    // zero-size rectangle into 1 pixel.
    picture.Width = std::max(std::abs(target_.Rect.Right - target_.Rect.Left), 1);
    picture.Height = std::max(std::abs(target_.Rect.Bottom - target_.Rect.Top), 1);
    picture.OnScreen = false;
    // A canvas that is not backed by an image is taken to be the printer's.
    picture.Printer = !target_.Canvas->OnImage();
    draw_(*session, *target_.Canvas, picture);
  }

 private:
  ChartSession& session_;
  Drawer draw_;
  DrawTarget target_;
};

// The dignities of the chart as it is now, scored with the session's term
// system and sign rulers.
SessionPicture::Drawer DignitiesDrawer(const std::vector<std::string>& uiText) {
  // Captures uiText by reference: the vector must outlive the drawer, which DrawElements ensures
  // by passing the dialog's own string table.
  return [&uiText](ChartSession& session, TCanvas& canvas, const CompanionPicture& picture) {
    // Computed anew on each draw, so the grid always matches the current chart and settings.
    const DignityResult& result = ComputeDignities(session, uiText);
    DrawDignityGrid(result.Classic, canvas, picture.Width, picture.Height, picture.ColorMode,
                    TableFont(session));
  };
}

// The positions table in full, and the local-space chart with its
// azimuths worked out anew, of the chart as it is now.
void DrawPositionsTable(ChartSession& session, TCanvas& canvas, const CompanionPicture& picture) {
  ::DrawPositions(session.Chart, canvas, picture, true);
}
// The horizontal coordinates are filled into this record first, and the chart is then drawn from
// it.
void DrawLocalSpace(ChartSession& session, TCanvas& canvas, const CompanionPicture& picture) {
  LocalSpaceRecord space;
  ::CalcHorizontalCoords(session.Chart, space);
  ::DrawLocalSpaceChart(session.Chart, space, session.Settings.AzimuthFromEast, canvas, picture,
                        nullptr);
}

// The timing tables of the last recomputation, the current hour and day
// marked where they are known.
void DrawPlanetaryHours(ChartSession& session, TCanvas& canvas, const CompanionPicture& picture) {
  const RecalcResult& last = session.LastRecalc;
  // Hour 0 is passed when no planetary hours were computed; DrawLunarDays does the same for the
  // lunar day.
  const int hour = last.PlanetHoursComputed ? last.PlanetHours.PlanetaryHour : 0;
  DrawTable(PlanetHourCells(last.PlanetHours, session.Chart.RulerNames, hour),
            kPlanetHourLayoutWidth, kPlanetHourLayoutHeight, canvas, TableOf(picture));
}
void DrawLunarDays(ChartSession& session, TCanvas& canvas, const CompanionPicture& picture) {
  const RecalcResult& last = session.LastRecalc;
  const int day = last.LunarDaysComputed ? last.LunarDays.LunarDay : 0;
  DrawTable(MoonDayCells(last.LunarDays, session.Chart.TimeZone, day), kMoonDayLayoutWidth,
            kMoonDayLayoutHeight, canvas, TableOf(picture));
}

// The font size, points, of text whose lines are lineHeight pixels high on
// a surface of the given pixels per inch: the same share of the line on the
// screen and on paper.
int PointsForLine(double lineHeight, int pixelsPerInch) {
  // lineHeight × 5/9 gives the pixel height of the font, scaled to points through 96 per inch.
  // Example: an 18-pixel line at 96 ppi gives 10 points; a 180-pixel line on a 600 ppi printer
  // gives 180×5/9×96/600 = 16 points. Never below 1.
  return std::max(
      1, static_cast<int>(lineHeight * kFontOfLine * kScreenPixelsPerInch / pixelsPerInch));
}

// Text lines in a rectangle of a page: drawn on a canvas confined to it.
class ElementText {
 public:
  // The canvas is confined to rect, so TextOut coordinates count from the rectangle's top-left
  // corner.
  ElementText(TQtCanvas& page, const TRect& rect, const std::string& face)
      : canvas_(page.Painter(), rect) {
    // Takes over the page's resolution so PointsForLine yields the same share of a line on screen
    // and on paper.
    canvas_.SetPixelsPerInch(page.PixelsPerInch());
    canvas_.Font.Name = face;
    canvas_.Font.Color = clBlack;
    // A clear brush keeps text from painting a background over what is already drawn there.
    canvas_.Brush.Style = bsClear;
    width_ = rect.Width();
    height_ = rect.Height();
  }
  TQtCanvas& Canvas() { return canvas_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Sets the size for lines of lineHeight pixels, made smaller when the
  // widest of texts would not fit the width.
  void FitLines(double lineHeight, const std::vector<std::string>& texts, int width) {
    // Starting size taken from the line height alone; the steps below only ever make it smaller.
    canvas_.Font.Size = PointsForLine(lineHeight, canvas_.PixelsPerInch());
    auto widest = [&] {
      int w = 0;
      for (const std::string& t : texts) w = std::max(w, canvas_.TextWidth(t));
      return w;
    };
    // a first guess in proportion, then down a point at a time, as text
    // widths do not follow the size exactly
    const int first = widest();
    // Example: the widest text is 300 pixels at 12 points, but only 200 fit, so the guess is
    // 12×200/300 = 8 points. When everything already fits, the size is left as it is.
    if (first > width && first > 0)
      canvas_.Font.Size = std::max(1, canvas_.Font.Size * width / first);
    while (canvas_.Font.Size > 1 && widest() > width) --canvas_.Font.Size;
  }
  // Breaks a text at blanks into lines no wider than width.
  std::vector<std::string> Wrap(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    // The <= lets the word after the last blank be handled; at = end+1 then passes the text's size
    // and the loop ends.
    while (at <= text.size()) {
      std::size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(at, end - at);
      const std::string longer = line.empty() ? word : line + " " + word;
      // A word is never split: a first word wider than width still gets a line of its own, because
      // the test needs a non-empty line.
      if (!line.empty() && canvas_.TextWidth(longer) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
      at = end + 1;
    }
    // The last line is always kept, so an empty text gives one empty line.
    lines.push_back(line);
    return lines;
  }

 private:
  TQtCanvas canvas_;
  int width_ = 0;
  int height_ = 0;
};

void DrawTextLines(TQtCanvas& page, const TRect& rect, const std::vector<std::string>& lines,
                   int rows, const std::string& face) {
  ElementText text(page, rect, face);
  // Rows below 1 count as 1. Example: a 60-pixel-high rectangle with 3 rows gives 20-pixel lines.
  const double lineHeight = static_cast<double>(text.Height()) / std::max(rows, 1);
  // The fitting width leaves kTextInset free on both sides.
  text.FitLines(lineHeight, lines, text.Width() - 2 * kTextInset);
  for (std::size_t i = 0; i < lines.size(); ++i)
    text.Canvas().TextOut(kTextInset, kTextInset + static_cast<int>(i * lineHeight), lines[i]);
}

// A long text in lines of a given share of the rectangle's height, broken
// at blanks to the rectangle's width.
void DrawWrappedText(TQtCanvas& page, const TRect& rect, const std::vector<std::string>& paragraphs,
                     int rows, const std::string& face) {
  ElementText text(page, rect, face);
  // Callers pass kRadicalityLines or kCompletionLines, so rows is never zero here.
  const double lineHeight = static_cast<double>(text.Height()) / rows;
  // Only the height sets the font here; the width is handled by wrapping rather than by shrinking.
  text.Canvas().Font.Size = PointsForLine(lineHeight, text.Canvas().PixelsPerInch());
  int y = kTextInset;
  for (const std::string& paragraph : paragraphs)
    for (const std::string& line : text.Wrap(paragraph, text.Width() - 2 * kTextInset)) {
      // Stops at the first line that would start at or below the bottom; the rest of the text is
      // dropped.
      if (y >= text.Height()) return;
      text.Canvas().TextOut(kTextInset, y, line);
      y += static_cast<int>(lineHeight);
    }
}

// A table cell by cell: equal columns and rows over the rectangle.
void DrawGrid(TQtCanvas& page, const TRect& rect, const std::vector<std::vector<std::string>>& rows,
              const std::string& face) {
  // With no rows there is nothing to draw, and the division below is never reached.
  if (rows.empty()) return;
  std::size_t columns = 0;
  // The widest row sets the column count; shorter rows simply leave their right-hand cells empty.
  for (const auto& row : rows) columns = std::max(columns, row.size());
  ElementText text(page, rect, face);
  const double rowHeight = static_cast<double>(text.Height()) / rows.size();
  // Example: 400 pixels across 5 columns gives 80 per column, and cells are fitted to 80 − 3×2 =
  // 74 pixels.
  const double columnWidth = static_cast<double>(text.Width()) / std::max<std::size_t>(columns, 1);
  std::vector<std::string> cells;
  // All cells are pooled so that one font size fits the widest cell of the whole table.
  for (const auto& row : rows) cells.insert(cells.end(), row.begin(), row.end());
  text.FitLines(rowHeight, cells, static_cast<int>(columnWidth) - 3 * kTextInset);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      text.Canvas().TextOut(static_cast<int>(c * columnWidth) + kTextInset,
                            static_cast<int>(r * rowHeight) + 1, rows[r][c]);
}

// An empty frame just inside the rectangle.
void DrawFrame(TCanvas& page, const TRect& rect, TColor color) {
  // A 1-pixel solid pen and a clear brush, so the frame outlines the element without erasing the
  // picture already drawn inside it.
  page.Pen = TPen{color, 1, psSolid};
  page.Brush.Style = bsClear;
  page.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

// A window's picture into the rectangle: on the printer drawn in place on a
// canvas confined to the rectangle; on the screen page drawn off screen at
// the rectangle's size and copied in. The window's own target and colour
// mode come back when the drawing ends.
void DrawOwner(TDrawing& owner, TQtCanvas& page, const TRect& rect, int colorMode, bool printer) {
  // At least 1 pixel each way, so a degenerate rectangle still gets a valid bitmap and target.
  const int width = std::max(rect.Width(), 1), height = std::max(rect.Height(), 1);
  if (printer) {
    // Printer path: the window draws straight onto the printer painter, clipped to the rectangle
    // and at the printer's resolution.
    TQtCanvas area(page.Painter(), rect);
    area.SetPixelsPerInch(page.PixelsPerInch());
    DrawOnto(owner, DrawTarget{&area, TRect{0, 0, width, height}, colorMode, DrawPurpose::Print});
    return;
  }
  // Screen path: the picture is drawn into a bitmap of exactly the rectangle's size, then copied
  // pixel for pixel.
  TBitmap picture(width, height);
  DrawOnto(owner, DrawTarget{&picture.Canvas(), TRect{0, 0, width, height}, colorMode,
                             DrawPurpose::Print});
  page.CopyRect(TRect{rect.Left, rect.Top, rect.Left + width, rect.Top + height}, picture.Canvas(),
                TRect{0, 0, width, height});
}

// Sign and hours:minutes:seconds of an angle or a zone, two-digit fields.
std::string SexagesimalText(double value) {
  const char sign = value < 0 ? '-' : '+';
  // The value is rounded to whole seconds before it is split into fields, so 59.6 seconds carries
  // into the next minute. Example: 3.5 → 12600 s → "+03:30:00"; −0.25 → "-00:15:00"; 123.5 →
  // "+123:30:00", since %02 is only a minimum width.
  long long seconds = std::llround(std::fabs(value) * 3600.0);
  char text[32];
  std::snprintf(text, sizeof text, "%c%02lld:%02lld:%02lld", sign, seconds / 3600,
                seconds / 60 % 60, seconds % 60);
  return text;
}

}  // namespace

// Created on first use and shared by every designer and by AdoptLoadedBlanks.
BlankModel& ProgramBlanks() {
  static BlankModel model;
  return model;
}

bool ProgramBlanksUsable() { return gBlanksUsable; }

std::string BlankModelMessage() { return gBlankMessage; }

// Returns an empty string when the loaded model passes its check; otherwise it returns the
// message, which is also kept for BlankModelMessage.
std::string AdoptLoadedBlanks(const std::vector<std::string>& uiText) {
  BlankModel& model = ProgramBlanks();
  const BlankCheck check = CheckBlankModel(model);
  gBlanksUsable = check.Ok;
  gBlankMessage.clear();
  if (check.Ok) return {};
  // nothing of an unsound model is ever written back
  model.Loaded.fill(false);
  // check.List picks the file that failed, for the message.
  const std::string file = kBlankFileNames[check.List];
  gBlankMessage =
      check.Line < 0
          ? FillEntry(EntryOf(uiText, kUiEntryBlankListLength),
                      {file, std::to_string(check.Have), std::to_string(check.Need)})
          : FillEntry(EntryOf(uiText, kUiEntryBlankValueBad),
                      {file, std::to_string(check.Line + 1), model.Lists[check.List][check.Line]});
  return gBlankMessage;
}

// One print device for the whole program: RunPrintDialog sets its printer name and PrintBlanks
// prints through it.
PrintDevice& PagePrinter() {
  static PrintDevice printer;
  return printer;
}

// The size of the whole dialog in designer pixels, panel included. DrawBlank paints into it and
// TPageArea::paintEvent shows it.
TBitmap& PageImage() {
  static TBitmap image(kDesignerClientWidth, kDesignerClientHeight);
  return image;
}

// ---------------------------------------------------------------------------

TPageArea::TPageArea(TPrintDiziner* designer) : QWidget(designer), designer_(designer) {
  setObjectName("PageArea");
  // Drops are accepted, but dragEnterEvent admits only drags that come from the tree.
  setAcceptDrops(true);
  // Mouse tracking delivers moves with no button held, so FormMouseMove can set the hover cursor.
  setMouseTracking(true);
}

// Designer coordinates count from the dialog's left edge, panel included. A point in the page area
// is therefore shifted right by the panel width, so (10, 20) becomes (kDesignerPanelWidth + 10,
// 20).
QPoint TPageArea::ToDesigner(QPoint point) const { return point + QPoint(kDesignerPanelWidth, 0); }

void TPageArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Drawn shifted left by the panel width, so the designer-coordinate image lines up with the
  // area's own origin.
  painter.drawImage(QPoint(-kDesignerPanelWidth, 0), PageImage().Image());
}

void TPageArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // the waste bin keeps to the area's lower right corner
  if (designer_->Panel6)
    designer_->Panel6->move(width() - kWasteBinSize - 27, height() - kWasteBinSize - 25);
}

void TPageArea::mousePressEvent(QMouseEvent* event) {
  const QPoint p = ToDesigner(event->position().toPoint());
  // Runs through RunGuarded with the designer as parent.
  RunGuarded([&] { designer_->FormMouseDown(event->button(), p.x(), p.y()); }, designer_);
  // The menu pops up after FormMouseDown, so the item visibility set there is already in effect.
  if (event->button() == Qt::RightButton)
    designer_->PopupMenu1->popup(event->globalPosition().toPoint());
}

void TPageArea::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = ToDesigner(event->position().toPoint());
  RunGuarded([&] { designer_->FormMouseMove(p.x(), p.y()); }, designer_);
}

void TPageArea::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint local = event->position().toPoint();
  const QPoint p = ToDesigner(local);
  // Panel6 is a child of the page area, so its geometry is tested against the unshifted local
  // point.
  const bool overBin = designer_->Panel6->geometry().contains(local);
  RunGuarded([&] { designer_->FormMouseUp(p.x(), p.y(), overBin); }, designer_);
}

void TPageArea::dragEnterEvent(QDragEnterEvent* event) {
  // Either the tree or its viewport may be reported as the drag source, so both are checked.
  if (event->source() == designer_->TreeView1 ||
      event->source() == designer_->TreeView1->viewport())
    event->acceptProposedAction();
}

void TPageArea::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint p = ToDesigner(event->position().toPoint());
  const bool fromTree = event->source() == designer_->TreeView1 ||
                        event->source() == designer_->TreeView1->viewport();
  // The dragged item is taken to be the tree's selected node.
  if (fromTree && designer_->TreeView1DragOver(designer_->SelectedNode(), p.x(), p.y()))
    event->acceptProposedAction();
  else
    event->ignore();
}

void TPageArea::dropEvent(QDropEvent* event) {
  const QPoint p = ToDesigner(event->position().toPoint());
  // The drop also uses the selected node; TreeView1DragDrop checks it again and refuses when
  // needed.
  RunGuarded([&] { designer_->TreeView1DragDrop(designer_->SelectedNode(), p.x(), p.y()); },
             designer_);
  // Accepted even when TreeView1DragDrop refused it, so the drag always ends as a drop.
  event->acceptProposedAction();
}

// ---------------------------------------------------------------------------

TPrintDiziner::TPrintDiziner(QWidget* parent, const ProgramText& text,
                             TChartSessionSignals& session, TDrawing& wheel, TDrawing& dynamics,
                             WindowRequests& requests)
    : QDialog(parent),
      text_(text),
      session_(session),
      wheel_(wheel),
      dynamics_(dynamics),
      requests_(requests) {
  setObjectName("PrintDiziner");
  setWindowTitle(Q(text_.Entry(kEntryCaption)));
  // Kept on top of the other windows, with only a title bar and a close button.
  setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The fixed size matches PageImage and the coordinates that ScreenPage works in.
  setFixedSize(kDesignerClientWidth, kDesignerClientHeight);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(2);
  layout->addWidget(Splitter1);

  Panel1 = new QWidget(Splitter1);
  Panel1->setObjectName("Panel1");
  auto* left = new QVBoxLayout(Panel1);
  left->setContentsMargins(4, 4, 4, 4);
  TreeView1 = new QTreeWidget(Panel1);
  TreeView1->setObjectName("TreeView1");
  TreeView1->setHeaderHidden(true);
  TreeView1->setDragEnabled(true);
  // The tree is only a drag source; drops land on the page area.
  TreeView1->setDragDropMode(QAbstractItemView::DragOnly);
  left->addWidget(TreeView1, 1);

  // In each row the first widget stretches and the buttons keep their natural width.
  auto row = [&](QWidget* a, QWidget* b, QWidget* c) {
    auto* line = new QHBoxLayout;
    line->addWidget(a, 1);
    if (b) line->addWidget(b);
    if (c) line->addWidget(c);
    left->addLayout(line);
  };
  auto button = [&](const char* name, QStyle::StandardPixmap icon, int hint) {
    auto* b = new QPushButton(Panel1);
    b->setObjectName(name);
    b->setIcon(style()->standardIcon(icon));
    b->setToolTip(Q(text_.Entry(hint)));
    return b;
  };
  Edit1 = new QLineEdit(Q(text_.Entry(kEntryNewHeading)), Panel1);
  Edit1->setObjectName("Edit1");
  BitBtn2 = button("BitBtn2", QStyle::SP_FileDialogNewFolder, kEntryAddHeadingHint);
  BitBtn1 = button("BitBtn1", QStyle::SP_TrashIcon, kEntryDeleteHeadingHint);
  row(Edit1, BitBtn2, BitBtn1);
  ComboBox1 = new QComboBox(Panel1);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setPlaceholderText(Q(text_.Entry(kEntryBlank)));
  BitBtn5 = button("BitBtn5", QStyle::SP_DialogSaveButton, kEntryPrintHint);
  row(ComboBox1, BitBtn5, nullptr);
  Edit2 = new QLineEdit(Q(text_.Entry(kEntryNewBlank)), Panel1);
  Edit2->setObjectName("Edit2");
  BitBtn3 = button("BitBtn3", QStyle::SP_FileIcon, kEntryAddBlankHint);
  BitBtn4 = button("BitBtn4", QStyle::SP_DialogDiscardButton, kEntryDeleteBlankHint);
  row(Edit2, BitBtn3, BitBtn4);
  auto* modes = new QHBoxLayout;
  // Pointers to the member pointers, so the loop can create Label1..3 and RadioButton1..3 in
  // order.
  QLabel** labels[] = {&Label1, &Label2, &Label3};
  QRadioButton** radios[] = {&RadioButton1, &RadioButton2, &RadioButton3};
  const int captions[] = {kEntryWithBackground, kEntryWithoutBackground, kEntryMonochrome};
  for (int i = 0; i < 3; ++i) {
    auto* column = new QVBoxLayout;
    *labels[i] = new QLabel(Q(text_.Entry(captions[i])), Panel1);
    (*labels[i])->setObjectName(QString("Label%1").arg(i + 1));
    *radios[i] = new QRadioButton(Panel1);
    (*radios[i])->setObjectName(QString("RadioButton%1").arg(i + 1));
    column->addWidget(*labels[i], 0, Qt::AlignHCenter);
    column->addWidget(*radios[i], 0, Qt::AlignHCenter);
    modes->addLayout(column);
  }
  left->addLayout(modes);

  PageArea = new TPageArea(this);
  Splitter1->addWidget(PageArea);
  Splitter1->setSizes({kDesignerPanelWidth, kDesignerClientWidth - kDesignerPanelWidth});
  // A child of the page area, so mouseReleaseEvent can test its geometry in the area's
  // coordinates.
  Panel6 = new QWidget(PageArea);
  Panel6->setObjectName("Panel6");
  Panel6->setFixedSize(kWasteBinSize, kWasteBinSize + 1);
  Image1 = new QLabel(Panel6);
  Image1->setObjectName("Image1");
  Image1->setPixmap(
      style()->standardIcon(QStyle::SP_TrashIcon).pixmap(kWasteBinSize, kWasteBinSize));
  Image1->setToolTip(Q(text_.Entry(kEntryWasteBinHint)));
  // The icon lets mouse events pass through to the widgets beneath it.
  Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

  PopupMenu1 = new QMenu(this);
  // Every item starts hidden; FormMouseDown shows the ones that fit the spot that was clicked.
  auto item = [&](const char* name, const std::string& caption) {
    QAction* a = PopupMenu1->addAction(Q(caption));
    a->setObjectName(name);
    a->setVisible(false);
    return a;
  };
  N4 = item("N4", text_.Entry(kEntryLandscape));
  N5 = PopupMenu1->addSeparator();
  N6 = item("N6", text_.Entry(kEntryDeleteElement));
  N3 = PopupMenu1->addSeparator();
  N1 = item("N1", text_.Entry(kEntryAddBlankHint));
  N2 = item("N2", text_.Entry(kEntryDeleteBlankHint));
  N5->setVisible(false);
  N3->setVisible(false);

  // Connects a signal to a member handler that takes no arguments, wrapped in Guarded.
  auto on = [this](auto* sender, auto signal, void (TPrintDiziner::*handler)()) {
    connect(sender, signal, this, Guarded([this, handler] { (this->*handler)(); }, this));
  };
  on(BitBtn1, &QPushButton::clicked, &TPrintDiziner::BitBtn1Click);
  on(BitBtn2, &QPushButton::clicked, &TPrintDiziner::BitBtn2Click);
  on(BitBtn3, &QPushButton::clicked, &TPrintDiziner::BitBtn3Click);
  on(BitBtn4, &QPushButton::clicked, &TPrintDiziner::BitBtn4Click);
  on(BitBtn5, &QPushButton::clicked, &TPrintDiziner::BitBtn5Click);
  // The menu's add-blank and delete-blank items run the same handlers as BitBtn3 and BitBtn4.
  on(N1, &QAction::triggered, &TPrintDiziner::BitBtn3Click);
  on(N2, &QAction::triggered, &TPrintDiziner::BitBtn4Click);
  on(N4, &QAction::triggered, &TPrintDiziner::N4Click);
  on(N6, &QAction::triggered, &TPrintDiziner::N6Click);
  on(ComboBox1, &QComboBox::activated, &TPrintDiziner::ComboBox1Change);
  on(TreeView1, &QTreeWidget::itemSelectionChanged, &TPrintDiziner::TreeView1Change);
  on(Splitter1, &QSplitter::splitterMoved, &TPrintDiziner::Splitter1Moved);
  for (int mode = 0; mode < 3; ++mode) {
    // The mode numbers run against the button order: 0 is RadioButton3, 1 is RadioButton2 and 2 is
    // RadioButton1. SelectBlank applies the same mapping in reverse.
    QRadioButton* radio = mode == 0 ? RadioButton3 : mode == 1 ? RadioButton2 : RadioButton1;
    connect(radio, &QRadioButton::clicked, this,
            Guarded([this, mode] { RadioButtonClick(mode); }, this));
  }

  // Negative, so DrawBlank does nothing for now.
  PrintMode = -1;
  // The tree and the blank names are filled before the first show; FormShow then selects a blank
  // and draws it.
  LoadTree();
  FillBlankNames();
}

TPrintDiziner::~TPrintDiziner() = default;

namespace {

// The dialog that replaces the print dialog; empty: the print dialog.
PrintDialogRunner& DialogRunner() {
  // A function-local static, so the replacement set by SetPrintDialogRunner holds for the whole
  // program.
  static PrintDialogRunner runner;
  return runner;
}

}  // namespace

bool RunPrintDialog(QWidget* parent) {
  // When set, the runner alone decides and the printer is not touched.
  if (DialogRunner()) return DialogRunner()(parent);
  PrintDevice& printer = PagePrinter();
  // Output to PDF needs no choice of printer.
  if (printer.PrintsToPdf()) return true;
  QPrinter choice(QPrinterInfo::defaultPrinter());
  QPrintDialog dialog(&choice, parent);
  dialog.setObjectName("PrintDialog1");
  // When the dialog is cancelled, false is returned and the printer name is left unchanged.
  if (ExecModal(dialog) != mrOk) return false;
  printer.SetPrinterName(Cp(choice.printerName()));
  return true;
}

PrintDialogRunner SetPrintDialogRunner(PrintDialogRunner runner) {
  // Returns the previous runner, so the caller can put it back.
  return std::exchange(DialogRunner(), std::move(runner));
}

void TPrintDiziner::LoadTree() {
  // Reset first, so when the file cannot be read the tree stays empty.
  Tree = {};
  LineList lines;
  if (ReadLines(text_.ProgramFolder + kTreeFile, lines)) Tree = ParseElementTree(lines);
  FillTree();
}

void TPrintDiziner::SaveTree() {
  std::string error;
  // Throws on failure: the write error's own text when there is one, otherwise an error saying the
  // file could not be created.
  if (!WriteLinesAtomic(text_.ProgramFolder + kTreeFile, ElementTreeLines(Tree), &error))
    throw error.empty() ? CannotCreateFileError(text_.ProgramFolder + kTreeFile)
                        : PlatformError(Utf8ToCp1251(error));
}

void TPrintDiziner::FillTree() {
  // Signals are blocked so that clearing and refilling does not run TreeView1Change.
  const QSignalBlocker block(TreeView1);
  TreeView1->clear();
  std::vector<QTreeWidgetItem*> parents;
  for (int n = 0; n < Tree.Count(); ++n) {
    // The depth is capped at the number of open parents, so a node more than one level deeper than
    // the one before hangs under the last item. Example: depths 0, 2 are placed as 0, 1.
    const int depth = std::min<int>(Tree.Depths[n], static_cast<int>(parents.size()));
    // Drops the parents of deeper levels; depth 0 empties the list, so the item is placed at top
    // level.
    parents.resize(depth);
    auto* item = depth == 0 ? new QTreeWidgetItem(TreeView1) : new QTreeWidgetItem(parents.back());
    item->setText(0, Q(Tree.Captions[n]));
    // Each item carries its index in Tree, which SelectedNode, SelectNode and the drag handlers
    // read back.
    item->setData(0, Qt::UserRole, n);
    parents.push_back(item);
  }
  TreeView1->expandAll();
  // The refill clears the selection, so there is nothing left to delete.
  BitBtn1->setEnabled(false);
}

void TPrintDiziner::FillBlankNames() {
  const QSignalBlocker block(ComboBox1);
  // The previous index is kept and clamped to the new list. Example: index 5 with 3 names gives 2,
  // and −1 gives 0.
  const int keep = ComboBox1->currentIndex();
  ComboBox1->clear();
  // An unusable model lists no names, so the combo ends up empty.
  if (ProgramBlanksUsable())
    for (const std::string& name : ProgramBlanks().Names()) ComboBox1->addItem(Q(name));
  const int count = ComboBox1->count();
  ComboBox1->setCurrentIndex(count == 0 ? -1 : std::clamp(keep, 0, count - 1));
  // Only the empty case changes the placeholder text.
  if (count == 0) ComboBox1->setPlaceholderText(Q(text_.Entry(kEntryNoBlankLeft)));
  BitBtn4->setEnabled(count > 0);
  N2->setEnabled(count > 0);
}

int TPrintDiziner::CurrentBlank() const {
  const int b = ComboBox1->currentIndex();
  // −1 when the model is unusable or the index does not name a blank.
  return ProgramBlanksUsable() && b >= 0 && b < BlankCount(ProgramBlanks()) ? b : -1;
}

void TPrintDiziner::SelectBlank(int blank) {
  // The names are refilled first, so an index that was just added or removed is already valid.
  FillBlankNames();
  ComboBox1->setCurrentIndex(blank);
  const int b = CurrentBlank();
  BitBtn4->setEnabled(ComboBox1->count() > 0);
  if (b < 0) return;
  const BlankModel& model = ProgramBlanks();
  // Orientation value 1 means portrait.
  Portrait = BlankValue(model, kOrientations, b) == 1;
  const int mode = BlankValue(model, kBackgrounds, b);
  // Background 2 selects RadioButton1, 0 selects RadioButton3 and anything else selects
  // RadioButton2. setChecked does not emit clicked, so RadioButtonClick does not write the value
  // back.
  QRadioButton* radio = mode == 2 ? RadioButton1 : mode == 0 ? RadioButton3 : RadioButton2;
  radio->setChecked(true);
}

int TPrintDiziner::SelectedNode() const {
  const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
  // The node index stored in the first selected item, or −1 when nothing is selected.
  return selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt();
}

void TPrintDiziner::SelectNode(int node) {
  // Each item carries a distinct index, so at most one item matches.
  for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
    if ((*it)->data(0, Qt::UserRole).toInt() == node) TreeView1->setCurrentItem(*it);
}

void TPrintDiziner::Refuse(const std::string& cp1251) { ShowMessage(cp1251, this); }

void TPrintDiziner::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Runs after the base show, so the widgets are visible when the first blank is drawn.
  RunGuarded([this] { FormShow(); }, this);
}

void TPrintDiziner::closeEvent(QCloseEvent* event) {
  // Negative again, so DrawBlank calls made while the dialog is hidden do nothing.
  PrintMode = -1;
  QDialog::closeEvent(event);
}

void TPrintDiziner::FormShow() {
  // Falls back to blank 0 when no blank is current.
  SelectBlank(CurrentBlank() < 0 ? 0 : CurrentBlank());
  DrawBlank();
}

void TPrintDiziner::Splitter1Moved() {
  // the page keeps its place in designer pixels: the splitter only shows
  // more or less of it
  DrawBlank();
}

void TPrintDiziner::ComboBox1Change() {
  // activated fires only on a user choice, not on the refills made inside SelectBlank.
  SelectBlank(ComboBox1->currentIndex());
  DrawBlank();
}

bool TPrintDiziner::TreeView1DragOver(int node, int x, int y) const {
  // Refuses a missing or out-of-range node and group kinds, which cannot be placed on a page.
  if (node < 0 || node >= Tree.Count() || IsGroupKind(node)) return false;
  // with no blank there is no page: the drop is taken to say why
  if (CurrentBlank() < 0) return x > kDesignerPanelWidth;
  // The left and right edges are excluded and the bottom edge is included.
  return x > PageRect.Left && x < PageRect.Right && y <= PageRect.Bottom;
}

void TPrintDiziner::TreeView1DragDrop(int node, int x, int y) {
  // The test is repeated because the drop can arrive without a matching drag-over.
  if (!TreeView1DragOver(node, x, y)) return;
  const int b = CurrentBlank();
  if (b < 0) {
    // This is the case the drag-over let through to the right of the panel, so the refusal can say
    // why.
    Refuse(text_.Entry(kUiEntryDropWithoutBlank));
    return;
  }
  // The element is added at the drop point in designer coordinates.
  AddElement(ProgramBlanks(), b, node, x, y);
  DrawBlank();
}

void TPrintDiziner::TreeView1Change() {
  const int node = SelectedNode();
  // Only headings, whose tree index is at least kFirstHeading, can be deleted; built-in element
  // kinds cannot.
  BitBtn1->setEnabled(node >= kFirstHeading);
  N2->setEnabled(node >= kFirstHeading);
}

void TPrintDiziner::FormMouseMove(int x, int y) {
  BlankModel& model = ProgramBlanks();
  // While dragging, each move passes the step since the last point. Example: down at (300, 200)
  // and now at (305, 198) gives (5, −2), and the stored point becomes (305, 198).
  if (MovingElement >= 0) {
    DragElement(model, Grip, x - DownX, y - DownY);
    DownX = x;
    DownY = y;
    DrawBlank();
    return;
  }
  // When nothing is being dragged, the hit under the pointer is kept so that FormMouseDown knows
  // what a press would grab.
  const GripHit hit = HitTest(model, CurrentBlank(), x, y);
  HoveredElement = hit.Element;
  Grip = hit;
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (hit.Grip) {
    case ElementGrip::Inside:
      shape = Qt::PointingHandCursor;
      break;
    case ElementGrip::Vertical:
      shape = Qt::SizeHorCursor;
      break;
    case ElementGrip::Horizontal:
      shape = Qt::SizeVerCursor;
      break;
    case ElementGrip::Corner:
      // A top-left or bottom-right corner gives the "\" diagonal cursor; the other two corners
      // give "/".
      shape = hit.LeftEdge == hit.TopEdge ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
      break;
    case ElementGrip::None:
      break;
  }
  PageArea->setCursor(shape);
}

void TPrintDiziner::FormMouseDown(Qt::MouseButton button, int x, int y) {
  if (button == Qt::LeftButton) {
    // A left press starts a move only over an element's grip; anywhere else it does nothing.
    if (HoveredElement < 0 || Grip.Grip == ElementGrip::None) return;
    MovingElement = HoveredElement;
    DownX = x;
    DownY = y;
    return;
  }
  if (button != Qt::RightButton) return;
  // The separator and the delete-element item show only when the pointer is over an element.
  const bool overElement = HoveredElement >= 0;
  N5->setVisible(overElement);
  N6->setVisible(overElement);
  N1->setVisible(true);
  // The page-only items need the point inside the page and a current blank.
  const bool onPage = x >= PageRect.Left && x < PageRect.Right && y >= PageRect.Top &&
                      y < PageRect.Bottom && CurrentBlank() >= 0;
  // The caption offers the orientation the blank does not have.
  N4->setText(Q(text_.Entry(Portrait ? kEntryLandscape : kEntryPortrait)));
  N2->setVisible(onPage);
  N2->setEnabled(onPage);
  N3->setVisible(onPage);
  N4->setVisible(onPage);
}

void TPrintDiziner::FormMouseUp(int, int, bool overWasteBin) {
  // Dropping a dragged element on the waste bin deletes it from the current blank.
  if (MovingElement >= 0 && overWasteBin)
    DeleteElement(ProgramBlanks(), CurrentBlank(), MovingElement);
  // All drag and hover state is cleared, so the next move works out the hover afresh.
  MovingElement = -1;
  HoveredElement = -1;
  Grip = {};
  PageArea->setCursor(Qt::ArrowCursor);
  DrawBlank();
}

void TPrintDiziner::N4Click() {
  const int b = CurrentBlank();
  // Nothing changes when ToggleOrientation refuses.
  if (!ToggleOrientation(ProgramBlanks(), b)) return;
  // Read back from the model so that Portrait matches what was stored.
  Portrait = BlankValue(ProgramBlanks(), kOrientations, b) == 1;
  DrawBlank();
}

void TPrintDiziner::N6Click() {
  // the element under the pointer goes, as if dropped on the waste bin
  if (HoveredElement >= 0) DeleteElement(ProgramBlanks(), CurrentBlank(), HoveredElement);
  HoveredElement = -1;
  DrawBlank();
}

void TPrintDiziner::RadioButtonClick(int mode) {
  // The mode follows the numbering set up in the constructor's connect loop.
  SetBackground(ProgramBlanks(), CurrentBlank(), mode);
  DrawBlank();
}

void TPrintDiziner::BitBtn3Click() {
  // The refusal shows the message stored by AdoptLoadedBlanks.
  if (!ProgramBlanksUsable()) return Refuse(BlankModelMessage());
  const std::string name = Cp(Edit2->text());
  // The name is taken from Edit2 in cp1251 and must pass IsSoundName.
  if (!IsSoundName(name)) return Refuse(text_.Entry(kUiEntryNameBadText));
  AddBlank(ProgramBlanks(), name);
  emit blankAdded(name);
  Portrait = true;
  // The new blank is the last one, so it becomes the selected blank.
  SelectBlank(BlankCount(ProgramBlanks()) - 1);
  // Checking the button does not emit clicked, so the blank's stored background is not rewritten.
  RadioButton2->setChecked(true);
  DrawBlank();
}

void TPrintDiziner::BitBtn4Click() {
  const int b = CurrentBlank();
  if (b < 0) return;
  // Nothing is deleted without the user's confirmation.
  if (!requests_.Confirm(text_.Entry(kEntryDeleteBlank))) return;
  DeleteBlank(ProgramBlanks(), b);
  emit blankDeleted(b);
  // Selects the new last blank; when none is left, CurrentBlank gives −1 and only the empty
  // background is drawn.
  SelectBlank(BlankCount(ProgramBlanks()) - 1);
  DrawBlank();
}

void TPrintDiziner::BitBtn2Click() {
  const std::string text = Cp(Edit1->text());
  // A bad name is explained to the user; any other refusal is silent.
  const TreeRefusal refusal = AddHeading(Tree, text);
  if (refusal == TreeRefusal::BadText) return Refuse(text_.Entry(kUiEntryNameBadText));
  if (refusal != TreeRefusal::None) return;
  FillTree();
  // Written only after a heading was actually added.
  SaveTree();
}

void TPrintDiziner::BitBtn1Click() {
  const int node = SelectedNode();
  // Built-in kinds below kFirstHeading cannot be deleted.
  if (node < kFirstHeading) return;
  const bool confirmed = requests_.Confirm(text_.Entry(kEntryDeleteElement));
  if (confirmed) {
    int holder = -1;
    // When a blank still uses the heading, holder receives that blank's index for the message.
    const TreeRefusal refusal = DeleteHeading(Tree, ProgramBlanks(), node, &holder);
    if (refusal == TreeRefusal::InUse) {
      // The message names the heading and the blank that still uses it.
      Refuse(FillEntry(text_.Entry(kUiEntryHeadingInUse),
                       {Tree.Captions[node], ProgramBlanks().Names()[holder]}));
    } else if (refusal == TreeRefusal::None) {
      FillTree();
    }
  }
  // These last steps run whether or not the user confirmed and whether or not the delete was
  // refused.
  BitBtn1->setEnabled(false);
  SaveTree();
  DrawBlank();
}

void TPrintDiziner::BitBtn5Click() {
  const int b = CurrentBlank();
  // Prints only the current blank, and only when there is one.
  if (b >= 0) PrintAfterDialog({b}, this);
}

bool TPrintDiziner::PrintAfterDialog(const std::vector<int>& blanks, QWidget* parent) {
  if (!RunPrintDialog(parent)) return false;
  // During printing PrintMode is 1, so any DrawBlank call prints instead of redrawing the screen.
  // The previous value is restored on both the normal and the exception path, and the exception is
  // passed on.
  const int before = PrintMode;
  PrintMode = 1;
  bool printed = false;
  try {
    printed = PrintBlanks(blanks);
  } catch (...) {
    PrintMode = before;
    throw;
  }
  PrintMode = before;
  return printed;
}

void TPrintDiziner::DrawBlank() {
  // Negative before the dialog is shown and after it closes.
  if (PrintMode < 0) return;
  if (PrintMode == 1) {
    if (CurrentBlank() >= 0) PrintBlanks({CurrentBlank()});
    return;
  }
  TBitmap& image = PageImage();
  // Resized on each draw and then fully filled, so nothing from an earlier blank is left behind.
  image.SetSize(kDesignerClientWidth, kDesignerClientHeight);
  TQtCanvas& page = image.Canvas();
  page.Brush = TBrush{clBtnFace, bsSolid};
  page.FillRect(TRect{0, 0, kDesignerClientWidth, kDesignerClientHeight});
  const int b = CurrentBlank();
  if (b >= 0) {
    const BlankModel& model = ProgramBlanks();
    PageWidth = BlankValue(model, kPageWidths, b);
    PageHeight = BlankValue(model, kPageHeights, b);
    // Height over width, with the width kept at least 1. Example: 210 × 297 gives about 1.414.
    Ratio = static_cast<float>(PageHeight) / static_cast<float>(std::max(PageWidth, 1));
    // The page is placed in designer pixels to the right of the panel.
    PageRect =
        ScreenPage(kDesignerClientWidth, kDesignerClientHeight, kPanelRight, PageWidth, PageHeight);
    page.Pen = TPen{clBlack, 1, psSolid};
    page.Brush = TBrush{clWhite, bsSolid};
    page.Rectangle(PageRect.Left, PageRect.Top, PageRect.Right, PageRect.Bottom);
    // On screen the element coordinates are used as they are, so the scale is 1.
    DrawElements(b, page, false, 1.0);
  }
  // Painting ends before update, so the area shows the finished image.
  page.EndPaint();
  PageArea->update();
}

bool TPrintDiziner::PrintBlanks(const std::vector<int>& blanks) {
  const BlankModel& model = ProgramBlanks();
  PrintDevice& printer = PagePrinter();
  // PDF output goes to a PDF folder under the program folder, created when needed; a failure to
  // create it is ignored here.
  printer.SetPdfFolder(text_.ProgramFolder + "/PDF");
  if (printer.PrintsToPdf()) {
    std::error_code ec;
    std::filesystem::create_directories(text_.ProgramFolder + "/PDF", ec);
  }
  // The document title is the chart's name when there is a chart with a name.
  std::string title = "document";
  if (const ChartRecord* chart = session_.Chart())
    if (!chart->ChartName.empty()) title = chart->ChartName;
  std::string error;
  bool begun = false;
  for (int b : blanks) {
    // Indices that are out of range are skipped.
    if (b < 0 || b >= BlankCount(model)) continue;
    printer.SetOrientation(BlankValue(model, kOrientations, b) == 1 ? PageOrientation::Portrait
                                                                    : PageOrientation::Landscape);
    // The first valid blank begins the document and each later one starts a new page. A failure
    // aborts the whole job and throws with the device's error.
    if (!begun ? !printer.BeginDoc(title, &error) : !printer.NewPage(&error)) {
      printer.Abort();
      throw PlatformError(error);
    }
    begun = true;
    // Makes the combo box and the mode buttons show the blank being printed.
    SelectBlank(b);
    PageWidth = BlankValue(model, kPageWidths, b);
    PageHeight = BlankValue(model, kPageHeights, b);
    Ratio = static_cast<float>(PageHeight) / static_cast<float>(std::max(PageWidth, 1));
    // PageRect is recomputed in screen geometry so that PrinterScale and PrinterRect can map the
    // element coordinates onto the printer page.
    PageRect =
        ScreenPage(kDesignerClientWidth, kDesignerClientHeight, kPanelRight, PageWidth, PageHeight);
    const int width = printer.PageWidth(), height = printer.PageHeight();
    TQtCanvas page(printer.Painter());
    DrawElements(b, page, true, PrinterScale(PageRect, width, height));
    page.Font = TFont{TableFont(session_.Session), kFooterPoints, clBlack};
    page.Brush.Style = bsClear;
    page.TextOut(kFooterX, height - kFooterFromBottom, text_.Entry(kEntryFooter));
  }
  // When no blank index was valid, no document was begun and false is returned.
  if (!begun) return false;
  if (!printer.EndDoc(&error)) throw PlatformError(error);
  // After a PDF is written, the user is told the file's path.
  if (!printer.OutputFile().empty() && printer.PrintsToPdf())
    ShowMessage(FillEntry(text_.Entry(kUiEntryPrintedToPdf), {Utf8ToCp1251(printer.OutputFile())}),
                this);
  return true;
}

namespace {

// The one-line and few-line texts: the chart's data block and house system,
// the lunar day, day ruler and hour ruler lines the status line shows, all
// from the session's chart and its last recomputation.
void DrawLineElement(int kind, TQtCanvas& page, const TRect& rect, const std::string& face,
                     const ChartSession& session, const std::vector<std::string>& uiText) {
  // Null unless a chart has been computed, so every case below draws nothing without one.
  const ChartRecord* chart = session.ChartReady ? &session.Chart : nullptr;
  switch (kind) {
    case kKindDataBlock:
      if (chart) {
        const ChartRecord& c = *chart;
        // Three lines: the chart name, the local moment with its zone, and the latitude and
        // longitude in sexagesimal form.
        DrawTextLines(
            page, rect,
            {c.ChartName,
             LocalMomentText(c.JulianDayUT, c.TimeZone) + " " + SexagesimalText(c.TimeZone),
             "  \xF8.(" + SexagesimalText(c.GeoLatitude) + ")  \xE4.(" +
                 SexagesimalText(c.GeoLongitude) + ")"},
            3, face);
      }
      break;
    case kKindHouseSystem:
      // Only house system indices 0 to 23 are looked up in the names.
      if (chart && chart->HouseSystem >= 0 && chart->HouseSystem < 24)
        DrawTextLines(page, rect, {chart->HouseSystemNames[chart->HouseSystem]}, 1, face);
      break;
    case kKindLunarDayLine:
    case kKindDayRulerLine:
    case kKindHourRulerLine:
      if (chart) {
        // Picks the status-line panel: 3 for the lunar day, 4 for the day ruler and 2 for the hour
        // ruler.
        const int panel = kind == kKindLunarDayLine ? 3 : kind == kKindDayRulerLine ? 4 : 2;
        DrawTextLines(page, rect, {StatusTexts(session, uiText).Panels[panel]}, 1, face);
      }
      break;
  }
}

// The aspect list in columns of the glyph font, printed whether the chart
// window's panel shows it or not.
void DrawAspectListElement(TQtCanvas& page, const TRect& rect, const ChartRecord* chart) {
  if (!chart) return;
  // A copy, so forcing the list on does not change the session's chart.
  ChartRecord listed = *chart;
  listed.AspectListShown = 1;
  const std::vector<std::string> lines = FillAspectList(listed);
  ElementText text(page, rect, "Zarn");
  // The row height is the element's height over 18 rows. Example: with h = 10, the third column
  // starts at x = 2 × 6.5 × 10 = 130.
  const double h = static_cast<double>(text.Height()) / kAspectRowsPerColumn;
  text.Canvas().Font.Size = PointsForLine(h, text.Canvas().PixelsPerInch());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int column =
        std::min<int>(static_cast<int>(i) / kAspectRowsPerColumn, kAspectColumns - 1);
    const int row = static_cast<int>(i) - column * kAspectRowsPerColumn;
    text.Canvas().TextOut(static_cast<int>(column * kAspectColumnStep * h),
                          kTextInset + static_cast<int>(row * h), lines[i]);
  }
}

// The planet parameters' table, computed from the chart as it is now.
void DrawPlanetParametersElement(TQtCanvas& page, const TRect& rect, const std::string& face,
                                 const ChartRecord* chart, const std::vector<std::string>& uiText) {
  if (!chart) return;
  const PlanetParameterGrid grid = FillPlanetParameters(*chart, uiText);
  // The parameter grid is copied row by row into the form that DrawGrid takes.
  std::vector<std::vector<std::string>> rows(kParameterRows);
  for (int r = 0; r < kParameterRows; ++r)
    for (int c = 0; c < kParameterColumns; ++c) rows[r].push_back(grid.Cells[r][c]);
  DrawGrid(page, rect, rows, face);
}

// The lines of a verdict as a text pane shows them: a line holding line
// breaks shows as several.
std::vector<std::string> PaneLinesOf(const std::vector<std::string>& lines) {
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    std::size_t from = 0;
    // Each line is split at '\n'. Example: "a\nb" gives "a" and "b", and "a\n" gives "a" and "".
    for (std::size_t end; (end = line.find('\n', from)) != std::string::npos; from = end + 1)
      shown.push_back(line.substr(from, end - from));
    shown.push_back(line.substr(from));
  }
  // A verdict that is a single empty line counts as no text at all.
  if (shown.size() == 1 && shown[0].empty()) shown.clear();
  return shown;
}

// The judgement's verdicts as wrapped text, from the session: the
// radicality analysed anew, the completion events searched anew for the
// session's significators.
void DrawJudgementElement(int kind, TQtCanvas& page, const TRect& rect, const std::string& face,
                          const ChartSession& session, const std::vector<std::string>& uiText) {
  // Without a computed chart neither verdict is drawn.
  if (!session.ChartReady) return;
  switch (kind) {
    case kKindRadicality: {
      // Analysed anew on each draw; the completion search below is likewise rerun.
      const RadicalityResult result = SessionRadicality(session, SessionSearch(session));
      DrawWrappedText(page, rect, PaneLinesOf(RadicalityVerdict(result, uiText)), kRadicalityLines,
                      face);
      break;
    }
    case kKindCompletion: {
      const CompletionRun run =
          FindCompletionEvents(session.Chart, session.Significators, session.Settings.SignRulerSet,
                               uiText, SessionSearch(session));
      DrawWrappedText(page, rect, CompletionResultLines(session.Chart, run, uiText),
                      kCompletionLines, face);
      break;
    }
  }
}

}  // namespace

void TPrintDiziner::DrawElements(int blank, TQtCanvas& page, bool printer, double scale) {
  const BlankModel& model = ProgramBlanks();
  // The blank's background value becomes the colour mode for every picture drawn on it.
  const int colorMode = BlankValue(model, kBackgrounds, blank);
  ChartSession& session = session_.Session;
  const std::vector<std::string>& uiText = text_.UiText.Entries;
  const std::string face = TableFont(session);
  // May be null; the wheel, aspect list and parameter table need a chart and are skipped without
  // one.
  const ChartRecord* chart = session_.Chart();
  // Only the elements that belong to this blank are drawn.
  for (int e = FirstElement(model, blank); e < ElementEnd(model, blank); ++e) {
    const BlankElement element = ElementAt(model, e);
    // On paper the element's designer-pixel box is scaled onto the printer page; on screen it is
    // used as it is.
    const TRect rect = printer ? PrinterRect(element, PageRect, scale)
                               : TRect{element.Left, element.Top, element.Right, element.Bottom};
    // Elements with no width or height are skipped, and get no frame either.
    if (rect.Width() <= 0 || rect.Height() <= 0) continue;
    const int kind = element.Kind;
    switch (kind) {
      case kKindDataBlock:
      case kKindHouseSystem:
      case kKindLunarDayLine:
      case kKindDayRulerLine:
      case kKindHourRulerLine:
        DrawLineElement(kind, page, rect, face, session, uiText);
        break;
      case kKindWheel:
        if (chart) DrawOwner(wheel_, page, rect, colorMode, printer);
        break;
      case kKindSignDynamics:
      case kKindAspectDynamics:
        // depends on what was asked in the dynamics window
        DrawOwner(dynamics_, page, rect, colorMode, printer);
        break;
      case kKindPositions:
      case kKindLocalSpace:
      case kKindDignities:
      case kKindPlanetaryHours:
      case kKindLunarDays: {
        // Each of these kinds gets its own drawing function over the session; the picture is built
        // for this element only.
        SessionPicture picture(session, kind == kKindDignities        ? DignitiesDrawer(uiText)
                                        : kind == kKindPlanetaryHours ? DrawPlanetaryHours
                                        : kind == kKindLunarDays      ? DrawLunarDays
                                        : kind == kKindPositions      ? DrawPositionsTable
                                                                      : DrawLocalSpace);
        DrawOwner(picture, page, rect, colorMode, printer);
        break;
      }
      case kKindAspectList:
        DrawAspectListElement(page, rect, chart);
        break;
      case kKindPlanetParameters:
        DrawPlanetParametersElement(page, rect, face, chart, uiText);
        break;
      case kKindRadicality:
      case kKindCompletion:
        DrawJudgementElement(kind, page, rect, face, session, uiText);
        break;
      default:
        // A heading element's kind is its tree index, and its caption is drawn as a single line.
        if (kind >= kFirstHeading && kind < Tree.Count())
          DrawTextLines(page, rect, {Tree.Captions[kind]}, 1, face);
        break;
    }
    // on the screen every element shows its frame over its picture, the
    // one being moved in another colour
    if (!printer) DrawFrame(page, rect, e == MovingElement ? clRed : clGray);
  }
}
