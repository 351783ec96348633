#pragma once
// The draw window "Tirages": one line per table with its team count and draw marker,
// the draw buttons, the cancel of a drawn round 1 by a right click on a table's line.
#include "platform/windows.h"
#include "core/codes.h"
#include "core/competitionchooser.h"

class QCheckBox;
class QLabel;
class QPushButton;

// The count part of a status line: "13  équipes" in language 1 (the word passed in
// begins with a blank), the empty text in any other language.
QString CountLabel(int value, const QString& word);

class DrawWindow : public WorkWindow {
    Q_OBJECT
public:
    DrawWindow();

    // Rebuilds the labels, status lines and buttons for the current competition.
    void RefreshDrawWindow();
    // Chooses the competition of the competition box (Enter or Right arrow, or taken from its list).
    void SelectDrawCompetition();
    // The draw buttons of table A / B.
    void LaunchTableDraw(Table table);
    // The right click on a table's status line.
    void CancelTableDraw(Table table);
    void OpenTableB();

    // Controls, by the names the caption procedure and the tests use.
    CompetitionChooser* listconcours_ = nullptr;
    QLabel* label1_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* datet_ = nullptr;
    QLabel* typet_ = nullptr;
    QLabel* categorie_ = nullptr;
    QLabel* lieut_ = nullptr;
    QPushButton* imprimer_ = nullptr;
    QPushButton* voirb_ = nullptr;
    QPushButton* hit_ = nullptr;
    QLabel* tourP_ = nullptr;
    QLabel* tourC_ = nullptr;
    QCheckBox* cadrage_[2] = {};     // by TableIndex: table A, table B
    QLabel* label3_ = nullptr;
    QLabel* label4_ = nullptr;
    QPushButton* command1_ = nullptr;
    QPushButton* command2_ = nullptr;

protected:
    void onActivated() override;
    void resizeEvent(QResizeEvent* e) override;
    bool filterEvent(QObject* watched, QEvent* e) override;

private:
    void InitDrawWindow();
    QLabel* statusLabel(Table table) const { return table == Table::A ? tourP_ : tourC_; }
    QPushButton* drawButton(Table table) const { return table == Table::A ? command1_ : command2_; }
    QLabel* cadrageLabel(Table table) const { return table == Table::A ? label3_ : label4_; }
    QCheckBox* cadrageBox(Table table) const { return cadrage_[TableIndex(table)]; }
};

// The caption procedure of the draw window (acts on the given window).
void TranslateDraws(DrawWindow* w);
// Makes the draw window; nullptr (and the competition record shown) when there is no
// competition at all.
QWidget* CreateDrawWindow();
