/*
 * Builds the three question windows and moves the querent's and the quesited's houses through the
 * chart record. The topic lists are read from the program's Options files when a window is built,
 * shown in combo boxes as UTF-8, and written back by the Save methods in code page 1251. A topic's
 * house is looked up by its row in the list. A chosen house is written into the session's chart
 * and then announced by signals, so other windows read the record rather than the combos.
 * TCommentary loads help and house texts, and hands a house chosen with OK back through
 * quesitedHouseChosen.
 */
#include "judgement/ui/housewindows.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "chart/chartrecord.h"
#include "judgement/ui/judgementui.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

// Interface-string entries of the house windows.
constexpr int kEntryQuerentCaption = 472;   // caption of N56
constexpr int kEntryQuesitedCaption = 473;  // caption of N57
constexpr int kEntryWhoAsks = 533;
constexpr int kEntryHouse = 261;
constexpr int kEntryWhatAbout = 394;
constexpr int kEntryCommentaryCaption = 340;
constexpr int kEntryOk = 259;
constexpr int kEntryQuerentHelpHint = 474;
constexpr int kEntryQuesitedHelpHint = 475;
constexpr int kEntryNoHouseChosen = 512;

// Every text in the option files and the chart record is code page 1251; Qt widgets get it
// converted to UTF-8 here, and ComboItems converts it back before writing.
QString FromCp(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

// Every topic combo starts with the dash placeholder, which shows while its index is -1;
// AddHouseRowAndButtons lowers the minimum content length for the house combo.
QComboBox* NewCombo(QWidget* parent, const char* name) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name);
  combo->setPlaceholderText(QString::fromLatin1(kDashText));
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(36);
  return combo;
}

// Clearing first means a reload never doubles the items; row i of the combo is entry i of the
// list, which the house lookups by row rely on.
void FillCombo(QComboBox& combo, const LineList& items) {
  combo.clear();
  for (const std::string& item : items) combo.addItem(FromCp(item));
}

// Items come back in row order, converted to code page 1251, to be written as the topic file.
LineList ComboItems(const QComboBox& combo) {
  LineList items;
  for (int i = 0; i < combo.count(); ++i)
    items.push_back(Utf8ToCp1251(combo.itemText(i).toStdString()));
  return items;
}

// Nothing chosen: the dash text shows.
void ClearChoice(QComboBox& combo) { combo.setCurrentIndex(-1); }

// A topic list read at start: a file that cannot be read is reported once
// and its combo box stays empty.
TopicList ReadReported(const ProgramText& text, const std::string& topics,
                       const std::string& houses, QWidget* parent) {
  // A list that failed to read and a list whose interrupted save was completed each bring up their
  // own message, so one list can show two.
  TopicList list = ReadTopicList(text.ProgramFolder, topics, houses);
  if (!list.Ok) ShowErrorMessage(list.Message, parent);
  if (!list.Completed.empty())
    ShowMessage(
        InterruptedSetCompletedText(text.UiText, list.Completed, text.ProgramFolder + "/Options"),
        parent);
  return list;
}

// Writes a topic list with its house list as one set; a pair that did not
// read is not written over, and a failure is reported.
bool WriteListReported(const std::string& folder, const std::string& topics,
                       const std::string& houses, const TopicList& list, QWidget* parent) {
  // The read message is kept as the error: when the list did not read, WriteTopicList is never
  // called and that message is shown instead, so the files are not written over with an empty
  // list.
  std::string error = list.Message;
  if (list.Ok && WriteTopicList(folder, topics, houses, list, error)) return true;
  ShowErrorMessage(error, parent);
  return false;
}

// Writes a list whole; a file that cannot be written is reported.
bool WriteReported(const std::string& folder, const std::string& name, const LineList& lines,
                   QWidget* parent) {
  // When WriteLinesAtomic fails, the message it leaves in error is what the user sees.
  const std::string path = OptionsPath(folder, name);
  std::string error;
  if (WriteLinesAtomic(path, lines, &error)) return true;
  ShowErrorMessage(error, parent);
  return false;
}

// The house offset of a topic, or a message naming the file and line when
// its house list holds none.
bool TopicHouseReported(const ProgramText& text_, const TopicList& list, int index,
                        const char* houseFile, int& house, QWidget* parent) {
  // With no house for the row, the message names the house file and the row counted from 1, so row
  // index 4 reads ", 5".
  std::optional<int> value = TopicHouse(list, index);
  if (value) {
    house = *value;
    return true;
  }
  ShowMessage(
      text_.Entry(kEntryNoHouseForTopic) + " " + houseFile + ", " + std::to_string(index + 1),
      parent);
  return false;
}

// The lower part both house windows share: "Дом" with the twelve houses,
// then "Подробнее" and close at the right.
void AddHouseRowAndButtons(const ProgramText& text_, QWidget& window, QVBoxLayout& layout,
                           QLabel*& label2, QComboBox*& houses, QPushButton*& more,
                           QPushButton*& close) {
  // The house combo comes from the caller's NewCombo and is only placed here; its minimum length
  // drops to 12 characters, below the 36 a topic combo gets.
  auto* houseRow = new QHBoxLayout;
  label2 = new QLabel(text_.Text(kEntryHouse), &window);
  label2->setObjectName("Label2");
  houses->setMinimumContentsLength(12);
  houseRow->addWidget(label2);
  houseRow->addWidget(houses, 1);
  auto* buttons = new QHBoxLayout;
  more = JudgementButton(&window, "BitBtn2", text_, kEntryMoreButton);
  close = JudgementButton(&window, "BitBtn1", text_, kEntryCloseButton);
  buttons->addStretch();
  buttons->addWidget(more);
  buttons->addWidget(close);
  layout.addLayout(houseRow);
  layout.addLayout(buttons);
}

void StayOnTopTool(QWidget& window) {
  // Closing such a window does not make it count toward quitting the application, even when it is
  // the last one visible.
  MakeStayOnTopToolWindow(window);
  window.setAttribute(Qt::WA_QuitOnClose, false);
}

}  // namespace

// With a chart, the items are its house names, which in ObjectNames follow the bodies: house 1 is
// at kBodyCount + 1 and house 12 at kBodyCount + 12. Without a chart, the items are the numbers 1
// to 12. selected is used as given, with no reduction.
void FillHouseCombo(QComboBox& combo, const ChartRecord* chart, int selected) {
  combo.clear();
  for (int h = 0; h < kHouseCount; ++h)
    combo.addItem(chart ? FromCp(chart->ObjectNames[kBodyCount + h + 1]) : QString::number(h + 1));
  combo.setCurrentIndex(selected);
}

// ---- TCverent ------------------------------------------------------------

TCverent::TCverent(QWidget* parent, const ProgramText& text, TChartSessionSignals& session)
    : QWidget(parent), text_(text), session_(session) {
  setObjectName("Cverent");
  setWindowTitle(text_.Text(kEntryQuerentCaption));
  StayOnTopTool(*this);

  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(text_.Text(kEntryWhoAsks), this);
  Label1->setObjectName("Label1");
  ComboBox1 = NewCombo(this, "ComboBox1");
  ComboBox2 = NewCombo(this, "ComboBox2");
  ComboBox3 = NewCombo(this, "ComboBox3");
  ComboBox4 = NewCombo(this, "ComboBox4");
  layout->addWidget(Label1);
  layout->addWidget(ComboBox1);
  layout->addWidget(ComboBox2);
  layout->addWidget(ComboBox3);
  AddHouseRowAndButtons(text_, *this, *layout, Label2, ComboBox4, BitBtn2, BitBtn1);

  // Changes go through activated, which only a user's choice sends; the setCurrentIndex calls made
  // while loading and showing never reach these handlers and never move a house.
  connect(ComboBox1, &QComboBox::activated, this, Guarded([this] { ComboBox1Change(); }, this));
  connect(ComboBox2, &QComboBox::activated, this, Guarded([this] { ComboBox2Change(); }, this));
  connect(ComboBox3, &QComboBox::activated, this, Guarded([this] { ComboBox3Change(); }, this));
  connect(ComboBox4, &QComboBox::activated, this, Guarded([this] { ComboBox4Change(); }, this));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }, this));
  // the "who asks" choice, chosen or shown by code, is the session's: the
  // radicality reads it there
  connect(ComboBox1, &QComboBox::currentIndexChanged, this,
          [this] { SetWhoAsks(session_.Session, WhoAsks()); });

  // The lists are loaded after the connections, so the who-asks row selected while loading is
  // already written to the session.
  LoadQuerentLists();
  adjustSize();
}

TCverent::~TCverent() = default;

void TCverent::LoadQuerentLists() {
  // The offsets are cleared because a reload applies no category: ComboBox2 shows its first row,
  // but no house is taken from it until the user chooses one.
  CategoryHouse = 0;
  SubCategoryHouse = 0;
  // The who-asks list carries no houses; after a failed read, FillCombo still runs with whatever
  // lines were returned.
  const TextLines who = ReadOptionsText(text_.ProgramFolder, kWhoAsksTopics);
  if (!who.Ok) ShowErrorMessage(who.Message, this);
  FillCombo(*ComboBox1, who.Lines);
  QuerentHouses2 = ReadReported(text_, kQuerentCategoryTopics, kQuerentCategoryHouses, this);
  QuerentHouses3 = ReadReported(text_, kQuerentSubCategoryTopics, kQuerentSubCategoryHouses, this);
  FillCombo(*ComboBox2, QuerentHouses2.Topics);
  FillCombo(*ComboBox3, QuerentHouses3.Topics);
  // The first row of who-asks and of the categories is shown, or -1 when a list is empty; the
  // sub-category combo stays blank and disabled until a category is chosen.
  ComboBox1->setCurrentIndex(ComboBox1->count() ? 0 : -1);
  ComboBox2->setCurrentIndex(ComboBox2->count() ? 0 : -1);
  ClearChoice(*ComboBox3);
  ComboBox3->setEnabled(false);
  const ChartRecord* chart = session_.Chart();
  // The house combo follows the chart's querent house, or index 0 when there is no chart.
  FillHouseCombo(*ComboBox4, chart, chart ? chart->QuerentHouse : 0);
}

bool TCverent::SaveQuerentLists() {
  // Only Topics are taken from the combos; the rest of each TopicList is written as it was read.
  QuerentHouses2.Topics = ComboItems(*ComboBox2);
  QuerentHouses3.Topics = ComboItems(*ComboBox3);
  // The && chain stops at the first write that fails, so the later files stay as they were and at
  // most one failure message appears.
  return WriteReported(text_.ProgramFolder, kWhoAsksTopics, ComboItems(*ComboBox1), this) &&
         WriteListReported(text_.ProgramFolder, kQuerentCategoryTopics, kQuerentCategoryHouses,
                           QuerentHouses2, this) &&
         WriteListReported(text_.ProgramFolder, kQuerentSubCategoryTopics,
                           kQuerentSubCategoryHouses, QuerentHouses3, this);
}

bool TCverent::AsksForHimself() const { return ComboBox1->currentIndex() == 0; }

int TCverent::WhoAsks() const { return ComboBox1->currentIndex(); }

void TCverent::ShowQuerentHouse(int whoAsks) {
  // An index outside the combo, for example whoAsks 5 with three rows, shows no choice; through
  // the currentIndexChanged connection that -1 also reaches the session.
  ComboBox1->setCurrentIndex(whoAsks >= 0 && whoAsks < ComboBox1->count() ? whoAsks : -1);
  ClearChoice(*ComboBox2);
  ClearChoice(*ComboBox3);
  ComboBox3->setEnabled(false);
  // Both offsets are cleared so that a later sub-category choice does not derive from a category
  // that is no longer shown.
  CategoryHouse = SubCategoryHouse = 0;
  if (const ChartRecord* chart = session_.Chart())
    ComboBox4->setCurrentIndex(ReduceHouse(chart->QuerentHouse));
}

// Only the who-asks choice changed here and no house moves, but the radicality depends on this
// choice.
void TCverent::ComboBox1Change() { emit radicalityStale(); }

void TCverent::ComboBox2Change() {
  // A category chosen: its offset becomes CategoryHouse and the sub-category offset resets to 0,
  // so the querent's house is the category's alone until a sub-category is picked.
  const int index = ComboBox2->currentIndex();
  if (index < 0) return;
  int house = 0;
  if (!TopicHouseReported(text_, QuerentHouses2, index, kQuerentCategoryHouses, house, this))
    return;
  CategoryHouse = house;
  ComboBox3->setEnabled(true);
  ComboBox3->setCurrentIndex(ComboBox3->count() ? 0 : -1);
  SubCategoryHouse = 0;
  ApplyQuerentHouse(ReduceHouse(CategoryHouse));
}

void TCverent::ComboBox3Change() {
  // The sub-category's offset is combined with CategoryHouse through DerivedHouse; when no
  // category has been chosen since loading, CategoryHouse is still 0.
  const int index = ComboBox3->currentIndex();
  if (index < 0) return;
  int house = 0;
  if (!TopicHouseReported(text_, QuerentHouses3, index, kQuerentSubCategoryHouses, house, this))
    return;
  SubCategoryHouse = house;
  ApplyQuerentHouse(DerivedHouse(CategoryHouse, SubCategoryHouse));
}

void TCverent::ComboBox4Change() {
  // Choosing the house directly drops both topic choices, and the row index 0..11 is applied as
  // the house itself, with no reduction.
  const int index = ComboBox4->currentIndex();
  if (index < 0) return;
  ClearChoice(*ComboBox3);
  ComboBox3->setEnabled(false);
  ClearChoice(*ComboBox2);
  ApplyQuerentHouse(index);
}

void TCverent::ApplyQuerentHouse(int house) {
  // The record is written before any signal, so every receiver reads the new house from the chart;
  // without a chart only the combo changes and nothing is recomputed.
  ComboBox4->setCurrentIndex(house);
  ChartRecord* chart = session_.Chart();
  if (chart) chart->QuerentHouse = house;
  // The quesited's house is counted from the querent's and keeps its number;
  // its window shows it, with no topic chosen.
  emit quesitedHouseMoved();
  if (chart) session_.Recompute();
  emit significatorsStale();
  emit radicalityStale();
}

void TCverent::BitBtn1Click() { close(); }

// false asks for the querent's help text; TCvesit passes true.
void TCverent::BitBtn2Click() { emit helpRequested(false); }

void TCverent::FormActivate() { emit radicalityDetailsHidden(); }

// ActivationChange arrives both when the window gains activation and when it loses it;
// isActiveWindow keeps only the gain.
void TCverent::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// ---- TCvesit -------------------------------------------------------------

TCvesit::TCvesit(QWidget* parent, const ProgramText& text, TChartSessionSignals& session)
    : QWidget(parent), text_(text), session_(session) {
  setObjectName("Cvesit");
  setWindowTitle(text_.Text(kEntryQuesitedCaption));
  StayOnTopTool(*this);

  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(text_.Text(kEntryWhatAbout), this);
  Label1->setObjectName("Label1");
  ComboBox1 = NewCombo(this, "ComboBox1");
  ComboBox1->setMaxVisibleItems(24);
  ComboBox3 = NewCombo(this, "ComboBox3");
  layout->addWidget(Label1);
  layout->addWidget(ComboBox1);
  // Here ComboBox3 is the house combo; this window has no ComboBox2.
  AddHouseRowAndButtons(text_, *this, *layout, Label2, ComboBox3, BitBtn2, BitBtn1);

  connect(ComboBox1, &QComboBox::activated, this, Guarded([this] { ComboBox1Change(); }, this));
  connect(ComboBox3, &QComboBox::activated, this, Guarded([this] { ComboBox3Change(); }, this));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }, this));

  LoadQuesitedLists();
  adjustSize();
}

TCvesit::~TCvesit() = default;

void TCvesit::LoadQuesitedLists() {
  // The topics are shown with none chosen, so ComboBox1 shows the dash text until the user picks
  // one.
  QuesitedHouses = ReadReported(text_, kQuesitedTopics, kQuesitedHouses, this);
  FillCombo(*ComboBox1, QuesitedHouses.Topics);
  ClearChoice(*ComboBox1);
  const ChartRecord* chart = session_.Chart();
  FillHouseCombo(*ComboBox3, chart, chart ? chart->QuesitedHouse : 0);
}

bool TCvesit::SaveQuesitedLists() {
  QuesitedHouses.Topics = ComboItems(*ComboBox1);
  return WriteListReported(text_.ProgramFolder, kQuesitedTopics, kQuesitedHouses, QuesitedHouses,
                           this);
}

void TCvesit::ShowQuesitedHouse() {
  // Only the topic is cleared; the house combo follows the record, and nothing is emitted.
  ClearChoice(*ComboBox1);
  if (const ChartRecord* chart = session_.Chart())
    ComboBox3->setCurrentIndex(ReduceHouse(chart->QuesitedHouse));
}

void TCvesit::SetQuesitedHouse(int house) {
  // The house is reduced before it reaches the record, so the record and the combo hold the same
  // value. The signals then close the radicality, reset the significators and ask for their
  // dialog.
  house = ReduceHouse(house);
  if (ChartRecord* chart = session_.Chart()) chart->QuesitedHouse = house;
  ComboBox3->setCurrentIndex(house);
  emit radicalityStale();
  emit significatorsStale();
  emit significatorsWanted();
}

void TCvesit::ComboBox1Change() {
  const int index = ComboBox1->currentIndex();
  if (index < 0) return;
  int house = 0;
  if (!TopicHouseReported(text_, QuesitedHouses, index, kQuesitedHouses, house, this)) return;
  // a house outside 0..11 in the list is taken by its remainder, as the
  // querent's side takes its offsets
  SetQuesitedHouse(house);
}

void TCvesit::ComboBox3Change() {
  // A house chosen directly clears the topic, so the combo never shows a topic whose house
  // differs.
  const int index = ComboBox3->currentIndex();
  if (index < 0) return;
  ClearChoice(*ComboBox1);
  SetQuesitedHouse(index);
}

void TCvesit::BitBtn1Click() { close(); }

void TCvesit::BitBtn2Click() { emit helpRequested(true); }

void TCvesit::FormActivate() { emit radicalityDetailsHidden(); }

void TCvesit::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

// ---- TCommentary ---------------------------------------------------------

TCommentary::TCommentary(QWidget* parent, const ProgramText& text, TChartSessionSignals& session,
                         ActiveWindow& active)
    : QWidget(parent), text_(text), session_(session), active_(active) {
  setObjectName("Commentary");
  setWindowTitle(text_.Text(kEntryCommentaryCaption));
  StayOnTopTool(*this);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(RichEdit1, 1);
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* panel = new QHBoxLayout(Panel1);
  BitBtn1 = JudgementButton(Panel1, "BitBtn1", text_, kEntryCloseButton);
  ComboBox1 = NewCombo(Panel1, "ComboBox1");
  ComboBox1->setMinimumContentsLength(14);
  // This window's combo shows its own placeholder in place of the dash text that NewCombo set.
  ComboBox1->setPlaceholderText(text_.Text(kEntryNoHouseChosen));
  // Row index 0 is house 1, so the index BitBtn2Click emits is the 0-based house.
  for (int n = 1; n <= kHouseCount; ++n)
    ComboBox1->addItem(QString::number(n) + QLatin1Char(' ') + text_.Text(kEntryHouse));
  ClearChoice(*ComboBox1);
  BitBtn2 = JudgementButton(Panel1, "BitBtn2", text_, kEntryOk);
  panel->addWidget(BitBtn1);
  panel->addStretch();
  panel->addWidget(ComboBox1);
  panel->addWidget(BitBtn2);
  layout->addWidget(Panel1);
  resize(560, 460);

  connect(ComboBox1, &QComboBox::activated, this, Guarded([this] { ComboBox1Change(); }, this));
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
  connect(BitBtn2, &QPushButton::clicked, this, Guarded([this] { BitBtn2Click(); }, this));
}

TCommentary::~TCommentary() = default;

bool TCommentary::LoadText(const std::string& name) {
  // On failure the pane keeps its previous text, because SetPaneLines is not reached.
  const TextLines text = ReadOptionsText(text_.ProgramFolder, name);
  if (!text.Ok) {
    ShowErrorMessage(text.Message, this);
    return false;
  }
  SetPaneLines(*RichEdit1, text.Lines);
  return true;
}

void TCommentary::ShowHelp(bool quesitedMode) {
  // The result is not checked, so the window still opens when the text could not be read.
  LoadText(quesitedMode ? kQuesitedHelpText : kQuerentHelpText);
  if (quesitedMode) {
    ComboBox1->setEnabled(true);
    Panel1->setToolTip(text_.Text(kEntryQuesitedHelpHint));
    // In quesited mode the house choice starts empty each time, so OK does nothing until a house
    // is picked.
    ClearChoice(*ComboBox1);
    BitBtn2->setVisible(true);
  } else {
    Panel1->setToolTip(text_.Text(kEntryQuerentHelpHint));
    ComboBox1->setEnabled(false);
    BitBtn2->setVisible(false);
  }
  ApplyTableFont(*RichEdit1, session_);
  // The window is centred only when hidden, so an open window keeps the place the user moved it
  // to.
  if (!isVisible()) CentreOnScreen(*this);
  show();
  raise();
}

void TCommentary::ComboBox1Change() {
  const int index = ComboBox1->currentIndex();
  if (index < 0) return;
  // Choosing a house here only replaces the text with that house's description; the quesited house
  // changes only through OK.
  LoadText(HouseDescriptionName(index));
}

void TCommentary::BitBtn1Click() { close(); }

void TCommentary::BitBtn2Click() {
  // With no house chosen OK does nothing; otherwise the window closes first and then passes the
  // 0-based house to the receiver.
  const int index = ComboBox1->currentIndex();
  if (index < 0) return;
  close();
  emit quesitedHouseChosen(index);
}

// Activation records this window, by its code, as the one the export and the printing take.
void TCommentary::FormActivate() { active_.RecordActivated(kCodeCommentary); }

void TCommentary::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TCommentary::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Being shown is recorded separately from activation, which may come later or not at all.
  active_.RecordShown(kCodeCommentary);
}
