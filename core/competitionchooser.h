#pragma once
// The editable competition box of the work windows. Its list holds every
// competition number shown with six digits, each text with its number beside it:
// a number longer than six digits shows cut, and the box still stands for the
// number itself. What the operator types is read as typed, never completed into
// another number.
#include "platform/windows.h"

#include <QComboBox>
#include <optional>
#include <vector>

class QKeyEvent;

class CompetitionChooser : public GuardedWidget<QComboBox> {
    Q_OBJECT
public:
    // What the Right arrow does in the box: choose like Enter, or choose only when
    // the text reads as a number (otherwise it moves the cursor).
    enum class RightArrow { Chooses, ChoosesNumber };

    explicit CompetitionChooser(QWidget* parent = nullptr, RightArrow right = RightArrow::Chooses);

    // The list becomes these numbers, in this order.
    void setNumbers(const std::vector<int>& numbers);
    // The list becomes every stored competition number, ascending.
    void fillWithCompetitions();
    void addNumber(int number);
    // Shows the number with six digits; the box stands for it until the operator edits the text.
    void showNumber(int number);
    // Empties the text.
    void clearText();

    // The number the box stands for: the one shown or taken from the list, else the
    // text as typed read as a whole number; nullopt when the text is no whole number
    // within the integer range.
    std::optional<int> number() const;
    // True when number() names a stored competition.
    bool exists() const;

signals:
    // Enter, or the Right arrow, in the box; number is number(), 0 when the text is none.
    void chosen(int number);
    // A number taken from the list (a click in the list, the arrow keys, the wheel).
    void picked(int number);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool choosesOn(const QKeyEvent* k) const;
    void remember(int number, const QString& text);

    RightArrow right_;
    bool standing_ = false;     // the text is the one shown for shownNumber_
    QString shownText_;
    int shownNumber_ = 0;
};
