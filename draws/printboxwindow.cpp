#include "draws/printboxwindow.h"
#include "core/competitionstate.h"
#include "core/windowids.h"
#include "draws/drawprint.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRadioButton>

namespace {
const QColor kBackground(0xff, 0xc0, 0x80);
}

QString DrawPrintRoundRefusedText()
{
    return QStringLiteral("Tapez le numéro du tour à imprimer (un nombre entier).");
}

DrawPrintBox::DrawPrintBox() : WorkWindow(WindowId::DrawPrintBox)
{
    // No title bar, no task-bar button.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Impression du tirage"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);

    option1_ = new QRadioButton(QStringLiteral("Tableau A"), this);
    option1_->setObjectName(QStringLiteral("Option1"));
    setTwipsGeometry(option1_, 360, 240, 1455, 255);
    option2_ = new QRadioButton(QStringLiteral("Tableau B"), this);
    option2_->setObjectName(QStringLiteral("Option2"));
    setTwipsGeometry(option2_, 360, 600, 1335, 255);
    auto* label = new QLabel(QStringLiteral("Tour n°"), this);
    label->setObjectName(QStringLiteral("Label1"));
    setTwipsGeometry(label, 1920, 120, 615, 255);
    tour_ = new QLineEdit(this);
    tour_->setObjectName(QStringLiteral("Tour"));
    setTwipsGeometry(tour_, 1920, 480, 735, 375);
    imprime_ = new QPushButton(QStringLiteral("ok"), this);
    imprime_->setObjectName(QStringLiteral("imprime"));
    setTwipsGeometry(imprime_, 1920, 960, 735, 255);
    on(imprime_, &QPushButton::clicked, [this] { StartDrawPrint(); });
    on(tour_, &QLineEdit::returnPressed, [this] { StartDrawPrint(); });

    setTwipsGeometry(this, 0, 0, 3120, 1365);
    InitDrawPrintBox();
}

void DrawPrintBox::InitDrawPrintBox()
{
    option1_->setChecked(true);
    tour_->setText(QStringLiteral("1"));
}

void DrawPrintBox::StartDrawPrint()
{
    const Table table = option1_->isChecked() ? Table::A : Table::B;
    bool ok = false;
    const int round = tour_->text().trimmed().toInt(&ok);
    if (!ok || round < -32768 || round > 32767) {
        messageBox(DrawPrintRoundRefusedText(), Buttons::Ok, Icon::Exclamation);
        tour_->setFocus();
        tour_->selectAll();
        return;
    }
    if (PrintDraw(CompetitionState::instance(), table, round) == DrawPrintOutcome::Printed)
        close();
}

void DrawPrintBox::paintEvent(QPaintEvent* e)
{
    WorkWindow::paintEvent(e);
    // The red frame round the box.
    QPainter p(this);
    QPen pen(QColor(255, 0, 0));
    pen.setWidth(3);
    p.setPen(pen);
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

void DrawPrintBox::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    WorkWindow::keyPressEvent(e);
}

QWidget* CreateDrawPrintBox() { return new DrawPrintBox; }
