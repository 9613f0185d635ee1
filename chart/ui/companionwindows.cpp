/*
 * Supplies the menu-caption lookup and the drawing shared by companion picture windows. Target and
 * SetTarget move a lent target in and out of the public fields, Picture draws into a fresh bitmap,
 * and DrawOntoTarget hands the drawer either the lent canvas or an image sized to the window.
 */
#include "chart/ui/companionwindows.h"

#include <QAction>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "judgement/session.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/canvas.h"

QString MenuCaption(const CommandStates& commands, const char* item) {
  QAction* action = commands.Item(item);
  // A missing item gives an empty caption rather than failing.
  return action ? action->text() : QString();
}

DrawTarget TCompanionDrawing::Target() const {
  return TargetOfFields(targetCanvas_, TargetRect, ColorMode, TargetFlags);
}

void TCompanionDrawing::SetTarget(const DrawTarget& target) {
  targetCanvas_ = StoreTargetFields(target, TargetRect, ColorMode, TargetFlags);
}

QImage TCompanionDrawing::Picture(int width, int height, int colorMode) {
  // Each side is at least one pixel, so a request for 0 by 300 draws 1 by 300.
  TBitmap picture(std::max(width, 1), std::max(height, 1));
  DrawOnto(*this, DrawTarget{&picture.Canvas(), TRect{0, 0, picture.Width(), picture.Height()},
                             colorMode, DrawPurpose::Export});
  return picture.Image();
}

void TCompanionDrawing::DrawOntoTarget(QWidget& window, QImage& windowPicture,
                                       const CompanionDrawer& draw) {
  const ChartSession* session = &session_;
  if (!session->ChartReady) return;
  const ChartRecord* chart = &session->Chart;
  CompanionPicture picture;
  picture.ColorMode = ColorMode;
  picture.WindowColor = session->Outside.WindowColor;
  if (targetCanvas_ != nullptr) {
    // The absolute difference accepts the edges in either order: left 200 and right 50 give a
    // width of 150.
    picture.Width = std::max(std::abs(TargetRect[1] - TargetRect[0]), 1);
    picture.Height = std::max(std::abs(TargetRect[3] - TargetRect[2]), 1);
    picture.OnScreen = false;
    picture.Printer = TargetFlags[1] == 0;
    draw(*chart, *targetCanvas_, picture);
    return;
  }
  // A zero-sized window gets no picture and no update.
  if (window.width() <= 0 || window.height() <= 0) return;
  windowPicture = QImage(window.size(), QImage::Format_RGB32);
  TQtCanvas canvas(&windowPicture);
  picture.Width = windowPicture.width();
  picture.Height = windowPicture.height();
  picture.OnScreen = true;
  draw(*chart, canvas, picture);
  canvas.EndPaint();
  window.update();
}
