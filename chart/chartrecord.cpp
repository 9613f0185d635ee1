#include "chart/chartrecord.h"

#include <cmath>
#include <cstdio>

#include "engine/astromath.h"

namespace {

// Longitude reduced into [0, 360); non-finite gives 0.
double ReducedLongitude(double lon) {
  if (!std::isfinite(lon)) return 0.0;
  double l = std::fmod(lon, 360.0);
  if (l < 0.0) l += 360.0;
  if (l >= 360.0) l = 0.0;  // a tiny negative value whose sum rounded to 360
  return l;
}

}  // namespace

void ShowChartPlain(ChartRecord& record) { record.ReceptionSwap = 0; }

// Degrees.minutes to decimal degrees.
//   degMin  degrees in the integer part, minutes as the two first decimals
//   returns degrees; the fractional part is scaled by 100/60, so a stored
//           minute value of 60 (64.60) gives the next whole degree (65.0)
double DegMinToDegrees(double degMin) {
  const double whole = std::trunc(degMin);
  return whole + (degMin - whole) * 100.0 / 60.0;
}

// Sign of a longitude.
//   lon  degrees, any finite value
//   returns 0 Aries .. 11 Pisces
int SignOf(double lon) { return DegreeOf(lon) / 30; }

// Whole zodiac degree of a longitude.
//   lon  degrees, any finite value
//   returns 0..359, the degree after reduction into [0, 360)
int DegreeOf(double lon) {
  const int d = static_cast<int>(std::floor(ReducedLongitude(lon)));
  return d > 359 ? 359 : d;
}

// Glyph-font character of chart object o: ObjectGlyph below 18, ObjectGlyph2
// from 18 on; 0 outside 0..35.
char ObjectGlyphOf(const ChartRecord& record, int o) {
  if (o >= 0 && o < kBodyCount) return record.ObjectGlyph[o];
  if (o >= kBodyCount && o < kObjectCount) return record.ObjectGlyph2[o - kBodyCount];
  return 0;
}

std::string LocalMomentText(double julianDayUT, float timeZone) {
  const double local = UniversalJulianDay(julianDayUT) + timeZone / 24.0;
  const DateTimeToSecond t = JulianDayToDateSecond(local);
  const int year = t.Year < 1 ? t.Year - 1 : t.Year;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%d-%02d:%02d:%02d", t.Day, t.Month, year, t.Hour,
                t.Minute, t.Second);
  return buf;
}
