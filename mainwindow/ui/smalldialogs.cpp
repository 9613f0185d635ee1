/*
 * Builds the main window's three small dialogs in code: the confirmation dialog, the name dialog
 * and the About box. Each takes its caption and texts from the interface string table through
 * ProgramText::Text. The first two get their OK and Cancel buttons from one helper, which closes
 * the dialog modally with that button's result. Text passes between these dialogs and their
 * callers as code page 1251 and is converted to and from UTF-8 at the widget. The About box paints
 * its emblem into a pixmap with the glyph font when it is built.
 */
#include "mainwindow/ui/smalldialogs.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "engine/astromath.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/glyphfont.h"
#include "platform/text/cp1251.h"

namespace {

// Each button ends the modal run with its own result. The connection's context is the dialog, so
// the connection goes away with it, and the button is the dialog's child, so the dialog frees it.
QPushButton* AddButton(QDialog* dialog, QHBoxLayout* row, const char* name, const QString& text,
                       ModalResult result) {
  auto* button = new QPushButton(text, dialog);
  button->setObjectName(name);
  button->setMinimumWidth(90);
  QObject::connect(button, &QPushButton::clicked, dialog,
                   [dialog, result] { CloseModal(*dialog, result); });
  row->addWidget(button);
  return button;
}

// The program's emblem: the Sun's symbol in a ring of the twelve signs.
QPixmap Emblem() {
  // The pixmap is 117 by 116 and the centre sits at (58.5, 58), so the outer ring of radius 54
  // leaves 4.5 pixels of margin left and right and 4 above and below.
  QPixmap pixmap(117, 116);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  const QPointF centre(58.5, 58);
  p.setPen(QPen(QColor(40, 50, 110), 2));
  p.drawEllipse(centre, 54, 54);
  p.drawEllipse(centre, 38, 38);
  QFont signs = GlyphFaceFont(ZarnFaceOf('q'), 13, true);
  p.setFont(signs);
  const char* codes = "qwertyuiop[]";
  // Each code is drawn in an 18 by 18 cell on radius 46, between the rings of 38 and 54. The angle
  // steps down by 30 degrees from 165, so i = 0 sits at 165 degrees and i = 1 at 135. Subtracting
  // the sine makes this run clockwise on screen, where y grows downward.
  for (int i = 0; i < 12; ++i) {
    double a = (180.0 - 15.0 - 30.0 * i) * kDegToRad;
    QPointF at(centre.x() + 46 * std::cos(a), centre.y() - 46 * std::sin(a));
    QRectF cell(at.x() - 9, at.y() - 9, 18, 18);
    p.drawText(cell, Qt::AlignCenter, ZarnText(static_cast<unsigned char>(codes[i])));
  }
  // The central glyph is drawn last, larger and in its own face and colour; its 60 by 60 cell
  // stays inside the inner ring of radius 38.
  p.setFont(GlyphFaceFont(ZarnFaceOf('a'), 40, true));
  p.setPen(QColor(170, 90, 0));
  p.drawText(QRectF(centre.x() - 30, centre.y() - 30, 60, 60), Qt::AlignCenter, ZarnText('a'));
  return pixmap;
}

}  // namespace

// Panel1 starts empty and gets its text from SetMessage. OK is the default button, so Enter
// confirms.
TWarning::TWarning(QWidget* parent, const ProgramText& text) : QDialog(parent) {
  setObjectName("Warning");
  setWindowTitle(text.Text(401));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  Panel1 = new QLabel(this);
  Panel1->setObjectName("Panel1");
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setWordWrap(true);
  Panel1->setMinimumSize(361, 41);
  layout->addWidget(Panel1);
  auto* row = new QHBoxLayout;
  row->addStretch();
  BitBtn1 = AddButton(this, row, "BitBtn1", text.Text(259), mrOk);
  BitBtn2 = AddButton(this, row, "BitBtn2", text.Text(260), mrCancel);
  row->addStretch();
  layout->addLayout(row);
  BitBtn1->setDefault(true);
  resize(kDesignedWidth, kDesignedHeight);
}

TWarning::~TWarning() = default;

void TWarning::SetMessage(const std::string& cp1251) {
  Panel1->setText(QString::fromStdString(Cp1251ToUtf8(cp1251)));
  // a long question (a file's full path) wraps onto more lines: the dialog
  // grows to show all of it, and is never smaller than designed
  adjustSize();
  resize(std::max(width(), kDesignedWidth), std::max(height(), kDesignedHeight));
}

// This dialog stays above other windows while it asks. The name field is read and set as code page
// 1251 through NameText and SetNameText.
TInputNameBD::TInputNameBD(QWidget* parent, const ProgramText& text) : QDialog(parent) {
  setObjectName("InputNameBD");
  setWindowTitle(text.Text(331));
  setModal(true);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  Name = new QLineEdit(this);
  Name->setObjectName("Name");
  Name->setMinimumWidth(287);
  layout->addWidget(Name);
  auto* row = new QHBoxLayout;
  row->addStretch();
  BitBtn1 = AddButton(this, row, "BitBtn1", text.Text(259), mrOk);
  BitBtn2 = AddButton(this, row, "BitBtn2", text.Text(260), mrCancel);
  layout->addLayout(row);
  BitBtn1->setDefault(true);
  resize(313, 88);
}

TInputNameBD::~TInputNameBD() = default;

// Converts the typed UTF-8 back to code page 1251, the same form that SetNameText takes.
std::string TInputNameBD::NameText() const { return Utf8ToCp1251(Name->text().toStdString()); }

void TInputNameBD::SetNameText(const std::string& cp1251) {
  Name->setText(QString::fromStdString(Cp1251ToUtf8(cp1251)));
}

TAboutProgram::TAboutProgram(QWidget* parent, const ProgramText& text) : QDialog(parent) {
  setObjectName("AboutProgram");
  setWindowTitle(text.Text(140));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QHBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setObjectName("Image1");
  picture->setPixmap(Emblem());
  layout->addWidget(picture, 0, Qt::AlignTop);
  auto* lines = new QVBoxLayout;
  const char* names[6] = {"Label1", "Label3", "Label4", "Label5", "Label6", "Label7"};
  for (int i = 0; i < 6; ++i) {
    // Entries 249 to 254 fill the six labels in order, so Labels[0] gets entry 249, the line made
    // bold and 1.2 times larger below.
    Labels[i] = new QLabel(text.Text(249 + i), this);
    Labels[i]->setObjectName(names[i]);
    lines->addWidget(Labels[i]);
  }
  QFont title = Labels[0]->font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.2);
  Labels[0]->setFont(title);
  lines->addStretch();
  layout->addLayout(lines, 1);
  resize(549, 132);
}
