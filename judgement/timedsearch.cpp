// The judgement's searches in time over the engine's bounded aspect search.
#include "judgement/timedsearch.h"

#include <cmath>

namespace {

constexpr int kSun = 0;
constexpr int kMoon = 1;
constexpr int kLastTimedBody = 15;
constexpr int kNorthNode = 14;
constexpr int kSouthNode = 15;

}  // namespace

// Only bodies 0..15 can be timed.
bool IsTimedBody(int body) { return body >= 0 && body <= kLastTimedBody; }

// Span and Longitude keep their defaults of 0, which a perfection search does not read.
SearchRequest PerfectionRequest(double start, int a, int b, int kind, int sign) {
  SearchRequest r;
  r.What = SearchRequest::kPerfection;
  r.Start = start;
  r.BodyA = a;
  r.BodyB = b;
  r.AspectKind = kind;
  r.AngleSign = sign;
  return r;
}

SearchRequest StationRequest(double start, int body, double span) {
  SearchRequest r;
  r.What = SearchRequest::kStation;
  r.Start = start;
  r.BodyA = r.BodyB = body;
  r.Span = span;
  return r;
}

SearchRequest MotionsMatchRequest(double start, int a, int b, double span) {
  SearchRequest r;
  r.What = SearchRequest::kMotionsMatch;
  r.Start = start;
  r.BodyA = a;
  r.BodyB = b;
  r.Span = span;
  return r;
}

SearchRequest MotionRequest(double jd, int body) {
  SearchRequest r;
  r.What = SearchRequest::kMotion;
  r.Start = jd;
  r.BodyA = r.BodyB = body;
  return r;
}

TimedSearch EngineSearch(const AspectSearchFrame& frame) {
  // The frame is captured by value, so the returned callable keeps its own frame for every search
  // it runs.
  return [frame](const SearchRequest& r) -> std::optional<double> {
    double found = 0;
    bool ok = false;
    // kMotion returns a speed, not a moment; it checks only body B and a finite Start.
    if (r.What == SearchRequest::kMotion) {
      if (!IsTimedBody(r.BodyB) || !std::isfinite(r.Start)) return std::nullopt;
      return MotionInLongitude(r.BodyB, r.Start, frame);
    }
    if (r.What == SearchRequest::kStation) {
      ok = FindStation(r.Start, r.BodyB, 1, r.Span, found, frame);
    } else if (r.What == SearchRequest::kMotionsMatch) {
      ok = FindMotionsMatch(r.Start, r.BodyA, r.BodyB, 1, r.Span, found, frame);
    } else if (r.What == SearchRequest::kLongitude) {
      // a fixed longitude as body A, held where it is
      ok = FindAspectTime(r.Start, r.Start, r.Start, r.BodyB, r.BodyB, 0,
                          static_cast<float>(r.Longitude), 0, 1, 1, 1, 0.0f, found, frame);
    } else {
      // Any kind not handled above, kPerfection included, is timed as an aspect between A and B.
      ok = FindAspectTime(r.Start, r.Start, r.Start, r.BodyA, r.BodyB, r.AspectKind, 0.0f, 1,
                          r.AngleSign, 1, 0, 0.0f, found, frame);
    }
    // A failed search or a non-finite moment both mean no event.
    if (!ok || !std::isfinite(found)) return std::nullopt;
    return found;
  };
}

std::optional<double> SignExit(const TimedSearch& search, double start, int body, double lon,
                               bool* backwards) {
  // Reset first, so the flag reads false on every early return.
  if (backwards) *backwards = false;
  if (!IsTimedBody(body) || !std::isfinite(lon)) return std::nullopt;
  // Mod keeps the sign in 0..11 for negative or wrapped longitudes, e.g. lon -10 floors to -1 and
  // gives sign 11, whose end is 0 and whose start is 330.
  const int sign = Mod(static_cast<int>(std::floor(lon / 30.0)), 12);
  SearchRequest ahead;
  ahead.What = SearchRequest::kLongitude;
  ahead.Start = start;
  ahead.BodyA = ahead.BodyB = body;
  ahead.Longitude = 30.0 * Mod(sign + 1, 12);
  SearchRequest behind = ahead;
  behind.Longitude = 30.0 * sign;
  const bool nodes = body == kNorthNode || body == kSouthNode;
  // With no forward search for the nodes, forth stays empty and the backward crossing decides.
  const std::optional<double> forth =
      nodes ? std::nullopt : search(ahead);         // the nodes only move back
  // For the Sun and the Moon the result is the forward crossing or nothing, and backwards stays
  // false.
  if (body == kSun || body == kMoon) return forth;  // never turn back
  // any other body may turn before it reaches the end of its sign: the
  // earlier of the two crossings
  const std::optional<double> back = search(behind);
  // A tie goes to the forward crossing; when no backward crossing is found, forth is returned even
  // if it is empty too.
  if (!back || (forth && *forth <= *back)) return forth;
  if (backwards) *backwards = true;
  return back;
}
