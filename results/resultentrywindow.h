#pragma once
// The result entry window "EResultats": the competition box, the remaining-matches
// counters of each table, the look-up of a team's match and the score boxes.
#include "platform/windows.h"
#include "results/matchentry.h"

class CompetitionChooser;
class QColor;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class ResultEntryWindow : public WorkWindow {
    Q_OBJECT
public:
    // The window, or nullptr when the database holds no competition (the
    // competition record window is shown instead).
    static ResultEntryWindow* create();

    // The competition chosen in the competition box: every look-up and save uses it.
    int competition() const { return competition_; }
    // Puts a stored match into the entry boxes (the windows of missing and
    // recorded results and the team picker call it): its first team in Equipe1,
    // its second in Equipe2, the table's name in Label5. False when there is no
    // such match.
    bool showMatch(int table, int match);
    // How showMatch fills the score boxes.
    enum class ScoreFill {
        Typed,        // the stored figures when they were typed (the look-up's rule)
        TypedWords,   // the same, the special results as their words
        Stored,       // the stored figures, typed or not
        Empty,        // both boxes emptied
    };
    bool showMatch(int table, int match, ScoreFill fill);
    // Puts a bye into the boxes: its team in Equipe1, the bye text in Equipe2,
    // and locks the score boxes while it stands there (the next look-up, shown
    // match or clearing unlocks them). False when the match is no bye.
    bool showBye(int table, int match);
    // Background colours of the two team boxes.
    void setTeamBoxColours(const QColor& team1, const QColor& team2);
    // A team picked in the team picker: written into the team box that has the
    // focus (Equipe1 when neither has it).
    void notePickedTeam(int team);
    // After a pick that found no match: both team boxes emptied, Label5 showing
    // the name of table B.
    void showNoCurrentMatch();
    // Brings the window to the front with the focus in Score1.
    void focusFirstScore();
    // The match the boxes hold (0 when the team boxes were typed by hand).
    int shownTable() const { return shownTable_; }
    int shownMatch() const { return shownMatch_; }

protected:
    bool filterEvent(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ResultEntryWindow();
    void buildControls();
    void initResultEntry();
    void selectEntryCompetition();
    void showHeader(const CompetitionHeader& h);
    void clearEntryBoxes();
    void setEntryBoxesReadOnly(bool readOnly);
    void findTeamMatch();
    void validateScoreEntry(QLineEdit* box);
    void saveMatchResult(SaveFrom from);
    void recordNominalWin(QLineEdit* teamBox);
    void requireTeamsBeforeScore(QLineEdit* box);
    void showTableBWindow();
    void dropShownMatch();
    void unlockBye();
    void placeWindow();

    QLabel* Label1 = nullptr;
    CompetitionChooser* listconcours = nullptr;
    QLabel* datet = nullptr;
    QLabel* typet = nullptr;
    QLabel* categorie = nullptr;
    QLabel* lieut = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* tour_P1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* tour_c1 = nullptr;
    QFrame* Line1 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* Equipe1 = nullptr;
    QLineEdit* Equipe2 = nullptr;
    QLineEdit* Score1 = nullptr;
    QLineEdit* Score2 = nullptr;
    QPushButton* hit = nullptr;
    QPushButton* manquants = nullptr;
    QPushButton* VALIDATION = nullptr;
    QPushButton* voirb = nullptr;

    int competition_ = 0;
    int shownTable_ = 0;
    int shownMatch_ = 0;
    bool byeLocked_ = false;    // a picked bye locks the score boxes
    bool busy_ = false;         // a save or a double-click win is running
    bool checkingFocus_ = false;
};

// Captions, labels and tooltips of the result entry window; resets gScoreTyped.
void TranslateResultEntry(QWidget* window);
