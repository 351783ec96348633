#pragma once
// The draw print box "I_tirage": the table and the round to print; "ok" prints the
// round's draw and closes the box, Escape closes it without printing.
#include "core/codes.h"
#include "platform/windows.h"

#include <vector>

class QLineEdit;
class QPushButton;
class QRadioButton;

class DrawPrintBox : public WorkWindow {
    Q_OBJECT
public:
    DrawPrintBox();
    // Table A and round "1".
    void InitDrawPrintBox();
    // The "ok" button: reads the table and the round and prints. A round that is not
    // a whole number, or that the table does not have (no match row), is refused with
    // a message, and nothing is printed. The box closes once the round is printed; it
    // stays open when the printer dialog is cancelled.
    void StartDrawPrint();

    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QLineEdit* tour_ = nullptr;
    QPushButton* imprime_ = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// The text of the refusal of a round that is not a whole number.
QString DrawPrintRoundRefusedText();
// The text of the refusal of a round the table does not have: it names the rounds
// the table has (rounds, lowest first), or says that it has none yet.
QString DrawPrintRoundMissingText(Table table, const QString& round, const std::vector<int>& rounds);

QWidget* CreateDrawPrintBox();
