#pragma once
// The result entry window "EResultats": the competition box, the remaining-matches
// counters of each table, the look-up of a team's match and the score boxes.
#include "core/codes.h"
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
    // recorded results and the team picker call it): its first team in equipe1_,
    // its second in equipe2_, the table's name in label5_. False when there is no
    // such match.
    bool showMatch(Table table, int match);
    // How showMatch fills the score boxes.
    enum class ScoreFill {
        Typed,        // the stored figures when they were typed (the look-up's rule)
        TypedWords,   // the same, the special results as their words
        Stored,       // the stored figures, typed or not
        StoredWords,  // the same, the special results as their words
        Empty,        // both boxes emptied
    };
    bool showMatch(Table table, int match, ScoreFill fill);
    // Puts a bye into the boxes: its team in equipe1_, the bye text in equipe2_,
    // and locks the score boxes while it stands there (the next look-up, shown
    // match or clearing unlocks them). False when the match is no bye.
    bool showBye(Table table, int match);
    // Background colours of the two team boxes.
    void setTeamBoxColours(const QColor& team1, const QColor& team2);
    // A team picked in the team picker: written into the team box that has the
    // focus (equipe1_ when neither has it).
    void notePickedTeam(int team);
    // After a pick that found no match: both team boxes emptied, label5_ showing
    // the name of table B.
    void showNoCurrentMatch();
    // Brings the window to the front with the focus in score1_.
    void focusFirstScore();
    // The match the boxes hold (no table, match 0, when the team boxes were typed by hand).
    std::optional<Table> shownTable() const { return shownTable_; }
    int shownMatch() const { return shownMatch_; }
    // The figures in the score boxes were typed since the last save (stored as score_reel).
    bool scoreTyped() const { return scoreTyped_; }

protected:
    bool filterEvent(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    ResultEntryWindow();
    void buildControls();
    void initResultEntry();
    void selectEntryCompetition();
    // The matches left to play of each table whose round is under way, beside its name;
    // nothing for a table not drawn.
    void showRemainingCounts();
    void showHeader(const CompetitionHeader& h);
    void clearEntryBoxes();
    void setEntryBoxesReadOnly(bool readOnly);
    void findTeamMatch();
    void validateScoreEntry(QLineEdit* box);
    void saveMatchResult(SaveFrom from);
    // After Non to the replace question: the match's stored result in the boxes, as
    // typed or won, and the focus back in the box that asked (the first score box when
    // none of the four had it), its text selected for another figure.
    void showStoredResult(const MatchRow& row, QWidget* asking);
    void recordNominalWin(QLineEdit* teamBox);
    void requireTeamsBeforeScore(QLineEdit* box);
    void showTableBWindow();
    void dropShownMatch();
    void unlockBye();
    void placeWindow();

    QLabel* label1_ = nullptr;
    CompetitionChooser* listconcours_ = nullptr;
    QLabel* datet_ = nullptr;
    QLabel* typet_ = nullptr;
    QLabel* categorie_ = nullptr;
    QLabel* lieut_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* tourP1_ = nullptr;
    QLabel* label3_ = nullptr;
    QLabel* tourC1_ = nullptr;
    QFrame* line1_ = nullptr;
    QLabel* label5_ = nullptr;
    QLabel* label4_ = nullptr;
    QLineEdit* equipe1_ = nullptr;
    QLineEdit* equipe2_ = nullptr;
    QLineEdit* score1_ = nullptr;
    QLineEdit* score2_ = nullptr;
    QPushButton* hit_ = nullptr;
    QPushButton* manquants_ = nullptr;
    QPushButton* validation_ = nullptr;
    QPushButton* voirb_ = nullptr;

    int competition_ = 0;
    std::optional<Table> shownTable_;
    int shownMatch_ = 0;
    bool scoreTyped_ = false;   // a key went into a score box since the last save
    bool byeLocked_ = false;    // a picked bye locks the score boxes
    bool busy_ = false;         // a save or a double-click win is running
    bool checkingFocus_ = false;
};

// Captions, labels and tooltips of the result entry window.
void TranslateResultEntry(QWidget* window);
