#include "judgement/ui/judgementui.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <utility>

#include "mainwindow/ui/chartsessionsignals.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/dialogs.h"
#include "platform/text/cp1251.h"

namespace {

ConfirmHook gConfirmHook;

}  // namespace

TimedSearch ChartSearch(const TChartSessionSignals& session) {
  return SessionSearch(session.Session);
}

int SignRulerOption(const TChartSessionSignals& session) {
  return session.Session.Settings.SignRulerSet;
}

int TermSystemOption(const TChartSessionSignals& session) {
  return session.Session.Settings.TermSystem;
}

ConfirmHook SetConfirmHook(ConfirmHook hook) {
  return std::exchange(gConfirmHook, std::move(hook));
}

bool Confirm(WindowRequests& requests, const std::string& cp1251Question) {
  if (gConfirmHook) return gConfirmHook(cp1251Question);
  // shown above the dialog that asks, which may stay on top
  return requests.Confirm(cp1251Question);
}

void SetPaneLines(QTextEdit& pane, const std::vector<std::string>& lines) {
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += QLatin1Char('\n');
    text += QString::fromStdString(Cp1251ToUtf8(lines[i]));
  }
  pane.setPlainText(text);
  pane.moveCursor(QTextCursor::Start);
  // A pane that is shown or resized after it was filled keeps the caret's
  // line in view, which can scroll the first line away: back to the top once
  // the layout has settled.
  QTimer::singleShot(0, &pane, [&pane] { pane.verticalScrollBar()->setValue(0); });
}

std::vector<std::string> PaneLines(const QTextEdit& pane) {
  std::vector<std::string> lines;
  if (pane.document()->isEmpty()) return lines;
  for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next())
    lines.push_back(Utf8ToCp1251(b.text().toStdString()));
  return lines;
}

QPushButton* JudgementButton(QWidget* parent, const char* name, const ProgramText& text,
                             int entry) {
  auto* button = new QPushButton(text.Text(entry), parent);
  button->setObjectName(name);
  button->setMinimumWidth(90);
  return button;
}

void ApplyTableFont(QWidget& widget, const TChartSessionSignals& session) {
  // The calculation parameters' table font at the application's size;
  // without a name, the application's font.
  QFont font = QApplication::font();
  const std::string& name = session.Session.Settings.Wheel.TableFontName;
  if (!name.empty()) font.setFamily(QString::fromStdString(Cp1251ToUtf8(name)));
  widget.setFont(font);
}

void CentreOnScreen(QWidget& window) {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
  }
}

void PresentToolWindow(QWidget& window, const std::function<void()>& refill) {
  if (window.isVisible())
    refill();
  else
    CentreOnScreen(window);
  window.show();
  window.raise();
}
