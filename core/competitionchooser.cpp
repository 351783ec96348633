#include "core/competitionchooser.h"
#include "core/competitions.h"
#include "core/state.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

CompetitionChooser::CompetitionChooser(QWidget* parent, RightArrow right)
    : GuardedWidget<QComboBox>(parent), right_(right)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Two numbers can show the same six digits; each item keeps its own number.
    setDuplicatesEnabled(true);
    // Inline completion would turn a typed "23456" into "234567".
    setCompleter(nullptr);
    // Enter is taken before the line edit sees it: the box's own handling would pick
    // the first item whose text matches, whatever number it stands for.
    lineEdit()->installEventFilter(this);
    wire(Unguarded("the box's own flag: reaches no logic"), lineEdit(), &QLineEdit::textEdited,
         [this] { standing_ = false; });
    // The windows take the pick through on(): their slots run inside the guard.
    wire(Unguarded("the box's own number, and the pick passed on"), this, &QComboBox::activated, [this](int index) {
        const int n = itemData(index).toInt();
        remember(n, itemText(index));
        emit picked(n);
    });
}

void CompetitionChooser::setNumbers(const std::vector<int>& numbers)
{
    clear();
    for (int n : numbers)
        addNumber(n);
}

void CompetitionChooser::fillWithCompetitions() { setNumbers(AllCompetitionNumbers()); }

void CompetitionChooser::addNumber(int number) { addItem(CompetitionNumberText(number), number); }

void CompetitionChooser::showNumber(int number)
{
    const QString text = CompetitionNumberText(number);
    setCurrentIndex(findData(number));
    setEditText(text);
    remember(number, text);
}

void CompetitionChooser::clearText()
{
    standing_ = false;
    setEditText(QString());
}

void CompetitionChooser::remember(int number, const QString& text)
{
    shownNumber_ = number;
    shownText_ = text;
    standing_ = true;
}

std::optional<int> CompetitionChooser::number() const
{
    const QString text = currentText();
    if (standing_ && text == shownText_)
        return shownNumber_;
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(v);
}

bool CompetitionChooser::exists() const
{
    const std::optional<int> n = number();
    return n && CompetitionExists(*n);
}

bool CompetitionChooser::choosesOn(const QKeyEvent* k) const
{
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        return true;
    if (k->key() != Qt::Key_Right)
        return false;
    if (right_ == RightArrow::Chooses)
        return true;
    return (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && number().has_value();
}

void CompetitionChooser::keyPressEvent(QKeyEvent* e)
{
    if (choosesOn(e)) {
        e->accept();
        emit chosen(number().value_or(0));
        return;
    }
    QComboBox::keyPressEvent(e);
}

bool CompetitionChooser::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lineEdit() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (choosesOn(k)) {
            emit chosen(number().value_or(0));
            return true;
        }
    }
    return QComboBox::eventFilter(watched, e);
}
