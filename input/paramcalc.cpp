/*
 * Reads and writes the small option files of the calculation parameters. It converts the default
 * place between numbers and the dialog's masked text, checks orb-scale and topic input, keeps the
 * paired topic and house lists, and restores factory option files. Readers go through ReadAtLeast
 * and then ReadInt or ReadFlag for each line, building a local record that is copied to the caller
 * only after every line parses. Failures come back as a ParamFileResult naming the path, and a
 * line counted from 1 when a value is at fault. Writers build the whole line list and hand it to
 * Write, which replaces the file atomically.
 */
#include "input/paramcalc.h"

#include <cmath>
#include <memory>

#include "engine/astromath.h"
#include "platform/text/numbers.h"
#include "platform/text/textfile.h"

namespace {

constexpr unsigned char kDegreeSign = 0xB0;  // code page 1251 "°"
constexpr std::size_t kShortNumberChars = 4;

// Builds a failed result; the successes in this file are returned as {true, {}} with an empty
// message.
ParamFileResult Failed(const std::string& message) { return {false, message}; }

ParamFileResult LineFault(const std::string& path, std::size_t line, const std::string& what) {
  return Failed(path + ", line " + std::to_string(line + 1) + ": " + what);
}

// The lines of a file that must hold at least count of them.
ParamFileResult ReadAtLeast(const std::string& path, std::size_t count, LineList& lines) {
  // A file that cannot be opened and a file that is too short give different messages. A count of
  // 0 accepts any file that opens, even an empty one.
  if (!ReadLines(path, lines)) return Failed("Cannot open file " + path);
  if (lines.size() < count)
    return Failed(path + ": " + std::to_string(lines.size()) + " lines, " + std::to_string(count) +
                  " are needed");
  return {true, {}};
}

ParamFileResult ReadInt(const std::string& path, const LineList& lines, std::size_t line,
                        int& out) {
  // The index must exist; callers only pass indices below the count that ReadAtLeast has already
  // checked.
  if (!ParseInt(lines[line], out))
    return LineFault(path, line, "\"" + lines[line] + "\" is not a number");
  return {true, {}};
}

ParamFileResult ReadFlag(const std::string& path, const LineList& lines, std::size_t line,
                         std::uint8_t& out) {
  int v = 0;
  ParamFileResult r = ReadInt(path, lines, line, v);
  // Any non-zero integer reads as 1, so "5" and "-1" both give 1. The out value is left untouched
  // when the text is no integer.
  if (r.Ok) out = v != 0 ? 1 : 0;
  return r;
}

ParamFileResult Write(const std::string& path, const LineList& lines) {
  std::string error;
  // The writer's own message is preferred; the generic message is used only when the writer gives
  // none.
  if (!WriteLinesAtomic(path, lines, &error))
    return Failed(error.empty() ? "Cannot create file " + path : error);
  return {true, {}};
}

std::string Flag(std::uint8_t v) { return v != 0 ? "1" : "0"; }

// Pads on the left with zeros up to width: Digits(7, 3) gives "007". A value already that wide or
// wider is returned as it is.
std::string Digits(int value, int width) {
  std::string s = std::to_string(value);
  while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
  return s;
}

// Three parts of a masked field; false names the field.
bool ReadParts(const std::string& text, const int (&columns)[3], const int (&widths)[3],
               int (&parts)[3], const char* field, std::string& message) {
  // Stops at the first part that does not read, so the message names the field but not which of
  // its three parts failed. Parts read before the failure are already stored in parts.
  for (int i = 0; i < 3; ++i)
    if (!ReadDigitsField(text, columns[i], widths[i], parts[i])) {
      message = std::string(field) + ": \"" + text + "\" is not a number";
      return false;
    }
  return true;
}

}  // namespace

std::string OptionsFilePath(const std::string& programFolder, const std::string& name) {
  return programFolder + "/Options/" + name;
}

// ---- PRC1.opt ---------------------------------------------------------------------

ParamFileResult ReadParamFile(const std::string& path, ParamFile& out) {
  LineList lines;
  // A file with fewer than kParamFileLines (13) lines fails before any value is parsed; extra
  // lines are ignored.
  ParamFileResult r = ReadAtLeast(path, kParamFileLines, lines);
  if (!r.Ok) return r;
  ParamFile p;
  if (!(r = ReadFlag(path, lines, 0, p.ParamFlag976)).Ok) return r;
  p.TableFontName = lines[1];
  double factor = 0;
  // The magnitude bound keeps the value within float range before the narrowing cast below, and an
  // infinite value fails it too.
  if (!ParseFloat(lines[2], factor) || std::fabs(factor) > 1e30)
    return LineFault(path, 2, "\"" + lines[2] + "\" is not a number");
  p.DoubleChartOrbFactor = static_cast<float>(factor);
  for (int pair = 0; pair < kParamRadioPairs; ++pair)
    for (int b = 0; b < 2; ++b)
      if (!(r = ReadFlag(path, lines, 3 + 2 * pair + b, p.Pairs[pair][b])).Ok) return r;
  // Only here does the caller's record change, so any failure above leaves out as it was.
  out = p;
  return {true, {}};
}

std::vector<std::string> ParamFileLines(const ParamFile& in) {
  // a factor that is not finite is written as the designed 0.25
  const double factor = std::isfinite(in.DoubleChartOrbFactor) ? in.DoubleChartOrbFactor : 0.25;
  LineList lines{Flag(in.ParamFlag976), in.TableFontName, FormatFloat(factor)};
  for (const auto& pair : in.Pairs) {
    lines.push_back(Flag(pair[0]));
    lines.push_back(Flag(pair[1]));
  }
  return lines;
}

ParamFileResult WriteParamFile(const std::string& path, const ParamFile& in) {
  return Write(path, ParamFileLines(in));
}

// ---- DBD.opt ----------------------------------------------------------------------

ParamFileResult ReadDatabaseFolderFile(const std::string& path, std::string& folder) {
  LineList lines;
  // There is no minimum count, so an empty file succeeds and gives an empty folder.
  ParamFileResult r = ReadAtLeast(path, 0, lines);
  if (!r.Ok) return r;
  folder = lines.empty() ? std::string() : lines[0];
  return r;
}

ParamFileResult WriteDatabaseFolderFile(const std::string& path, const std::string& folder) {
  return Write(path, {folder});
}

// ---- RulTF.opt ----------------------------------------------------------------------

int ClampChoice(int index, int count) {
  if (index < 0) return 0;
  // With count 5: -1 gives 0, 3 stays 3, and 9 gives 4.
  return index >= count ? count - 1 : index;
}

ParamFileResult ReadRulersFile(const std::string& path, RulersChoice& out) {
  LineList lines;
  ParamFileResult r = ReadAtLeast(path, kRulersFileLines, lines);
  if (!r.Ok) return r;
  RulersChoice c;
  if (!(r = ReadInt(path, lines, 0, c.TermSystem)).Ok ||
      !(r = ReadInt(path, lines, 1, c.SignRulerSet)).Ok)
    return r;
  // Clamping happens only after both lines parse. Text that is no integer still fails, while a
  // term system of 7 becomes 4.
  c.TermSystem = ClampChoice(c.TermSystem, kTermSystemCount);
  c.SignRulerSet = ClampChoice(c.SignRulerSet, kSignRulerSetCount);
  out = c;
  return r;
}

ParamFileResult WriteRulersFile(const std::string& path, const RulersChoice& in) {
  // The values are clamped again on writing, so even a record filled outside the reader writes
  // indices that the reader takes back unchanged.
  return Write(path, {FormatInt(ClampChoice(in.TermSystem, kTermSystemCount)),
                      FormatInt(ClampChoice(in.SignRulerSet, kSignRulerSetCount))});
}

// ---- rec.box ------------------------------------------------------------------------

ParamFileResult ReadReceptionFile(const std::string& path, ReceptionChoice& out) {
  LineList lines;
  ParamFileResult r = ReadAtLeast(path, kReceptionFileLines, lines);
  if (!r.Ok) return r;
  ReceptionChoice c;
  // Each of the four lines holds the flag of one reception kind, in KindOn order.
  for (int k = 0; k < kReceptionFileLines; ++k)
    if (!(r = ReadFlag(path, lines, k, c.KindOn[k])).Ok) return r;
  out = c;
  return r;
}

ParamFileResult WriteReceptionFile(const std::string& path, const ReceptionChoice& in) {
  LineList lines;
  // Writes one flag line for each kind, in the order the reader expects.
  for (std::uint8_t on : in.KindOn) lines.push_back(Flag(on));
  return Write(path, lines);
}

// ---- the default place ------------------------------------------------------------------

namespace {

// Whole degrees, minutes and the nearest whole second of a value >= 0, so a
// value shown and read back moves by half a second at most, and a value of
// whole seconds not at all.
void SplitToNearestSecond(double value, int& d, int& m, int& s) {
  // Rounding the whole value to seconds before splitting lets a carry move upward. For example,
  // 55.7558 gives 200721 seconds, which splits into 55, 45, 21, and 29.99999 gives 30, 0, 0 rather
  // than 29, 59, 60. A value that is not finite shows as zero.
  const long long total = std::isfinite(value) ? std::llround(value * 3600.0) : 0;
  d = static_cast<int>(total / 3600);
  m = static_cast<int>(total / 60 % 60);
  s = static_cast<int>(total % 60);
}

}  // namespace

// The default place as the dialog shows it.
//   place  degrees North and East positive, zone in hours East positive
//   marks  the hour, minute and second marks of the zone field
DefaultPlaceFields FieldsOfDefaultPlace(const DefaultPlace& place, const TimeMarks& marks) {
  DefaultPlaceFields f;
  int d = 0, m = 0, s = 0;
  // Only absolute values are split; the signs travel separately in ZoneWest, South and West. A
  // zone of -3.5 hours splits into 3, 30, 0 with ZoneWest set.
  SplitToNearestSecond(std::fabs(place.TimeZone), d, m, s);
  f.ZoneText = TimeFieldText(d, m, s, marks);
  f.ZoneWest = place.TimeZone < 0;
  SplitToNearestSecond(std::fabs(place.Latitude), d, m, s);
  f.LatitudeText = Digits(d, 2) + ":" + Digits(m, 2) + ":" + Digits(s, 2);
  f.South = place.Latitude < 0;
  SplitToNearestSecond(std::fabs(place.Longitude), d, m, s);
  // The longitude gets three-digit degrees and the latitude two, so 37.5 East gives "037:30:00".
  f.LongitudeText = Digits(d, 3) + ":" + Digits(m, 2) + ":" + Digits(s, 2);
  f.West = place.Longitude < 0;
  return f;
}

// Reads the default place from the dialog's fields, all or nothing.
bool ParseDefaultPlace(const DefaultPlaceFields& fields, DefaultPlace& place,
                       std::string& message) {
  int lat[3], lon[3], zone[3];
  // All three fields are read before anything is computed, so a bad field leaves place unchanged.
  // Columns count from 1: in "55:45:21" the degrees start at column 1, the minutes at 4 and the
  // seconds at 7. The longitude's three-digit degrees push its minutes and seconds to columns 5
  // and 8.
  if (!ReadParts(fields.LatitudeText, {1, 4, 7}, {2, 2, 2}, lat, "MaskEdit5", message) ||
      !ReadParts(fields.LongitudeText, {1, 5, 8}, {3, 2, 2}, lon, "MaskEdit6", message) ||
      !ReadParts(fields.ZoneText, {1, 4, 7}, {2, 2, 2}, zone, "MaskEdit7", message))
    return false;
  DefaultPlace p;
  // Each part is folded into range by its Fold helper before the parts are combined, so
  // out-of-range digits are never refused.
  p.Latitude = DmsToDeg(FoldLatitudeDegrees(lat[0]), FoldSixtieths(lat[1]), FoldSixtieths(lat[2]));
  // The geocentric latitude is derived from the still unsigned latitude, and both are negated
  // together below when South is set.
  p.GeocentricLatitude = GeocentricOfGeographic(p.Latitude);
  p.Longitude =
      DmsToDeg(FoldLongitudeDegrees(lon[0]), FoldSixtieths(lon[1]), FoldSixtieths(lon[2]));
  p.TimeZone =
      DmsToDeg(FoldZoneHours(zone[0]), FoldZoneSixtieths(zone[1]), FoldZoneSixtieths(zone[2]));
  if (fields.ZoneWest) p.TimeZone = -p.TimeZone;
  if (fields.South) {
    p.Latitude = -p.Latitude;
    p.GeocentricLatitude = -p.GeocentricLatitude;
  }
  if (fields.West) p.Longitude = -p.Longitude;
  place = p;
  return true;
}

// ---- the orb scale --------------------------------------------------------------------

std::string ShortNumberText(double value) {
  std::string text = FormatFloat(value);
  // The text is cut, not rounded: a formatted text such as "0.3333" keeps only "0.33".
  if (text.size() > kShortNumberChars) text.resize(kShortNumberChars);
  return text;
}

std::string WithoutDegreeSign(const std::string& text) {
  // Only the last byte is compared. It is cast to unsigned so that the comparison with the high
  // byte also holds where char is signed. Text without the sign is returned unchanged.
  if (!text.empty() && static_cast<unsigned char>(text.back()) == kDegreeSign)
    return text.substr(0, text.size() - 1);
  return text;
}

bool ParseOrbScaleText(const std::string& text, float& value) {
  double v = 0;
  // The test !(v > 0) rejects zero, negatives and NaN at once; values above a million are refused
  // as well.
  if (!ParseFloat(text, v) || !(v > 0) || v > 1e6) return false;
  value = static_cast<float>(v);
  return true;
}

// ---- the topics ----------------------------------------------------------------------

int CheckNewTopic(const std::string& topic, const std::string& houseText, int& house) {
  // The return value is a language entry, and 0 means accepted. On a refusal, house keeps its old
  // value.
  if (topic.empty()) return kEntryTopicEmpty;
  int h = 0;
  // The house text must parse and lie in 1..12, so "13" or "x" give kEntryTopicHouseRange.
  if (!ParseInt(houseText, h) || h < 1 || h > 12) return kEntryTopicHouseRange;
  house = h;
  return 0;
}

namespace {

// The refusal of a house list whose lines do not pair with the topics.
ParamFileResult UnpairedLists(const std::string& programFolder, const TopicListFiles& list) {
  // The lists are paired by line count only; the text of the house lines is not checked.
  if (list.Houses.size() == list.Topics.size()) return {true, {}};
  return Failed(OptionsFilePath(programFolder, list.HousesName) + ": " +
                std::to_string(list.Houses.size()) + " lines for the " +
                std::to_string(list.Topics.size()) + " topics of " +
                OptionsFilePath(programFolder, list.TopicsName));
}

}  // namespace

ParamFileResult ReadTopicListFiles(const std::string& programFolder, TopicListFiles& list) {
  std::vector<LineList> lines;
  FileSetRead read;
  std::string error;
  // Cleared first so that a failed read reports no finished files.
  list.Completed.clear();
  ParamFileResult r{true, {}};
  // Both files are read as one set named after the topics file. lines[0] receives the topics and
  // lines[1] the houses, in the order of the name list.
  if (!ReadFileSet(programFolder + "/Options", list.TopicsName, {list.TopicsName, list.HousesName},
                   lines, &read, &error)) {
    // The unreadable file is named when ReadFileSet reports one; otherwise its own error text is
    // used.
    r = Failed(read.Unreadable.empty() ? error : "Cannot open file " + read.Unreadable);
  } else {
    list.Topics = std::move(lines[0]);
    list.Houses = std::move(lines[1]);
    list.Completed = std::move(read.Completed);
    r = UnpairedLists(programFolder, list);
  }
  // On any failure, including unpaired lists, both lists are emptied, and Read and ReadMessage
  // record the outcome.
  if (!r.Ok) {
    list.Topics.clear();
    list.Houses.clear();
  }
  list.Read = r.Ok;
  list.ReadMessage = r.Message;
  return r;
}

ParamFileResult SaveTopicListFiles(const std::string& programFolder, const TopicListFiles& list) {
  // The lengths are checked before anything is written, so an unpaired list leaves both files as
  // they were.
  ParamFileResult r = UnpairedLists(programFolder, list);
  if (!r.Ok) return r;
  std::string error;
  if (!WriteFileSet(programFolder + "/Options", list.TopicsName,
                    {{list.TopicsName, list.Topics}, {list.HousesName, list.Houses}}, &error))
    return Failed(error);
  return r;
}

void AddTopic(TopicListFiles& list, const std::string& topic, int house) {
  // a house list shorter than its topics gets its missing lines as house 1,
  // so the new topic's house stands beside it
  while (list.Houses.size() < list.Topics.size()) list.Houses.push_back("0");
  list.Topics.push_back(topic);
  // Topics.size() - 1 is the new topic's index, so its house goes on the same line number. Because
  // the house is stored less 1, house 12 is written as "11".
  list.Houses.insert(list.Houses.begin() + static_cast<std::ptrdiff_t>(list.Topics.size() - 1),
                     FormatInt(house - 1));
}

bool RemoveTopic(TopicListFiles& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.Topics.size())) return false;
  list.Topics.erase(list.Topics.begin() + index);
  // A house line is removed only when one exists at that index, so a short house list does not
  // stop the topic from being removed.
  if (index < static_cast<int>(list.Houses.size())) list.Houses.erase(list.Houses.begin() + index);
  return true;
}

// ---- the factory restore ---------------------------------------------------------------

// Reads and checks every factory file, then writes them all.
//   programFolder  base of Options and Options/Standart
//   returns        Ok, or the first file that is missing or damaged (nothing written)
FactoryRestoreResult RestoreFactorySettings(const std::string& programFolder) {
  FactoryRestoreResult result;
  // The factory copies live in Options/Standart and are copied under the same names into Options.
  const std::string factory = programFolder + "/Options/Standart/";
  std::vector<LineList> contents;
  // The raw lines of every file are read first; a file that cannot be opened stops the restore
  // before anything is written.
  for (const char* name : kFactoryRestoreFiles) {
    LineList lines;
    if (!ReadLines(factory + name, lines)) {
      result.Detail = "Cannot open file " + factory + name;
      return result;
    }
    contents.push_back(std::move(lines));
  }
  // the copies must read as the program reads them
  auto record = std::make_unique<ChartRecord>();
  SettingsMenuState state;
  // The chart settings and PRC1.opt are also parsed from the factory folder with the program's own
  // readers. The parsed values are discarded; only success matters.
  SettingsReadResult chart = ReadChartSettingsFrom(factory, *record, state);
  if (!chart.Ok) {
    result.Detail = chart.Message;
    return result;
  }
  ParamFile param;
  ParamFileResult prc = ReadParamFile(factory + kParamFileName, param);
  if (!prc.Ok) {
    result.Detail = prc.Message;
    return result;
  }
  // Writes in the order of kFactoryRestoreFiles, each file atomically. A failed write stops the
  // loop, and the files earlier in the list stay replaced.
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const std::string target = OptionsFilePath(programFolder, kFactoryRestoreFiles[i]);
    std::string error;
    if (!WriteLinesAtomic(target, contents[i], &error)) {
      result.Detail = error.empty() ? "Cannot create file " + target : error;
      return result;
    }
  }
  result.Ok = true;
  return result;
}
