/*
 * The frameless draw print box, where the operator chooses table A or B and a round number.
 * StartDrawPrint refuses text that is not a whole number. It then refuses a round absent from
 * DrawnRounds for the current competition, naming the rounds the table has. It calls PrintDraw and
 * closes the box only when the outcome is Printed. Escape closes the box without printing.
 */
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
#include <QRegularExpression>
#include <algorithm>

namespace {
const QColor kBackground(0xff, 0xc0, 0x80);
}

QString DrawPrintRoundRefusedText()
{
    return QStringLiteral("Tapez le numéro du tour à imprimer (un nombre entier).");
}

QString DrawPrintRoundMissingText(Table table, const QString& round, const std::vector<int>& rounds)
{
    const QString name = table == Table::A ? QStringLiteral("A") : QStringLiteral("B");
    // With no drawn round the message only says there is nothing to print; the typed round is not
    // named.
    if (rounds.empty())
        return QStringLiteral("Le tableau %1 n'a encore aucun tour tiré : il n'y a rien à imprimer.").arg(name);
    QString list;
    // The rounds are joined with ", " and " ou " before the last: {1, 2, 3} gives "1, 2 ou 3", {1,
    // 2} gives "1 ou 2", and {4} gives "4".
    for (size_t i = 0; i < rounds.size(); ++i) {
        if (i > 0)
            list += i + 1 == rounds.size() ? QStringLiteral(" ou ") : QStringLiteral(", ");
        list += QString::number(rounds[i]);
    }
    return QStringLiteral("Le tableau %1 n'a pas de tour %2. Tapez le numéro de l'un de ses tours : %3.")
        .arg(name, round, list);
}

DrawPrintBox::DrawPrintBox() : WorkWindow(WindowId::DrawPrintBox)
{
    // No title bar, no task-bar button.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Impression du tirage"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    // Needed for the Window colour of the palette to be painted as the box's background.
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
    // The box opens on table A, round 1.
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
    const QString typed = tour_->text().trimmed();
    // Each refusal puts the focus back on the round with its text selected, so the operator can
    // retype it at once.
    const auto refuse = [this](const QString& text) {
        messageBox(text, Buttons::Ok, Icon::Exclamation);
        tour_->setFocus();
        tour_->selectAll();
    };
    // Accepts an optional sign and digits only: "+2" and "-1" pass (the latter then fails the
    // rounds check), while "3.0" and "" are refused here.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(typed).hasMatch()) {
        refuse(DrawPrintRoundRefusedText());
        return;
    }
    // Only a round that holds matches is printed: any other would be an empty sheet.
    const std::vector<int> rounds = DrawnRounds(CompetitionState::instance().competition(), table);
    bool ok = false;
    // A number too long for a qlonglong fails here with ok false, and the message then repeats the
    // text as typed.
    const qlonglong round = typed.toLongLong(&ok);
    if (!ok || std::find(rounds.begin(), rounds.end(), round) == rounds.end()) {
        // A parsed round is shown in its normal form: "+02" is named as "2".
        refuse(DrawPrintRoundMissingText(table, ok ? QString::number(round) : typed, rounds));
        return;
    }
    // The cast keeps the value, since round equals one of the int rounds.
    if (PrintDraw(CompetitionState::instance(), table, int(round)) == DrawPrintOutcome::Printed)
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
    // Inset so the 3-pixel pen, centred on the outline, stays inside the box.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

void DrawPrintBox::keyPressEvent(QKeyEvent* e)
{
    // Escape closes the box without printing; every other key goes on to WorkWindow.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    WorkWindow::keyPressEvent(e);
}

QWidget* CreateDrawPrintBox() { return new DrawPrintBox; }
