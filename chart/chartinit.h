// The chart record as the chart window builds it: start values, names from
// the language file, the fixed tables, and the ranking of the positions it
// holds. Apart from the record itself so that the record's own module needs
// none of the recomputation steps that read it.
#pragma once

#include <string>
#include <vector>

#include "chart/chartrecord.h"

// Fills a chart record as the chart window does when it is built, apart from
// the settings files: the start values of the chart state, the display names
// from the language file, the fixed tables, the fixed stars converted to
// decimal degrees and degrees per year, and Geocentric = 1, PrevGeocentric = 0.
//   uiText            entries of the language file (a missing entry reads as "")
//   houseRulerMethod  0..2 as chosen in the calculation parameters
// HouseSystemNames[n] = entry 123, a blank and entry 99 + n for n = 1..23, so
// system 23 shows entry 122 in the status bar like every other system.
// Fields not named here keep the values they had.
void InitChartRecord(ChartRecord& record, const std::vector<std::string>& uiText,
                     int houseRulerMethod);
