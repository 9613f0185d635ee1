/*
 * A fixed-size modal dialog asking for an aspect kind, chosen in a combo box of the first
 * kOfferedKinds aspect names, and a search direction, chosen with two radio buttons. Callers read
 * AspectKind and Direction after Ask returns. Ask either passes the dialog to the static answer
 * hook, which stands in for the user, or centres the dialog and runs the modal loop. Only BitBtn1
 * closes it with mrOk.
 */
#include "judgement/ui/typeaspect.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

#include "chart/chartrecord.h"
#include "mainwindow/ui/windowroles.h"
#include "platform/qt/dialogs.h"
#include "platform/text/cp1251.h"

namespace {

// Shared by every TTypeAspect; while it is empty, Ask runs the real modal loop.
TTypeAspect::AnswerHook gAnswerHook;

// Interface-string entries of the dialog's texts.
constexpr int kEntryCaption = 532;
constexpr int kEntryLabel = 529;
constexpr int kEntryFront = 530;
constexpr int kEntryBack = 531;
constexpr int kEntryOk = 259;

// The aspect kinds offered: the first nine of the aspect-kind index.
constexpr int kOfferedKinds = 9;

}  // namespace

TTypeAspect::TTypeAspect(QWidget* parent, const ProgramText& text) : QDialog(parent) {
  setObjectName("TypeAspect");
  setWindowTitle(text.Text(kEntryCaption));
  setModal(true);
  // a dialog border: no resizing, no minimise or maximise box
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  Label1 = new QLabel(text.Text(kEntryLabel), this);
  Label1->setObjectName("Label1");
  row->addWidget(Label1);
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  // Items are added in index order, so the combo index equals the aspect-kind index; each name is
  // converted from cp1251.
  for (int k = 0; k < kOfferedKinds; ++k)
    ComboBox1->addItem(QString::fromStdString(Cp1251ToUtf8(kAspectLiteralNames[k])));
  ComboBox1->setCurrentIndex(0);
  row->addWidget(ComboBox1, 1);
  layout->addLayout(row);

  Front = new QRadioButton(text.Text(kEntryFront), this);
  Front->setObjectName("Front");
  // Both radio buttons share one parent and so exclude each other; forwards is the default.
  Front->setChecked(true);
  layout->addWidget(Front);
  Back = new QRadioButton(text.Text(kEntryBack), this);
  Back->setObjectName("Back");
  layout->addWidget(Back);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  BitBtn1 = new QPushButton(text.Text(kEntryOk), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn1->setMinimumWidth(90);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { CloseModal(*this, mrOk); });
  buttons->addWidget(BitBtn1);
  buttons->addStretch();
  layout->addLayout(buttons);
  // The dialog takes the layout's size hint and cannot be resized; the strut below raises the
  // minimum width to what the caption needs.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // as wide as its caption needs, so the caption shows whole in the frame
  layout->addStrut(TitleFitWidth(*this));
}

TTypeAspect::~TTypeAspect() = default;

int TTypeAspect::AspectKind() const {
  const int k = ComboBox1->currentIndex();
  // An empty combo reports -1, which is returned as kind 0.
  return k < 0 ? 0 : k;
}

// Any state other than Front checked yields -1.
int TTypeAspect::Direction() const { return Front->isChecked() ? 1 : -1; }

ModalResult TTypeAspect::Ask() {
  // The hook's result is returned as is, without centring or a modal loop.
  if (gAnswerHook) return gAnswerHook(*this);
  // centred on the screen
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  return ExecModal(*this);
}

TTypeAspect::AnswerHook TTypeAspect::SetAnswerHook(AnswerHook hook) {
  // Returns the previous hook so a test can restore it.
  return std::exchange(gAnswerHook, std::move(hook));
}
