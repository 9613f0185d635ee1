// The chart session as the windows are handed it: it owns the one
// ChartSession of the program, recomputes the chart and announces its
// changes, so that the windows and the printing observe the session
// instead of calling each other to push data. A command changes the
// session and asks for one recomputation (Recompute); every window that
// shows the chart updates itself from the one chartChanged that follows.
// The program makes it before any window and hands it to the windows that
// read or change the chart.
#pragma once

#include <QObject>
#include <string>

#include "chart/settingsfiles.h"
#include "judgement/session.h"

class TChartSessionSignals : public QObject {
  Q_OBJECT

 public:
  explicit TChartSessionSignals(QObject* parent = nullptr);
  ~TChartSessionSignals() override;

  ChartSession Session;

  // The current chart, nullptr before the chart window has built it.
  ChartRecord* Chart() { return Session.ChartReady ? &Session.Chart : nullptr; }
  const ChartRecord* Chart() const { return Session.ChartReady ? &Session.Chart : nullptr; }

  // Recomputes the chart with the session's settings and announces it once
  // (chartChanged); nothing before the chart is built.
  void Recompute();
  // A new chart took the place of the old one (entered or loaded from the
  // database): announced (chartReplaced), then recomputed.
  void ReplaceChart();
  // A setting only the drawing reads changed: announced (viewChanged), no
  // recomputation.
  void ChangeView();
  // The aspect list's filter changed without a recomputation: announced
  // (aspectListChanged); the main window lists the aspects again.
  void ChangeAspectList() { emit aspectListChanged(); }
  // The chart settings files were read again into the chart (the chart
  // settings the main window's menus and the calculation parameters show):
  // announced (chartSettingsRead) before the recomputation that follows.
  void AnnounceSettingsRead(const SettingsMenuState& state);
  // A shared setting chosen in the calculation parameters, announced
  // (settingsChanged); the session already holds it.
  void AnnounceSetting(SessionSetting setting) { emit settingsChanged(static_cast<int>(setting)); }
  // Reads the chart settings files under the program folder again into the
  // chart (all or nothing) and announces what they say; not recomputed.
  SettingsReadResult ReloadChartSettings(const std::string& programFolder);

 signals:
  // A new chart took the place of the old one; it is recomputed after.
  void chartReplaced();
  // The chart was recomputed: the chart record and LastRecalc are new.
  void chartChanged();
  // A setting the drawing reads changed; the chart is drawn again.
  void viewChanged();
  // The aspect list's filter changed.
  void aspectListChanged();
  // The wheel was drawn anew onto the chart window (also after a change of
  // a setting that needs no recomputation).
  void chartDrawn();
  // The astrologer chose a shared setting (a SessionSetting) in the
  // calculation parameters; the session already holds it.
  void settingsChanged(int setting);
  // The chart settings files were read into the chart.
  void chartSettingsRead(const SettingsMenuState& state);
};
