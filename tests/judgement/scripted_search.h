// A search in time whose answers the test sets: requests it has no answer
// for find nothing, as a bounded search that gives up does.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "judgement/timedsearch.h"

namespace horary_test {

class ScriptedSearch {
 public:
  // The moment body reaches a longitude (degrees).
  void Reach(int body, double lon, double jd) { answers_[LonKey(body, lon)] = jd; }
  // The moment b stands at sign x angle of `kind` from a.
  void Perfect(int a, int b, int kind, int sign, double jd) {
    answers_[PerfKey(a, b, kind, sign)] = jd;
  }

  // The moment body turns (nothing: it keeps its direction). Unless their
  // match is set, the motions of two bodies match when the first of them
  // turns.
  void Turn(int body, std::optional<double> jd) { Set(TurnKey(body), jd); }
  // The moment the motions of a and b match (nothing: they never do).
  void Match(int a, int b, std::optional<double> jd) { Set(MatchKey(a, b), jd); }
  // The motion of body (degrees per day) at any moment after the chart's.
  void Motion(int body, double degreesPerDay) { answers_[MotionKey(body)] = degreesPerDay; }

  std::optional<double> operator()(const SearchRequest& r) {
    const std::string key = r.What == SearchRequest::kStation     ? TurnKey(r.BodyB)
                            : r.What == SearchRequest::kMotion    ? MotionKey(r.BodyB)
                            : r.What == SearchRequest::kLongitude ? LonKey(r.BodyB, r.Longitude)
                            : r.What == SearchRequest::kMotionsMatch
                                ? MatchKey(r.BodyA, r.BodyB)
                                : PerfKey(r.BodyA, r.BodyB, r.AspectKind, r.AngleSign);
    asked.push_back(key);
    std::optional<double> found = Answer(key);
    if (r.What == SearchRequest::kMotionsMatch) {
      if (!answers_.count(key)) {
        const auto a = Answer(TurnKey(r.BodyA)), b = Answer(TurnKey(r.BodyB));
        found = a && b ? std::min(*a, *b) : a ? a : b;
      }
      if (found && *found - r.Start > r.Span) return std::nullopt;  // beyond the span
    }
    return found;
  }
  TimedSearch Callable() {
    return [this](const SearchRequest& r) { return (*this)(r); };
  }

  std::vector<std::string> asked;  // every request, in order

 private:
  void Set(const std::string& key, std::optional<double> jd) {
    if (jd)
      answers_[key] = *jd;
    else
      answers_.erase(key);
  }
  std::optional<double> Answer(const std::string& key) const {
    const auto found = answers_.find(key);
    if (found == answers_.end()) return std::nullopt;
    return found->second;
  }
  static std::string TurnKey(int body) { return "T" + std::to_string(body); }
  static std::string MotionKey(int body) { return "V" + std::to_string(body); }
  static std::string MatchKey(int a, int b) {
    return "M" + std::to_string(std::min(a, b)) + "-" + std::to_string(std::max(a, b));
  }
  static std::string LonKey(int body, double lon) {
    return "L" + std::to_string(body) + "@" + std::to_string(std::lround(lon * 1000));
  }
  static std::string PerfKey(int a, int b, int kind, int sign) {
    return "P" + std::to_string(a) + "-" + std::to_string(b) + "k" + std::to_string(kind) +
           (sign > 0 ? "+" : "-");
  }
  std::map<std::string, double> answers_;
};

}  // namespace horary_test
