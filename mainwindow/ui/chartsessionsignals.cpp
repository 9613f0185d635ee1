/*
 * Carries out the session's announcements: each method checks or changes the one ChartSession and
 * emits the matching signal. ReplaceChart chains into Recompute, so a new chart is announced as
 * replaced before it is announced as changed.
 */
#include "mainwindow/ui/chartsessionsignals.h"

TChartSessionSignals::TChartSessionSignals(QObject* parent) : QObject(parent) {
  setObjectName("ChartSessionSignals");
}

TChartSessionSignals::~TChartSessionSignals() = default;

void TChartSessionSignals::Recompute() {
  if (!Session.ChartReady) return;
  RecalcSession(Session);
  emit chartChanged();
}

void TChartSessionSignals::ReplaceChart() {
  // a chart brought anew is shown plain: a swap belongs to the chart it was
  // made on
  ShowChartPlain(Session.Chart);
  emit chartReplaced();
  Recompute();
}

void TChartSessionSignals::ChangeView() { emit viewChanged(); }

void TChartSessionSignals::AnnounceSettingsRead(const SettingsMenuState& state) {
  emit chartSettingsRead(state);
}

SettingsReadResult TChartSessionSignals::ReloadChartSettings(const std::string& programFolder) {
  SettingsMenuState state;
  SettingsReadResult read = ReadChartSettings(programFolder, Session.Chart, state);
  // On a failed read neither Outside nor any signal changes, and the result is returned either
  // way.
  if (read.Ok) {
    Session.Outside = state.Outside;
    emit chartSettingsRead(state);
  }
  return read;
}
