#pragma once
// The competition record "Econcours": create, edit, delete and duplicate a competition.
#include "core/competitions.h"
#include "platform/windows.h"

class CompetitionChooser;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

class CompetitionRecordWindow : public WorkWindow {
    Q_OBJECT
public:
    CompetitionRecordWindow();

    // The number proposed for a new competition (highest + 1), 0 until proposed.
    int nextNumber() const { return nextNumber_; }
    // The competition whose fields are shown, 0 when none is loaded.
    int loadedCompetition() const { return loaded_; }
    QString typeGuard() const { return typeGuard_; }

    // Activation: lists, number proposal, focus to the date.
    void InitCompetitionRecord();
    // Refills the number list; proposes a new number unless keepLoaded and a
    // competition is loaded into the fields.
    void majrefconcours(bool keepLoaded = false);
    void ClearCompetitionFields();
    void LoadCompetitionRecord();
    // Returns true when the discipline passed.
    bool checkDisciplineBox();
    void saveCompetition();
    void deleteCompetition();
    void duplicateCompetition();

protected:
    void onActivated() override;
    void resizeEvent(QResizeEvent* e) override;
    bool filterEvent(QObject* watched, QEvent* e) override;

private:
    // The constructor's steps, in the order the controls are made.
    void buildNumberBox();
    void buildRecordBoxes();
    void buildTableBoxes();
    void buildButtons();
    void connectButtons();
    void setRecordTabOrder();
    QLabel* label(const char* name, const QString& text, int left, int top, int width, int height);
    // The competition number the box stands for (kept beside its text, or typed); 0 when none.
    int numberInBox() const;
    // Empties the date, place, organiser, discipline and category.
    void emptyFields();
    void tick(QCheckBox* box);
    void focusBox(CompetitionBox box);
    void moveFocus(QWidget* to);

    CompetitionChooser* number_;
    QLabel* numberLabel_;
    QLineEdit* date_;
    QLineEdit* place_;
    QLineEdit* organiser_;
    QComboBox* discipline_;
    QComboBox* category_;
    QCheckBox* check1_;
    QCheckBox* check2_;
    QCheckBox* check3_;
    QPushButton* list_;
    QPushButton* duplicate_;
    QPushButton* delete_;
    QPushButton* ok_;

    int nextNumber_ = 0;
    int loaded_ = 0;            // competition loaded into the fields
    QString storedType_;        // its stored discipline
    QString typeGuard_;
    bool movingFocus_ = false;  // our own focus moves do not count as leaving a box
    bool disciplineRefused_ = false;
};

void TranslateCompetitionRecord(QWidget* window);
