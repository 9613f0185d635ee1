/*
 * Builds two option windows over the current chart. TCircleOptions loads the five radius values of
 * the chart's current style into its bars each time it is shown. After that, every bar move or
 * glyph-size choice is written straight into the chart and followed by a redraw through the
 * session. TbmpPixels is a modal dialog that answers the file export's requests from its
 * construction until its destruction: AskExport runs it and, on OK, copies the width, height,
 * colour mode and file name into the request.
 */
#include "chart/ui/circleoptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "chart/ui/companionwindows.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "mainwindow/uistrings.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"
#include "platform/text/numbers.h"

namespace {

// Circle options: captions and the designed positions of the bars.
constexpr int kEntryCircleCaption = 286;
constexpr int kEntryRadiiLabel = 287;
constexpr int kEntryPlanetSizeLabel = 288;
constexpr int kEntrySignSizeLabel = 289;
constexpr int kEntryEnterButton = 259;
constexpr int kEntryCancelButton = 260;
constexpr int kDesignedGlyphSizeIndex = 15;  // "20"

// Picture options.
constexpr int kEntryPictureCaption = 279;
constexpr int kEntryPictureLabels[6] = {280, 281, 282, 283, 284, 285};

// Range 0 to 100, with arrow and page keys both stepping by one, so each key press moves a radius
// value by exactly one.
QSlider* NewBar(QWidget* parent, const char* name, int position) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setObjectName(name);
  bar->setRange(0, 100);
  bar->setSingleStep(1);
  bar->setPageStep(1);
  bar->setValue(position);
  return bar;
}

// The box lists kGlyphSizeList in order. The handlers store its index into GlyphSizes, not the
// number shown.
QComboBox* NewSizeBox(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (int size : kGlyphSizeList) box->addItem(QString::number(size));
  box->setCurrentIndex(kDesignedGlyphSizeIndex);
  return box;
}

// The radius set the bars edit: European while the chart is drawn in that
// style, else American.
int* RadiusSet(ChartRecord& chart) {
  // The set is chosen anew at each call, so if the style changes between showing the window and
  // moving a bar, the value goes to the other set. Callers index elements 0 to 4.
  return chart.ChartStyle == 1 ? chart.RadiiEuropean : chart.RadiiAmerican;
}

int FieldNumber(const QLineEdit* edit) {
  // the mask's blanks trimmed; an empty field is 0, so is what is no number
  std::string digits = Utf8ToCp1251(edit->text().remove(QLatin1Char('_')).toStdString());
  TrimBlanks(digits);
  int n = 0;
  return ParseInt(digits, n) ? n : 0;
}

}  // namespace

// ---- TCircleOptions -----------------------------------------------------------

TCircleOptions::TCircleOptions(QWidget* parent, const ProgramText& text,
                               TChartSessionSignals& session)
    : QWidget(parent), text_(text), session_(session) {
  setObjectName("CircleOptions");
  setWindowTitle(text_.Text(kEntryCircleCaption));
  // WA_QuitOnClose off means closing this window is not taken as closing the application's last
  // window.
  MakeStayOnTopToolWindow(*this);
  setAttribute(Qt::WA_QuitOnClose, false);

  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(text_.Text(kEntryRadiiLabel), this);
  Label1->setObjectName("Label1");
  layout->addWidget(Label1);
  // These are only starting positions; FormShow replaces them with the chart's values whenever a
  // chart exists. Bars are made and laid out in radius-set order 0 to 4, which is why TrackBar5
  // comes before TrackBar4.
  TrackBar1 = NewBar(this, "TrackBar1", 100);
  TrackBar2 = NewBar(this, "TrackBar2", 90);
  TrackBar3 = NewBar(this, "TrackBar3", 75);
  TrackBar5 = NewBar(this, "TrackBar5", 90);
  TrackBar4 = NewBar(this, "TrackBar4", 0);
  for (QSlider* bar : {TrackBar1, TrackBar2, TrackBar3, TrackBar5, TrackBar4})
    layout->addWidget(bar);
  auto* sizes = new QGridLayout;
  Label2 = new QLabel(text_.Text(kEntryPlanetSizeLabel), this);
  Label2->setObjectName("Label2");
  Label5 = new QLabel(text_.Text(kEntrySignSizeLabel), this);
  Label5->setObjectName("Label5");
  ComboBox1 = NewSizeBox(this, "ComboBox1");
  ComboBox4 = NewSizeBox(this, "ComboBox4");
  sizes->addWidget(Label2, 0, 0);
  sizes->addWidget(ComboBox1, 0, 1);
  sizes->addWidget(Label5, 1, 0);
  sizes->addWidget(ComboBox4, 1, 1);
  layout->addLayout(sizes);
  BitBtn1 = new QPushButton(text_.Text(kEntryEnterButton), this);
  BitBtn1->setObjectName("BitBtn1");
  layout->addWidget(BitBtn1, 0, Qt::AlignRight);
  resize(320, 300);

  // Connects a bar's valueChanged to one handler through a member pointer, each call going through
  // Guarded. All starting values are set before any connection, so no handler runs during
  // construction.
  auto bar = [this](QSlider* slider, void (TCircleOptions::*handler)()) {
    connect(slider, &QSlider::valueChanged, this,
            Guarded([this, handler] { (this->*handler)(); }, this));
  };
  bar(TrackBar1, &TCircleOptions::TrackBar1Change);
  bar(TrackBar2, &TCircleOptions::TrackBar2Change);
  bar(TrackBar3, &TCircleOptions::TrackBar3Change);
  bar(TrackBar5, &TCircleOptions::TrackBar5Change);
  bar(TrackBar4, &TCircleOptions::TrackBar4Change);
  connect(ComboBox4, &QComboBox::currentIndexChanged, this,
          Guarded([this] { ComboBox4Change(); }, this));
  connect(ComboBox1, &QComboBox::currentIndexChanged, this,
          Guarded([this] { ComboBox1Change(); }, this));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
}

TCircleOptions::~TCircleOptions() = default;

void TCircleOptions::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Runs after the base class on every show, including a re-show after BitBtn1 closes the window,
  // so a re-show reloads the bars from the current chart and style.
  RunGuarded([this] { FormShow(); }, this);
}

void TCircleOptions::FormShow() {
  ChartRecord* chart = session_.Chart();
  // With no chart the bars keep whatever they showed last.
  if (!chart) return;
  const int* radii = RadiusSet(*chart);
  // Same order as the constructor: radii[i] goes to bars[i], e.g. radii[3] to TrackBar5.
  QSlider* bars[5] = {TrackBar1, TrackBar2, TrackBar3, TrackBar5, TrackBar4};
  // loading the bars is no change of the settings: their handlers stay
  // silent, so a value outside the bars' range is kept as it is
  for (int i = 0; i < 5; ++i) {
    const QSignalBlocker quiet(bars[i]);
    bars[i]->setValue(radii[i]);
  }
}

void TCircleOptions::StoreRadius(QSlider* bar, int element) {
  ChartRecord* chart = session_.Chart();
  if (!chart) return;
  // E.g. TrackBar5 at 80 in the European style sets RadiiEuropean[3] to 80; ChangeView then
  // redraws, so the wheel follows the drag.
  RadiusSet(*chart)[element] = bar->value();
  session_.ChangeView();
}

void TCircleOptions::TrackBar1Change() { StoreRadius(TrackBar1, 0); }
void TCircleOptions::TrackBar2Change() { StoreRadius(TrackBar2, 1); }
void TCircleOptions::TrackBar3Change() { StoreRadius(TrackBar3, 2); }
void TCircleOptions::TrackBar5Change() { StoreRadius(TrackBar5, 3); }
void TCircleOptions::TrackBar4Change() { StoreRadius(TrackBar4, 4); }

void TCircleOptions::ComboBox4Change() {
  ChartRecord* chart = session_.Chart();
  // Index -1 arrives when a box has no current item; it is ignored rather than stored.
  if (!chart || ComboBox4->currentIndex() < 0) return;
  // The list position is stored, so picking the sixteenth entry stores 15.
  chart->GlyphSizes[0] = ComboBox4->currentIndex();
  session_.ChangeView();
}

void TCircleOptions::ComboBox1Change() {
  ChartRecord* chart = session_.Chart();
  if (!chart || ComboBox1->currentIndex() < 0) return;
  chart->GlyphSizes[1] = ComboBox1->currentIndex();
  session_.ChangeView();
}

// Only hides the window; nothing is reverted, because every change was already stored as it was
// made.
void TCircleOptions::BitBtn1Click() { close(); }

// ---- TbmpPixels ---------------------------------------------------------------

TbmpPixels::TbmpPixels(QWidget* parent, const ProgramText& text, CommandStates& commands)
    : QDialog(parent), text_(text) {
  setObjectName("bmpPixels");
  setWindowTitle(text_.Text(kEntryPictureCaption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  auto sizeEdit = [this](const char* name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    // At most four digits, unfilled places shown as '_', so width and height run from 0 to 9999;
    // both start at 1000.
    edit->setInputMask("9999;_");
    edit->setText("1000");
    return edit;
  };
  MaskEdit1 = sizeEdit("MaskEdit1");
  MaskEdit2 = sizeEdit("MaskEdit2");
  Edit1 = new QLineEdit("bmp1", this);
  Edit1->setObjectName("Edit1");
  form->addRow(text_.Text(kEntryPictureLabels[0]), MaskEdit1);
  form->addRow(text_.Text(kEntryPictureLabels[1]), MaskEdit2);
  form->addRow(text_.Text(kEntryPictureLabels[2]), Edit1);
  layout->addLayout(form);
  RadioButton1 = new QRadioButton(text_.Text(kEntryPictureLabels[3]), this);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton2 = new QRadioButton(text_.Text(kEntryPictureLabels[4]), this);
  RadioButton2->setObjectName("RadioButton2");
  RadioButton3 = new QRadioButton(text_.Text(kEntryPictureLabels[5]), this);
  RadioButton3->setObjectName("RadioButton3");
  // The middle choice starts ticked, so an untouched dialog gives colour mode 1.
  RadioButton2->setChecked(true);
  for (QRadioButton* b : {RadioButton1, RadioButton2, RadioButton3}) layout->addWidget(b);
  auto* buttons = new QHBoxLayout;
  BitBtn1 = new QPushButton(text_.Text(kEntryEnterButton), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(text_.Text(kEntryCancelButton), this);
  BitBtn2->setObjectName("BitBtn2");
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  layout->addLayout(buttons);
  // wide enough for its caption
  setMinimumWidth(TitleFitWidth(*this));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }, this));
  // the file export asks through this dialog, so it can be offered now
  SetExportAsker([this](ExportRequest& request) { return AskExport(request); });
  // The command is enabled only after the asker is in place, so it is not offered before there is
  // a dialog to ask.
  commands.SetCommandEnabled("BMP1", true);
}

// The main window that offered the export goes first, with its menus.
TbmpPixels::~TbmpPixels() { SetExportAsker(nullptr); }

bool TbmpPixels::AskExport(ExportRequest& request) {
  // Any result but mrOk leaves the request untouched. The fields are read after the dialog has
  // closed and still hold what was typed.
  if (ExecModal(*this) != mrOk) return false;
  request.Width = PictureWidth();
  request.Height = PictureHeight();
  request.ColorMode = ColorMode();
  request.FileName = FileName();
  return true;
}

void TbmpPixels::BitBtn1Click() {
  // A width typed as 0000 or left blank reads 0 here, so the message shows and no result is set.
  if (PictureWidth() < 1 || PictureHeight() < 1) {
    ShowMessage(text_.Entry(kUiEntryPictureTooSmall), this);
    return;
  }
  CloseModal(*this, mrOk);
}

void TbmpPixels::BitBtn2Click() { CloseModal(*this, mrCancel); }

int TbmpPixels::PictureWidth() const { return FieldNumber(MaskEdit1); }
int TbmpPixels::PictureHeight() const { return FieldNumber(MaskEdit2); }
// Taken as typed, without trimming; only width and height go through FieldNumber.
std::string TbmpPixels::FileName() const { return Utf8ToCp1251(Edit1->text().toStdString()); }

int TbmpPixels::ColorMode() const {
  // tested in this order, the last ticked one winning
  int mode = 1;
  if (RadioButton1->isChecked()) mode = 2;
  if (RadioButton2->isChecked()) mode = 1;
  if (RadioButton3->isChecked()) mode = 0;
  // With none ticked, the result stays 1.
  return mode;
}
