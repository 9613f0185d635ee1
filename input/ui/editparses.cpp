/*
 * Builds the modal Arabic-parts editor and keeps its controls in step with the chart record's part
 * table. ComboBox6 lists the parts by name in table order. Choosing one fills the name, the three
 * operand lists, the two sign-mode lists and the hidden sex choice through ShowPart. Add, Change
 * and Remove build a PartRecord from the controls and hand it to InsertPart, ReplacePart or
 * RemovePart; ComboBox6 is updated only when they report Done, so list index and table index stay
 * aligned. Every showing rebuilds the list from the chart.
 */
#include "input/ui/editparses.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "input/editparses.h"
#include "input/ui/inputmessages.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "mainwindow/uistrings.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"
#include "platform/text/numbers.h"

namespace {

// Entries of the program text for captions, labels and tooltips.
constexpr int kEntryOk = 259;
constexpr int kEntryLabel1 = 303;
constexpr int kEntryLabel2 = 304;
constexpr int kEntrySexAny = 305;
constexpr int kEntrySexMen = 306;
constexpr int kEntrySexWomen = 307;
constexpr int kEntryAdd = 308;
constexpr int kEntryChange = 309;
constexpr int kEntryRemove = 310;
// Each hint joins three entries with newlines, and both hints open with the same entry.
constexpr int kEntryAddHint[3] = {311, 312, 313};
constexpr int kEntryRemoveHint[3] = {311, 314, 315};
constexpr int kEntryRuler = 316;

// Sign-mode choices in index order. The index, not the text, is what SignModeB and SignModeC hold.
constexpr const char* kSignModes[kPartSignModeCount] = {"+", "-", "+/-", "-/+"};

QString FromCp(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

QComboBox* List(QWidget* parent, const char* name, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->addItems(items);
  return box;
}

}  // namespace

TEditParses::~TEditParses() = default;

TEditParses::TEditParses(QWidget* parent, const ProgramText& programText,
                         const CommandStates& commands, TChartSessionSignals& session)
    : QDialog(parent), text_(programText), session_(session) {
  setObjectName("EditParses");
  setModal(true);
  if (QAction* n140 = commands.Item("N140")) setWindowTitle(n140->text());
  auto text = [&programText](int entry) { return programText.Text(entry); };
  auto hint = [&programText](const int(&entries)[3]) {
    return programText.Text(entries[0]) + QLatin1Char('\n') + programText.Text(entries[1]) +
           QLatin1Char('\n') + programText.Text(entries[2]);
  };

  // The three operand lists share one item list, and a part's A, B and C are indices into it.
  // Without a chart the lists stay empty.
  QStringList points;
  if (const ChartRecord* chart = session_.Chart())
    for (const std::string& name :
         PartOperandNames(chart->ObjectNames, programText.UiText.Entry(kEntryRuler)))
      points << FromCp(name);
  QStringList modes;
  for (const char* mode : kSignModes) modes << QString::fromLatin1(mode);
  ComboBox1 = List(this, "ComboBox1", points);
  ComboBox2 = List(this, "ComboBox2", points);
  ComboBox3 = List(this, "ComboBox3", points);
  ComboBox4 = List(this, "ComboBox4", modes);
  ComboBox5 = List(this, "ComboBox5", modes);
  // Starts empty; FormShow fills it on each showing.
  ComboBox6 = List(this, "ComboBox6", {});
  ComboBox6->setMinimumWidth(220);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName("Edit1");
  Label1 = new QLabel(text(kEntryLabel1), this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel(text(kEntryLabel2), this);
  Label2->setObjectName("Label2");

  Panel1 = new QGroupBox(this);
  Panel1->setObjectName("Panel1");
  auto* sexes = new QVBoxLayout(Panel1);
  RadioButton1 = new QRadioButton(text(kEntrySexAny), Panel1);
  RadioButton1->setObjectName("RadioButton1");
  RadioButton2 = new QRadioButton(text(kEntrySexMen), Panel1);
  RadioButton2->setObjectName("RadioButton2");
  RadioButton3 = new QRadioButton(text(kEntrySexWomen), Panel1);
  RadioButton3->setObjectName("RadioButton3");
  for (QRadioButton* r : {RadioButton1, RadioButton2, RadioButton3}) sexes->addWidget(r);
  // Sex 0 is the starting choice. The panel is hidden, so the user never changes it; only ShowPart
  // does.
  RadioButton1->setChecked(true);
  Panel1->hide();

  Button1 = new QPushButton(text(kEntryAdd), this);
  Button1->setObjectName("Button1");
  Button1->setToolTip(hint(kEntryAddHint));
  Button3 = new QPushButton(text(kEntryChange), this);
  Button3->setObjectName("Button3");
  Button2 = new QPushButton(text(kEntryRemove), this);
  Button2->setObjectName("Button2");
  Button2->setToolTip(hint(kEntryRemoveHint));
  BitBtn1 = new QPushButton(text(kEntryOk), this);
  BitBtn1->setObjectName("BitBtn1");
  // No button may become the default, so Enter in Edit1 triggers none of them.
  for (QPushButton* b : {Button1, Button2, Button3, BitBtn1}) b->setAutoDefault(false);

  // the list of parts, the name, then the formula A ± B ± C on one line
  auto* layout = new QVBoxLayout(this);
  auto* parts = new QHBoxLayout;
  parts->addWidget(ComboBox6, 1);
  parts->addWidget(Button2);
  layout->addLayout(parts);
  layout->addWidget(Label1);
  layout->addWidget(Edit1);
  layout->addWidget(Label2);
  auto* formula = new QHBoxLayout;
  formula->addWidget(ComboBox1, 1);
  formula->addWidget(ComboBox4);
  formula->addWidget(ComboBox2, 1);
  formula->addWidget(ComboBox5);
  formula->addWidget(ComboBox3, 1);
  layout->addLayout(formula);
  layout->addWidget(Panel1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addWidget(Button3);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  layout->addLayout(buttons);

  // activated fires only on the user's choice, not on setCurrentIndex from code. FormShow,
  // InsertParse and Button2Click therefore call ShowPart and EnablePartButtons themselves.
  connect(ComboBox6, &QComboBox::activated, this, [this](int index) { ComboBox6Change(index); });
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }, this));
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }, this));
  connect(Button3, &QPushButton::clicked, this, Guarded([this] { Button3Click(); }, this));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
}

// Every showing rebuilds the list from the chart record.
void TEditParses::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// The list of parts, the first selected and shown; with none, empty controls.
void TEditParses::FormShow() {
  const ChartRecord* chart = session_.Chart();
  ComboBox6->clear();
  if (chart)
    for (int i = 0; i < chart->PartCount; ++i)
      ComboBox6->addItem(FromCp(chart->ArabicParts[i].Name));
  // Index -1 selects nothing in an empty table; ShowPart then clears the controls and
  // EnablePartButtons disables Change and Remove.
  ComboBox6->setCurrentIndex(ComboBox6->count() > 0 ? 0 : -1);
  ShowPart(ComboBox6->currentIndex());
  EnablePartButtons();
}

// The controls show part k; with no such part they are cleared.
void TEditParses::ShowPart(int k) {
  const ChartRecord* chart = session_.Chart();
  PartRecord part;
  // With no chart, or k outside 0..PartCount-1, a default-constructed PartRecord is shown.
  if (chart && k >= 0 && k < chart->PartCount) part = chart->ArabicParts[k];
  Edit1->setText(FromCp(part.Name));
  ComboBox1->setCurrentIndex(part.A);
  ComboBox2->setCurrentIndex(part.B);
  ComboBox3->setCurrentIndex(part.C);
  ComboBox4->setCurrentIndex(part.SignModeB);
  ComboBox5->setCurrentIndex(part.SignModeC);
  (part.Sex == 1 ? RadioButton2 : part.Sex == 2 ? RadioButton3 : RadioButton1)->setChecked(true);
}

void TEditParses::EnablePartButtons() {
  const ChartRecord* chart = session_.Chart();
  const int k = ComboBox6->currentIndex();
  // Change and Remove are usable only while a real part is selected.
  const bool selected = chart && k >= 0 && k < chart->PartCount;
  Button2->setEnabled(selected);
  Button3->setEnabled(selected);
}

bool TEditParses::PartFromControls(PartRecord& part) {
  // Unwritable characters are refused first; a name that is empty or only blanks comes next.
  if (RefuseUnwritableText(Edit1->text(), kEntryLabel1, text_.UiText, this)) return false;
  // a part is chosen and told apart by its name alone
  if (Edit1->text().trimmed().isEmpty()) {
    ShowMessage(text_.UiText.Entry(kUiEntryEmptyName), this);
    return false;
  }
  // The reverse of ShowPart's mapping: men 1, women 2, otherwise 0.
  const int sex = RadioButton2->isChecked() ? 1 : RadioButton3->isChecked() ? 2 : 0;
  // The name is stored as typed, untrimmed, converted to code page 1251.
  part = PartFromChoices(Utf8ToCp1251(Edit1->text().toStdString()), ComboBox1->currentIndex(),
                         ComboBox2->currentIndex(), ComboBox3->currentIndex(),
                         ComboBox4->currentIndex(), ComboBox5->currentIndex(), sex);
  return true;
}

void TEditParses::ComboBox6Change(int index) {
  ShowPart(index);
  EnablePartButtons();
}

bool TEditParses::InsertParse(int n) {
  ChartRecord* chart = session_.Chart();
  if (!chart) return false;
  // A full table is refused before the controls are read, and the message is filled with
  // kMaxArabicParts.
  if (chart->PartCount >= kMaxArabicParts) {
    ShowMessage(FillEntry(text_.UiText.Entry(kUiEntryPartsFull), {FormatInt(kMaxArabicParts)}),
                this);
    return false;
  }
  PartRecord part;
  // The list gets the item only after InsertPart reports Done, so ComboBox6 index n and table
  // index n name the same part.
  if (!PartFromControls(part) || InsertPart(*chart, n, part) != PartEdit::Done) return false;
  ComboBox6->insertItem(n, FromCp(part.Name));
  ComboBox6->setCurrentIndex(n);
  EnablePartButtons();
  return true;
}

// A new part after the selected one (first when none is selected).
void TEditParses::Button1Click() { InsertParse(ComboBox6->currentIndex() + 1); }

// The selected part takes the controls' name, formula and sex.
void TEditParses::Button3Click() {
  ChartRecord* chart = session_.Chart();
  const int k = ComboBox6->currentIndex();
  PartRecord part;
  // Change needs a chart, a selected part and readable controls. A refusal from ReplacePart leaves
  // the list as it was.
  if (!chart || k < 0 || k >= chart->PartCount || !PartFromControls(part)) return;
  if (ReplacePart(*chart, k, part) != PartEdit::Done) return;
  ComboBox6->setItemText(k, FromCp(part.Name));
  // Setting the index from code emits no activated signal, so the controls keep what was just
  // saved.
  ComboBox6->setCurrentIndex(k);
}

// Removes the selected part; its successor, or the new last part, is shown.
void TEditParses::Button2Click() {
  ChartRecord* chart = session_.Chart();
  const int k = ComboBox6->currentIndex();
  // k is -1 when nothing is selected. Whether that is refused rests on RemovePart, and only a Done
  // result touches the list.
  if (!chart || RemovePart(*chart, k) != PartEdit::Done) return;
  ComboBox6->removeItem(k);
  // The index comes from the removed position and the new count, so the list, the controls and the
  // buttons all follow the part now shown.
  const int shown = PartShownAfterRemoval(k, chart->PartCount);
  ComboBox6->setCurrentIndex(shown);
  ShowPart(shown);
  EnablePartButtons();
}

// OK only closes with mrOk, because each add, change and removal was already written into the
// chart record.
void TEditParses::BitBtn1Click() { CloseModal(*this, mrOk); }
