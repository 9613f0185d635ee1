/*
 * Turns the refusals of the input readers into messages from the language file, and refuses typed
 * text that code page 1251 cannot store. InputRefusalMessage and NewTownRefusalMessage pick an
 * entry by the fault and fill its placeholders through FillEntry. RefuseUnwritableText collects
 * the offending characters, shows the message itself and returns true so the caller stops.
 */
#include "input/ui/inputmessages.h"

#include <QString>

#include "mainwindow/uistrings.h"
#include "platform/qt/messages.h"
#include "platform/text/cp1251.h"

namespace {

// Labels of the fields of the data-input dialog, by which a refusal names
// them; the add-town dialog's fields carry the same labels.
constexpr int kEntryFieldLabels[] = {
    325,  // Day: "День"
    326,  // Month
    327,  // Year
    328,  // Time: "Местное время"
    332,  // Latitude
    333,  // Longitude
    339,  // Zone: "Разница с Гринвичем"
};

// Strips spaces at both ends only; text made only of spaces gives an empty string. For example, "
// 7 " gives first = 2 and last = 2, so "7".
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string InputRefusalMessage(const InputRefusal& refusal, const UiStringTable& text) {
  // The field label is found by using the refusal's field as an index into kEntryFieldLabels, so
  // the order of InputField has to match that table, from Day to Zone.
  const std::string& label = text.Entry(kEntryFieldLabels[static_cast<int>(refusal.Field)]);
  switch (refusal.Fault) {
    case InputFault::EmptyField:
      return FillEntry(text.Entry(kUiEntryFieldEmpty), {label});
    case InputFault::MonthOutOfRange:
      return FillEntry(text.Entry(kUiEntryMonthOutOfRange), {Trimmed(refusal.Text)});
    case InputFault::YearZero:
      return text.Entry(kUiEntryNoYearZero);
    // The limit quoted depends on the field: 90 for latitude, 180 for any other coordinate.
    case InputFault::CoordinateOutOfRange:
      return FillEntry(
          text.Entry(kUiEntryCoordinateOutOfRange),
          {label, Trimmed(refusal.Text), refusal.Field == InputField::Latitude ? "90" : "180"});
    case InputFault::DayOutOfRange:
      return FillEntry(text.Entry(kUiEntryDayOutOfRange),
                       {label, Trimmed(refusal.Text), std::to_string(refusal.Limit)});
    case InputFault::ArcPartOutOfRange:
      return FillEntry(text.Entry(kUiEntryArcPartOutOfRange), {label, Trimmed(refusal.Text)});
    case InputFault::SkippedDate:
      // A skipped date's text is passed as it is, without trimming, as is the text in the
      // not-a-number message below.
      return FillEntry(text.Entry(kUiEntrySkippedDate), {refusal.Text});
    case InputFault::TimeOutOfRange:
      return FillEntry(text.Entry(kUiEntryTimeOutOfRange), {label, Trimmed(refusal.Text)});
    case InputFault::ZoneOutOfRange:
      return FillEntry(text.Entry(kUiEntryZoneBeyondLimit),
                       {label, Trimmed(refusal.Text), std::to_string(refusal.Limit)});
    // NotANumber and None both fall through to the not-a-number message after the switch.
    case InputFault::NotANumber:
    case InputFault::None:
      break;
  }
  return FillEntry(text.Entry(kUiEntryNotANumber), {label, refusal.Text});
}

// Statuses the add-town dialog's fields can cause have their own entries. Ok and Refused fall back
// to the message carried by the built line.
std::string NewTownRefusalMessage(const NewTownLine& built, const NewTown& town,
                                  const UiStringTable& text) {
  switch (built.Status) {
    case NewTownStatus::NameTooLong:
      return text.Entry(345);
    case NewTownStatus::NoName:
      return text.Entry(kUiEntryTownWithoutName);
    case NewTownStatus::CountryTooLong:
      return text.Entry(kUiEntryCountryTooLong);
    case NewTownStatus::ZoneOutOfRange:
      return FillEntry(text.Entry(kUiEntryZoneOutOfRange),
                       {std::to_string(town.ZoneHours), std::to_string(town.ZoneMinutes)});
    case NewTownStatus::Ok:
    case NewTownStatus::Refused:
      break;
  }
  // a line the dialog's fields cannot produce (they are refused above)
  return built.Message;
}

bool RefuseUnwritableText(const QString& typed, int labelEntry, const UiStringTable& text,
                          QWidget* parent) {
  const std::string utf8 = typed.toStdString();
  std::u32string unwritable;
  // Only single-byte characters below 0x20 are gathered here, each once, because every byte of a
  // multibyte UTF-8 character is 0x80 or above. A tab or a line break therefore refuses the text,
  // which is why BitBtn1Click replaces the comment's line breaks first.
  for (char c : utf8)
    if (static_cast<unsigned char>(c) < 0x20 &&
        unwritable.find(static_cast<char32_t>(c)) == std::u32string::npos)
      unwritable += static_cast<char32_t>(c);
  unwritable += CharactersOutsideCp1251(utf8);
  // Nothing to refuse: no message is shown and the caller goes on.
  if (unwritable.empty()) return false;
  const std::string message =
      FillEntry(Cp1251ToUtf8(text.Entry(kUiEntryCharactersOutside)),
                {Cp1251ToUtf8(text.Entry(labelEntry)), NameCharacters(unwritable)});
  // The message names the field by its label entry and lists the characters; the caller only has
  // to stop when true is returned.
  ShowMessageUtf8(message, parent);
  return true;
}
