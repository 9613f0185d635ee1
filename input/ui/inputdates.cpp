/*
 * Builds and runs a modal dialog for entering a chart's name, date, local time, coordinates, zone
 * difference, place and comment. Execute fills the controls from the session's current chart
 * through FillFromChart and SetFields and shows the dialog. BitBtn1Click parses the input into the
 * Entered members, and Execute then writes them into the chart through ApplyToChart. The town
 * search starts from Button1Click or from Enter in the place field. SearchPlace keeps the matches
 * in LastSearch, a row picked through the window requests goes to ApplyTown, and ApplyTown fills
 * place, coordinates and zone for the typed moment. It may also show the abbreviation combo and
 * the clock note Label9.
 */
#include "input/ui/inputdates.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "input/timezones.h"
#include "input/ui/inputmessages.h"
#include "input/ui/maskedfields.h"
#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "mainwindow/uistrings.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

// Help topic of the dialog.
constexpr int kHelpContext = 16;

// Language-file entries of the dialog.
constexpr int kEntryOk = 259;
constexpr int kEntryCancel = 260;
constexpr int kEntryName = 324;
// Entry kEntryLabels[i] captions Labels[i], and the grid below places each label by that same
// index.
constexpr int kEntryLabels[8] = {325, 326, 327, 328, 332, 333, 339, 340};  // Label1 .. Label8
constexpr int kEntryBeforeEra = 329;
constexpr int kEntryCommonEra = 330;
constexpr int kEntryNorth = 334;
constexpr int kEntrySouth = 335;
constexpr int kEntryWest = 336;
constexpr int kEntryEast = 337;
constexpr int kEntryPlace = 338;
constexpr int kEntryComment = 340;
constexpr int kEntrySearch = 341;
constexpr int kEntryTimeMask = 342;
constexpr int kEntryAddTownQuestion = 343;

// Masks of the date and coordinate fields, in the language file's notation.
constexpr const char* kDayMask = "99;2;_";
constexpr const char* kMonthMask = "99;1;_";
constexpr const char* kYearMask = "9999;1;_";
constexpr const char* kLatitudeMask = "99:99:99;1;_";
// Has one more degree digit than the latitude mask, since longitudes go up to 180 (the limit the
// refusal message quotes) while latitudes go up to 90.
constexpr const char* kLongitudeMask = "999:99:99;1;_";

// Chart records and the language file keep their text in code page 1251; it is converted through
// UTF-8 to a QString for display.
QString FromCp(const std::string& cp1251) { return QString::fromStdString(Cp1251ToUtf8(cp1251)); }

// The object name lets the button be found by its designer name. Grouping into exclusive pairs is
// done separately, by Pair.
QRadioButton* Radio(QWidget* parent, const char* name, const QString& text) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(name);
  return radio;
}

}  // namespace

// ---- the data-input dialog -------------------------------------------------------------

TInputDates::TInputDates(QWidget* parent, const ProgramText& programText, CommandStates& commands,
                         TChartSessionSignals& session, WindowRequests& requests)
    : QDialog(parent),
      text_(programText),
      commands_(commands),
      session_(session),
      requests_(requests) {
  setObjectName("InputDates");
  setModal(true);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setProperty("HelpContext", kHelpContext);
  // text() gives a language-file entry as a QString for captions and initial field texts.
  auto text = [&programText](int entry) { return programText.Text(entry); };
  // The title is the caption of the menu command N85 when that command exists; otherwise it stays
  // unset.
  if (QAction* n85 = commands.Item("N85")) setWindowTitle(n85->text());

  // The local time and the zone difference share one mask taken from the language file, so
  // MaskEdit4 and MaskEdit7 are read the same way by MaskedText.
  const std::string timeMask = programText.UiText.Entry(kEntryTimeMask);
  Edit1 = new QLineEdit(text(kEntryName), this);
  Edit1->setObjectName("Edit1");
  MaskEdit1 = MaskedField(this, "MaskEdit1", kDayMask, 40);
  MaskEdit2 = MaskedField(this, "MaskEdit2", kMonthMask, 40);
  MaskEdit3 = MaskedField(this, "MaskEdit3", kYearMask, 56);
  MaskEdit4 = MaskedField(this, "MaskEdit4", timeMask, 96);
  MaskEdit5 = MaskedField(this, "MaskEdit5", kLatitudeMask, 96);
  MaskEdit6 = MaskedField(this, "MaskEdit6", kLongitudeMask, 96);
  MaskEdit7 = MaskedField(this, "MaskEdit7", timeMask, 96);
  RadioButton7 = Radio(this, "RadioButton7", text(kEntryBeforeEra));
  RadioButton8 = Radio(this, "RadioButton8", text(kEntryCommonEra));
  RadioButton1 = Radio(this, "RadioButton1", text(kEntryNorth));
  RadioButton2 = Radio(this, "RadioButton2", text(kEntrySouth));
  RadioButton3 = Radio(this, "RadioButton3", text(kEntryEast));
  RadioButton4 = Radio(this, "RadioButton4", text(kEntryWest));
  // The zone pair uses the same East and West captions as the longitude pair; Fields reads the
  // zone pair as ZoneWest.
  RadioButton9 = Radio(this, "RadioButton9", text(kEntryEast));
  RadioButton10 = Radio(this, "RadioButton10", text(kEntryWest));
  Pair(this, RadioButton7, RadioButton8);
  Pair(this, RadioButton1, RadioButton2);
  Pair(this, RadioButton3, RadioButton4);
  Pair(this, RadioButton9, RadioButton10);
  // One button of every pair starts checked: common era, North, East and zone East. SetFields and
  // ApplyTown replace these later.
  RadioButton8->setChecked(true);
  RadioButton1->setChecked(true);
  RadioButton3->setChecked(true);
  RadioButton9->setChecked(true);
  Edit2 = new QLineEdit(text(kEntryPlace), this);
  Edit2->setObjectName("Edit2");
  // eventFilter catches Enter in the place field and runs the town search instead of OK.
  Edit2->installEventFilter(this);
  Button1 = new QPushButton(text(kEntrySearch), this);
  Button1->setObjectName("Button1");
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  // The combo's rows follow kZoneAbbreviations in order, so a row index is also an index into that
  // table, as ComboBox1Click and ApplyTown both use it.
  for (const ZoneAbbreviation& zone : kZoneAbbreviations)
    ComboBox1->addItem(QString::fromLatin1(zone.Name));
  // No row is chosen and the combo stays hidden until ApplyTown sets an abbreviation and shows it.
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->hide();
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  // Tab moves focus out of the comment instead of inserting a tab character; Enter in it is
  // swallowed by eventFilter.
  Memo1->setTabChangesFocus(true);
  Memo1->installEventFilter(this);
  Memo1->setFixedHeight(64);
  BitBtn1 = new QPushButton(text(kEntryOk), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn2 = new QPushButton(text(kEntryCancel), this);
  BitBtn2->setObjectName("BitBtn2");
  // As the default button, OK takes Enter from every field except the place field and the comment,
  // which eventFilter intercepts.
  BitBtn1->setDefault(true);
  const char* labelNames[8] = {"Label1", "Label2", "Label3", "Label4",
                               "Label5", "Label6", "Label7", "Label8"};
  for (int i = 0; i < 8; ++i) {
    Labels[i] = new QLabel(text(kEntryLabels[i]), this);
    Labels[i]->setObjectName(labelNames[i]);
  }

  // The clock-change note wraps to the dialog's width and asks no width of
  // its own, so it never widens the dialog; its height is set when it is
  // shown (FitClockNote).
  Label9 = new QLabel(this);
  Label9->setObjectName("Label9");
  Label9->setWordWrap(true);
  Label9->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Label9->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
  Label9->hide();

  // Rows from the top: name, date captions, date with era, local time, latitude, longitude, zone
  // difference, abbreviations, clock note, place with search, comment caption, comment, buttons.
  // There are five columns.
  auto* grid = new QGridLayout(this);
  grid->addWidget(Edit1, 0, 0, 1, 5);
  grid->addWidget(Labels[0], 1, 0);
  grid->addWidget(Labels[1], 1, 1);
  grid->addWidget(Labels[2], 1, 2);
  grid->addWidget(MaskEdit1, 2, 0);
  grid->addWidget(MaskEdit2, 2, 1);
  grid->addWidget(MaskEdit3, 2, 2);
  grid->addWidget(RadioButton7, 2, 3);
  grid->addWidget(RadioButton8, 2, 4);
  grid->addWidget(Labels[3], 3, 0, 1, 2);
  grid->addWidget(MaskEdit4, 3, 2, 1, 2);
  grid->addWidget(Labels[4], 4, 0, 1, 2);
  grid->addWidget(MaskEdit5, 4, 2);
  grid->addWidget(RadioButton1, 4, 3);
  grid->addWidget(RadioButton2, 4, 4);
  grid->addWidget(Labels[5], 5, 0, 1, 2);
  grid->addWidget(MaskEdit6, 5, 2);
  grid->addWidget(RadioButton3, 5, 3);
  grid->addWidget(RadioButton4, 5, 4);
  grid->addWidget(Labels[6], 6, 0, 1, 2);
  grid->addWidget(MaskEdit7, 6, 2);
  grid->addWidget(RadioButton9, 6, 3);
  grid->addWidget(RadioButton10, 6, 4);
  grid->addWidget(ComboBox1, 7, 2);
  grid->addWidget(Label9, 8, 0, 1, 5);  // the whole width under the zone
  grid->addWidget(Edit2, 9, 0, 1, 3);
  grid->addWidget(Button1, 9, 3, 1, 2);
  grid->addWidget(Labels[7], 10, 0, 1, 5);
  grid->addWidget(Memo1, 11, 0, 1, 5);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, 12, 0, 1, 5);

  // OK, search and abbreviation choice go through Guarded with the dialog as parent. Cancel closes
  // with mrCancel without parsing anything, so Execute applies nothing.
  connect(BitBtn1, &QPushButton::clicked, this, Guarded([this] { BitBtn1Click(); }, this));
  connect(BitBtn2, &QPushButton::clicked, this, [this] { CloseModal(*this, mrCancel); });
  connect(Button1, &QPushButton::clicked, this, Guarded([this] { Button1Click(); }, this));
  // activated is emitted only for a user's choice, not for setCurrentIndex, so ApplyTown setting
  // the row does not rewrite the zone field.
  connect(ComboBox1, &QComboBox::activated, this,
          Guarded([this] { ComboBox1Click(ComboBox1->currentIndex()); }, this));
  // the line under the zone speaks of the moment and zone it was given for
  for (QLineEdit* edit : {MaskEdit1, MaskEdit2, MaskEdit3, MaskEdit4, MaskEdit7})
    connect(edit, &QLineEdit::textEdited, Label9, &QLabel::hide);
}

TInputDates::~TInputDates() = default;

// The hour, minute and second marks of the language file's time notation, which ZoneFieldText
// writes into the zone field.
TimeMarks TInputDates::Marks() const { return TimeMarksOf(text_.UiText); }

// A reading of Once hides the note; Skipped and Repeated each pick their own language-file line.
// FitClockNote runs after the text is set and the label shown, because the height it sets depends
// on the new text.
void TInputDates::ShowClockReading(ClockReading reading) {
  if (reading == ClockReading::Once) {
    Label9->hide();
    return;
  }
  Label9->setText(
      text_.Text(reading == ClockReading::Skipped ? kUiEntryClockSkipped : kUiEntryClockRepeated));
  Label9->show();
  FitClockNote();
}

// A window's least height leaves out what wrapped text needs at a width, so
// the note asks for the height of all its lines at the narrowest the dialog
// can be: at every width the dialog takes, the note shows whole and the
// controls under it keep their places. A dialog on screen that is lower than
// that grows at once.
void TInputDates::FitClockNote() {
  QLayout* grid = layout();
  // The old minimum is cleared and the layout invalidated so that the minimum size below is worked
  // out afresh, not from the note's earlier text.
  Label9->setMinimumHeight(0);
  grid->invalidate();
  const QMargins margins = grid->contentsMargins();
  // The width the note gets at the dialog's narrowest is the layout's minimum width less its side
  // margins, since the note spans all five columns. For example, a minimum of 400 with margins of
  // 11 and 11 gives 378.
  const int narrowest = grid->minimumSize().width() - margins.left() - margins.right();
  // std::max keeps the width given to heightForWidth at 1 or more, even if the margins reach the
  // minimum width.
  Label9->setMinimumHeight(Label9->heightForWidth(std::max(1, narrowest)));
  // activate applies the new minimum at once, so a dialog on screen that is lower than it grows
  // now.
  grid->activate();
}

void TInputDates::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // centred on the screen
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    // frameGeometry includes the window frame, so the whole window is centred in the screen's
    // available area. This is done on every show, after the base class has shown the dialog.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

bool TInputDates::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed only on Memo1 and Edit2. For both, Return and Enter are consumed by
  // returning true, so the default OK button never receives them from these fields.
  if ((watched == Memo1 || watched == Edit2) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter in the place field searches the town, as the search button
      // does, instead of taking the dialog with the last town's place and
      // zone; the comment is one line, so Enter does not break it. Elsewhere
      // Enter is the dialog's OK.
      if (watched == Edit2) RunGuarded([this] { Button1Click(); }, this);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Gives the dialog's date, time, place and zone in the form ParseDataInput and ParseLocalDateTime
// take. Each pair gives one flag, true only when its second button (before era, South, West, zone
// West) is checked. Name, place name and comment are not part of it.
DataInputFields TInputDates::Fields() const {
  DataInputFields f;
  f.DayText = MaskedText(*MaskEdit1);
  f.MonthText = MaskedText(*MaskEdit2);
  f.YearText = MaskedText(*MaskEdit3);
  f.BeforeCommonEra = RadioButton7->isChecked();
  f.TimeText = MaskedText(*MaskEdit4);
  f.LatitudeText = MaskedText(*MaskEdit5);
  f.South = RadioButton2->isChecked();
  f.LongitudeText = MaskedText(*MaskEdit6);
  f.West = RadioButton4->isChecked();
  f.ZoneText = MaskedText(*MaskEdit7);
  f.ZoneWest = RadioButton10->isChecked();
  return f;
}

// The reverse of Fields. A false flag checks the first button of its pair, so loading a record
// also clears a South, West or before-era choice left from earlier.
void TInputDates::SetFields(const DataInputFields& f) {
  SetFieldText(*MaskEdit1, f.DayText);
  SetFieldText(*MaskEdit2, f.MonthText);
  SetFieldText(*MaskEdit3, f.YearText);
  (f.BeforeCommonEra ? RadioButton7 : RadioButton8)->setChecked(true);
  SetFieldText(*MaskEdit4, f.TimeText);
  SetFieldText(*MaskEdit5, f.LatitudeText);
  (f.South ? RadioButton2 : RadioButton1)->setChecked(true);
  SetFieldText(*MaskEdit6, f.LongitudeText);
  (f.West ? RadioButton4 : RadioButton3)->setChecked(true);
  SetFieldText(*MaskEdit7, f.ZoneText);
  (f.ZoneWest ? RadioButton10 : RadioButton9)->setChecked(true);
}

void TInputDates::FillFromChart(const ChartRecord& c) {
  // The local date, time and zone are worked out from the chart's stored UT Julian day, universal
  // time and zone, so the dialog shows the local moment, not the stored UT.
  SetFields(FieldsOfChartMoment(c.JulianDayUT, c.UniversalTime, c.TimeZone, c.GeoLatitude,
                                c.GeoLongitude, Marks()));
  SetFieldText(*Edit1, c.ChartName);
  SetFieldText(*Edit2, c.PlaceName);
  Memo1->setPlainText(FromCp(c.ChartComment));
  // The combo and the clock note belong to a town chosen earlier, so both are hidden when a chart
  // is loaded.
  ComboBox1->hide();
  Label9->hide();
}

// Does nothing when there is no current chart. Closing with Cancel or the close box leaves the
// chart as it was; only mrOk, set by BitBtn1Click, leads to ApplyToChart, and only after the
// dialog has closed.
void TInputDates::Execute() {
  const ChartRecord* chart = session_.Chart();
  if (!chart) return;
  FillFromChart(*chart);
  if (ExecModal(*this) == mrOk) ApplyToChart();
}

void TInputDates::BitBtn1Click() {
  // Nothing is taken unless every field reads and every text can be saved:
  // the dialog stays open for the user to mend it.
  QString comment = Memo1->toPlainText();
  // The comment is kept as one line: each line break becomes a space, so "a\nb" is stored as "a
  // b". This happens before the check below, which refuses control characters.
  comment.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // Name, place and comment are checked in that order for characters code page 1251 cannot hold;
  // the first refusal shows its own message and ends the click.
  if (RefuseUnwritableText(Edit1->text(), kEntryName, text_.UiText, this) ||
      RefuseUnwritableText(Edit2->text(), kEntryPlace, text_.UiText, this) ||
      RefuseUnwritableText(comment, kEntryComment, text_.UiText, this))
    return;
  DataInputResult result;
  InputRefusal refusal;
  // On failure, refusal names the field and the fault, and InputRefusalMessage words them from the
  // language file.
  if (!ParseDataInput(Fields(), result, refusal)) {
    ShowErrorMessage(InputRefusalMessage(refusal, text_.UiText), this);
    return;
  }
  // N18 is disabled only after the input has been accepted; a refused input leaves it as it was.
  commands_.SetCommandEnabled("N18", false);
  EnteredName = FieldText(*Edit1);
  EnteredPlace = FieldText(*Edit2);
  EnteredComment = Utf8ToCp1251(comment.toStdString());
  // The results are kept on the dialog and written into the chart only after the dialog has
  // closed, by Execute.
  Entered = result;
  CloseModal(*this, mrOk);
}

void TInputDates::ApplyToChart() {
  ChartRecord* chart = session_.Chart();
  if (!chart) return;
  ChartRecord& c = *chart;
  c.ChartComment = EnteredComment;
  // The Julian days and the universal time are written to both the current and the Undo fields, so
  // the two start out equal for the new chart.
  c.JulianDayUT = c.UndoJulianDayUT = Entered.JulianDayUT;
  c.JulianDay0h = c.UndoJulianDay0h = Entered.JulianDay0h;
  c.GeocentricLatitude = Entered.GeocentricLatitude;
  c.GeoLatitude = Entered.GeoLatitude;
  c.GeoLongitude = Entered.GeoLongitude;
  c.UniversalTime = c.UndoUniversalTime = Entered.UniversalTime;
  c.TimeZone = Entered.TimeZone;
  c.ChartName = EnteredName;
  c.PlaceName = EnteredPlace;
  // one announcement of the new chart, one recomputation: every window
  // showing the chart follows it
  session_.ReplaceChart();
}

void TInputDates::ComboBox1Click(int index) {
  // Rows outside the table are ignored, including -1 for no choice. The chosen abbreviation's
  // offset goes into the zone field with its East or West button.
  if (index < 0 || index >= kZoneAbbreviationCount) return;
  const ZoneField field = ZoneFieldFromAbbreviation(kZoneAbbreviations[index]);
  const TimeMarks marks = Marks();
  (field.West ? RadioButton10 : RadioButton9)->setChecked(true);
  SetFieldText(*MaskEdit7, ZoneFieldText(field, marks.Hour, marks.Minute, marks.Second));
}

// ---- the town search ----------------------------------------------------------------------

TownSearchStatus TInputDates::SearchPlace() {
  // Every new search hides the combo; it shows again only when ApplyTown sets an abbreviation.
  ComboBox1->hide();
  const std::string typed = FieldText(*Edit2);
  // LastSearch is replaced on every search, whatever the status, and ApplyTown later reads its
  // rows from it.
  LastSearch = SearchTowns(TownsFolder(text_.ProgramFolder), typed);
  // Only a file error is reported here. NotFound and Found are left to the caller.
  if (LastSearch.Status == TownSearchStatus::FileError) ShowErrorMessage(LastSearch.Message, this);
  return LastSearch.Status;
}

void TInputDates::Button1Click() {
  // a name with letters the towns files cannot hold is neither found nor added
  if (RefuseUnwritableText(Edit2->text(), kEntryPlace, text_.UiText, this)) return;
  const TownSearchStatus status = SearchPlace();
  // NotFound offers to add the typed name as a new town. Any status other than Found and NotFound
  // ends the click here.
  if (status == TownSearchStatus::NotFound) {
    OfferNewTown(FieldText(*Edit2));
    return;
  }
  if (status != TownSearchStatus::Found) return;
  // The user picks a row from the matches through the window requests; a row below zero is taken
  // as no choice and changes nothing.
  const int row = requests_.ChooseTown(LastSearch.Rows);
  if (row >= 0) ApplyTown(row);
}

bool TInputDates::ApplyTown(int row) {
  // The grid row is turned into a file, a line and the place fields; a failure is shown and
  // nothing is filled in.
  const ChosenTown chosen = ChooseTown(LastSearch, row);
  if (!chosen.Ok) {
    ShowErrorMessage(chosen.Message, this);
    return false;
  }
  // The zone is that of the moment typed in the dialog; it is worked out
  // before anything is filled in, so a fault leaves the dialog as it was.
  LocalDateTime when;
  InputRefusal refusal;
  if (!ParseLocalDateTime(Fields(), when, refusal)) {
    ShowErrorMessage(InputRefusalMessage(refusal, text_.UiText), this);
    return false;
  }
  // The typed date and local hours are combined into the moment at which the town's zone history
  // is looked up.
  const double moment = LocalMoment(when.Day, when.Month, when.Year, when.LocalHours);
  const std::string folder = TownsFolder(text_.ProgramFolder);
  // The town's file decides which zone reader is used; both take the towns folder, the town's line
  // and the moment.
  const TownZone zone = chosen.File == TownFile::Russian
                            ? ZoneOfRegionTownLine(folder, chosen.Line, moment)
                            : ZoneOfForeignTownLine(folder, chosen.Line, moment);
  if (!zone.Ok) {
    ShowErrorMessage(zone.Message, this);
    return false;
  }
  const TownPlaceFields& place = chosen.Fields;
  SetFieldText(*Edit2, place.PlaceName);
  (place.South ? RadioButton2 : RadioButton1)->setChecked(true);
  (place.West ? RadioButton4 : RadioButton3)->setChecked(true);
  SetFieldText(*MaskEdit5, place.LatitudeText);
  SetFieldText(*MaskEdit6, place.LongitudeText);
  const TimeMarks marks = Marks();
  SetFieldText(*MaskEdit7, ZoneFieldText(zone.Field, marks.Hour, marks.Minute, marks.Second));
  (zone.Field.West ? RadioButton10 : RadioButton9)->setChecked(true);
  // The combo is set and shown only when the zone result asks for abbreviations; otherwise it
  // stays hidden from SearchPlace.
  if (zone.ShowAbbreviations) {
    ComboBox1->setCurrentIndex(zone.Abbreviation);
    ComboBox1->show();
  }
  // The clock note is set last, after the zone field, so it speaks of the zone just written; the
  // first user edit of the date, time or zone hides it again.
  ShowClockReading(zone.Reading);
  return true;
}

void TInputDates::OfferNewTown(const std::string& name) {
  // Nothing is added unless the question is confirmed; AddTown gets the name as read from the
  // place field.
  if (!requests_.Confirm(text_.UiText.Entry(kEntryAddTownQuestion))) return;
  requests_.AddTown(name);
}
