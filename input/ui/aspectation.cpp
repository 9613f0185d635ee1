/*
 * Provides two modal dialogs that choose what the aspect calculation uses. TAspectation shows an
 * aspected box and a drawn box for each of 36 chart objects, except that the twelve house cusps
 * share one drawn box. PutAspectObjectFlags and GetAspectObjectFlags move 36-entry flag arrays
 * into and out of its boxes, and clicks on the higher planets' boxes ask a question and emit the
 * chosen sign-ruler set. TAspects shows nine aspect-kind boxes in a major and a minor group, each
 * group with a box that sets the whole group. Both dialogs clear Accepted when shown and set it
 * from OK or Cancel before closing.
 */
#include "input/ui/aspectation.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "mainwindow/uistrings.h"
#include "platform/qt/dialogs.h"
#include "platform/text/cp1251.h"

namespace {

constexpr int kEntryOk = 259;
constexpr int kEntryCancel = 260;
constexpr int kEntryHigherPlanetsQuestion = 514;
constexpr int kEntryAspectsCaption = 129;
constexpr int kEntryMajor = 130;
constexpr int kEntryMinor = 131;
constexpr int kEntryAll = 267;

// Objects 18..29 are the twelve cusps; they go to the houses panel instead of the objects panel.
constexpr int kFirstCusp = 18;
constexpr int kLastCusp = 29;
constexpr int kObjects = 36;

// Control-name suffixes by chart object; the cusps' drawn box is CheckBox2H.
constexpr const char* kObjectSuffix[kObjects] = {
    "Sun", "Moon", "Mer", "Ven", "Mar", "Jup", "Sat", "Uran", "Nep", "Plu", "Hir", "Pro",
    "Lil", "Sel",  "Uz1", "Uz2", "For", "Kre", "Asc", "II",   "III", "Ic",  "V",   "VI",
    "Dsc", "VIII", "IX",  "Mc",  "XI",  "XII", "Vx",  "AVx",  "PN",  "PS",  "PW",  "PZ"};

// The form's defaults, aspected and drawn, by chart object.
constexpr std::uint8_t kDefaultAspected[kObjects] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                     0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
// Indexed like kObjectSuffix. Every cusp entry from 18 to 29 is 1, which matters because all
// twelve cusps set the one shared box.
constexpr std::uint8_t kDefaultDrawn[kObjects] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0,
                                                  1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                                  1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};

// The objects whose boxes ask about the higher planets: Uranus to Proserpina.
constexpr int kFirstHigher = 7;
constexpr int kLastHigher = 11;
// Objects 0..6 stay on when the higher planets are declined.
constexpr int kLastSeptenary = 6;  // Saturn
// Lilith and Selena are turned off whichever answer is given.
constexpr int kLilith = 12;
constexpr int kSelena = 13;

// Kind control names in the order of the kinds 0..8; the first five major.
constexpr const char* kKindNames[9] = {"CheckBox1_0",   "CheckBox1_60",  "CheckBox1_90",
                                       "CheckBox1_120", "CheckBox1_180", "CheckBox2_30",
                                       "CheckBox2_150", "CheckBox2_45",  "CheckBox2_135"};
// Box labels for the kinds; a degree sign is appended when the boxes are made.
constexpr const char* kKindDegrees[9] = {"0", "60", "90", "120", "180", "30", "150", "45", "135"};
constexpr int kMajorKinds = 5;

QCheckBox* Box(QWidget* parent, const std::string& name, const QString& text = QString()) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QString::fromStdString(name));
  return box;
}

// Names come from the chart's ObjectNames at one index past the object. Without a chart, the
// labels are empty.
QString ObjectName(const ChartRecord* chart, int object) {
  if (!chart) return QString();
  return QString::fromStdString(Cp1251ToUtf8(chart->ObjectNames[object + 1]));
}

// Both dialogs share this row. OK is the default button, so Enter accepts.
void OkCancel(QDialog* dialog, QVBoxLayout* layout, const ProgramText& owner, QPushButton*& ok,
              QPushButton*& cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = new QPushButton(owner.Text(kEntryOk), dialog);
  ok->setObjectName("BitBtn1");
  ok->setDefault(true);
  cancel = new QPushButton(owner.Text(kEntryCancel), dialog);
  cancel->setObjectName("BitBtn2");
  row->addWidget(ok);
  row->addWidget(cancel);
  layout->addLayout(row);
}

}  // namespace

// ---- chart objects ------------------------------------------------------------

TAspectation::~TAspectation() = default;

TAspectation::TAspectation(QWidget* parent, const ProgramText& text,
                           const TChartSessionSignals& session, WindowRequests& requests)
    : QDialog(parent), text_(text), requests_(requests) {
  const ProgramText& owner = text;
  setObjectName("Aspectation");
  setModal(true);
  setWindowTitle(owner.Text(kUiEntryAspectationCaption));

  auto* layout = new QVBoxLayout(this);
  auto* panels = new QHBoxLayout;
  layout->addLayout(panels);

  // bodies, lots and points: a name and both boxes a row
  auto* objects = new QGroupBox(owner.Text(kUiEntryPlanetsPanel), this);
  objects->setObjectName("Panel1");
  auto* grid = new QGridLayout(objects);
  grid->addWidget(new QLabel(owner.Text(kUiEntryAspectedColumn), objects), 0, 1);
  grid->addWidget(new QLabel(owner.Text(kUiEntryDrawnColumn), objects), 0, 2);
  int row = 1;
  // The 24 non-cusp objects fill rows 1 to 24 of the objects panel in object order; row 0 holds
  // the column headings.
  for (int o = 0; o < kObjects; ++o) {
    if (o >= kFirstCusp && o <= kLastCusp) continue;
    grid->addWidget(new QLabel(ObjectName(session.Chart(), o), objects), row, 0);
    // Control names are CheckBox1 or CheckBox2 followed by the object's suffix, for example
    // CheckBox1Sun.
    Aspected[o] = Box(objects, std::string("CheckBox1") + kObjectSuffix[o]);
    Drawn[o] = Box(objects, std::string("CheckBox2") + kObjectSuffix[o]);
    grid->addWidget(Aspected[o], row, 1, Qt::AlignHCenter);
    grid->addWidget(Drawn[o], row, 2, Qt::AlignHCenter);
    ++row;
  }
  panels->addWidget(objects);

  // the cusps: an aspected box each, one drawn box for all twelve
  auto* houses = new QGroupBox(owner.Text(kUiEntryHousesPanel), this);
  houses->setObjectName("Panel2");
  auto* cusps = new QGridLayout(houses);
  cusps->addWidget(new QLabel(owner.Text(kUiEntryAspectedColumn), houses), 0, 1);
  for (int o = kFirstCusp; o <= kLastCusp; ++o) {
    cusps->addWidget(new QLabel(ObjectName(session.Chart(), o), houses), o - kFirstCusp + 1, 0);
    Aspected[o] = Box(houses, std::string("CheckBox1") + kObjectSuffix[o]);
    cusps->addWidget(Aspected[o], o - kFirstCusp + 1, 1, Qt::AlignHCenter);
  }
  CheckBox2H = Box(houses, "CheckBox2H", owner.Text(kUiEntryDrawnColumn));
  // The shared drawn box sits under the twelve cusp rows, in row 13 across both columns. The
  // stretch row after it keeps the rows at the top.
  cusps->addWidget(CheckBox2H, kLastCusp - kFirstCusp + 2, 0, 1, 2);
  cusps->setRowStretch(kLastCusp - kFirstCusp + 3, 1);
  // All twelve cusp entries of Drawn point at this one box, so every cusp's drawn flag reads the
  // same value.
  for (int o = kFirstCusp; o <= kLastCusp; ++o) Drawn[o] = CheckBox2H;
  panels->addWidget(houses, 0, Qt::AlignTop);

  OkCancel(this, layout, text, BitBtn1, BitBtn2);

  // the form's defaults, set before any handler is connected
  for (int o = 0; o < kObjects; ++o) {
    // The defaults are set before any connect, so no handler fires. The shared cusp box is set
    // twelve times and ends with the last cusp's value.
    Aspected[o]->setChecked(kDefaultAspected[o] != 0);
    Drawn[o]->setChecked(kDefaultDrawn[o] != 0);
  }

  // Both boxes of objects 7..11 ask the higher-planets question on click. The connect comes after
  // the defaults, so setting them does not trigger it.
  for (int o = kFirstHigher; o <= kLastHigher; ++o)
    for (QCheckBox* box : {Aspected[o], Drawn[o]})
      connect(box, &QCheckBox::clicked, this, [this] { CheckBox1UranClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, &TAspectation::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TAspectation::BitBtn2Click);
  // Enabled at the end of construction; CheckBox1UranClick clears it while it applies an answer.
  AskHigher = 1;
}

void TAspectation::showEvent(QShowEvent* event) {
  // Any close other than OK leaves Accepted at 0, including a later showing after an earlier OK.
  Accepted = 0;
  QDialog::showEvent(event);
}

// Cusps take their aspected flags one by one but their drawn state only from drawn[18];
// drawn[19..29] are ignored.
void TAspectation::PutAspectObjectFlags(const std::uint8_t (&aspected)[36],
                                        const std::uint8_t (&drawn)[36]) {
  for (int o = 0; o < kObjects; ++o) {
    Aspected[o]->setChecked(aspected[o] != 0);
    if (o < kFirstCusp || o > kLastCusp) Drawn[o]->setChecked(drawn[o] != 0);
  }
  CheckBox2H->setChecked(drawn[kFirstCusp] != 0);
}

// Each cusp's drawn flag is written from the shared box, so drawn[18..29] always come out equal.
void TAspectation::GetAspectObjectFlags(std::uint8_t (&aspected)[36],
                                        std::uint8_t (&drawn)[36]) const {
  for (int o = 0; o < kObjects; ++o) {
    aspected[o] = Aspected[o]->isChecked() ? 1 : 0;
    drawn[o] = Drawn[o]->isChecked() ? 1 : 0;
  }
}

// A box of Uranus to Proserpina clicked: ask whether the higher planets take
// part; the answer decides the planets shown and aspected and the sign
// rulers of the calculation parameters. The guard keeps the boxes set here
// from asking again.
void TAspectation::CheckBox1UranClick() {
  // Does nothing while the dialog is hidden or while an answer is still being applied.
  if (!AskHigher || !isVisible()) return;
  AskHigher = 0;
  bool higher = false;
  higher = requests_.Confirm(text_.Entry(kEntryHigherPlanetsQuestion));
  const int lastOn = higher ? kLastHigher : kLastSeptenary;
  // Objects 0..lastOn are checked and the rest up to 11 are cleared. A yes turns on Sun to
  // Proserpina, a no only Sun to Saturn, and the box just clicked is overwritten either way.
  for (int o = 0; o <= kLastHigher; ++o) {
    Aspected[o]->setChecked(o <= lastOn);
    Drawn[o]->setChecked(o <= lastOn);
  }
  for (int o : {kLilith, kSelena}) {
    Aspected[o]->setChecked(false);
    Drawn[o]->setChecked(false);
  }
  // Emits 1 when the higher planets take part and 0 for the seven planets.
  SelectPlanetSet(higher ? 1 : 0);
  AskHigher = 1;
}

void TAspectation::SelectPlanetSet(int item) { emit signRulerSetChosen(item); }

void TAspectation::BitBtn1Click() {
  // Set before closing, so a caller that reads it after the modal run sees the choice.
  Accepted = 1;
  CloseModal(*this, mrOk);
}

void TAspectation::BitBtn2Click() {
  Accepted = 0;
  CloseModal(*this, mrCancel);
}

// ---- aspect kinds ---------------------------------------------------------------

TAspects::~TAspects() = default;

TAspects::TAspects(QWidget* parent, const ProgramText& text) : QDialog(parent) {
  const ProgramText& owner = text;
  setObjectName("Aspects");
  setModal(true);
  setWindowTitle(owner.Text(kEntryAspectsCaption));
  auto* layout = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  layout->addLayout(groups);
  // Creates boxes for kinds first..last-1 in one group, checked only when major, with the group's
  // all box at the bottom. The major kinds 0..4 are 0, 60, 90, 120 and 180 degrees; the minor
  // kinds 5..8 are 30, 150, 45 and 135.
  auto group = [&](int entry, const char* name, int first, int last, QCheckBox*& all,
                   const char* allName) {
    auto* box = new QGroupBox(owner.Text(entry), this);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    for (int k = first; k < last; ++k) {
      // The label is the degree text followed by U+00B0, so kind 3 reads "120°".
      Kind[k] = Box(box, kKindNames[k], QString::fromUtf8(kKindDegrees[k]) + QChar(0x00B0));
      Kind[k]->setChecked(k < kMajorKinds);
      column->addWidget(Kind[k]);
    }
    column->addStretch();
    all = Box(box, allName, owner.Text(kEntryAll));
    column->addWidget(all);
    groups->addWidget(box);
  };
  group(kEntryMajor, "GroupBox1", 0, kMajorKinds, CheckBox1All, "CheckBox1All");
  group(kEntryMinor, "GroupBox2", kMajorKinds, 9, CheckBox2All, "CheckBox2All");
  OkCancel(this, layout, text, BitBtn1, BitBtn2);
  setMinimumWidth(TitleFitWidth(*this));

  connect(CheckBox1All, &QCheckBox::clicked, this, &TAspects::CheckBox1AllClick);
  connect(CheckBox2All, &QCheckBox::clicked, this, &TAspects::CheckBox2AllClick);
  connect(BitBtn1, &QPushButton::clicked, this, &TAspects::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TAspects::BitBtn2Click);
}

void TAspects::showEvent(QShowEvent* event) {
  Accepted = 0;
  QDialog::showEvent(event);
}

// inUse must hold at least nine flags, in the order of kKindNames.
void TAspects::PutAspectTypeFlags(const std::uint8_t* inUse) {
  for (int k = 0; k < 9; ++k) Kind[k]->setChecked(inUse[k] != 0);
}

void TAspects::GetAspectTypeFlags(std::uint8_t* inUse) const {
  for (int k = 0; k < 9; ++k) inUse[k] = Kind[k]->isChecked() ? 1 : 0;
}

// Sets the five major kinds to the all box's new state.
void TAspects::CheckBox1AllClick() {
  for (int k = 0; k < kMajorKinds; ++k) Kind[k]->setChecked(CheckBox1All->isChecked());
}

// Sets the four minor kinds 5..8 to the all box's new state.
void TAspects::CheckBox2AllClick() {
  for (int k = kMajorKinds; k < 9; ++k) Kind[k]->setChecked(CheckBox2All->isChecked());
}

void TAspects::BitBtn1Click() {
  Accepted = 1;
  CloseModal(*this, mrOk);
}

void TAspects::BitBtn2Click() {
  Accepted = 0;
  CloseModal(*this, mrCancel);
}
