#pragma once
// Drives the program's real windows as the operator does: windows and controls
// found by name, text typed key by key, clicks on controls and grid cells, each
// step followed by a short pause for the window to answer. Used by the tests that
// play a whole competition and by the guide pictures tool. A control or window
// that is not there comes back as nullptr: the caller says what that means.
#include "core/codes.h"
#include "platform/grid.h"
#include "platform/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <type_traits>

// Called with a window that did not become active within a second (the guide
// pictures tool notes it; by default nothing is said).
inline std::function<void(QWidget*)> gWindowNotActive;

// Lets deferred deletions run, then the events of ms milliseconds.
inline void Settle(int ms = 30)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(ms);
}

// The window of that name once it is shown, waiting up to waitMs for it.
inline QWidget* WaitForWindow(const QString& name, int waitMs = 3000)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        QWidget* w = findWindow(name);
        if (w && w->isVisible())
            return w;
        if (t.elapsed() > waitMs)
            return nullptr;
        Settle(20);
    }
}

// The control of that name in the window; for a line edit, an editable combo
// box's own edit is taken too.
template <class T> T* FindControl(QWidget* w, const QString& name)
{
    if (!w)
        return nullptr;
    for (QWidget* c : w->findChildren<QWidget*>(name)) {
        if (T* t = qobject_cast<T*>(c))
            return t;
        if constexpr (std::is_same_v<T, QLineEdit>) {
            if (auto* combo = qobject_cast<QComboBox*>(c); combo && combo->lineEdit())
                return combo->lineEdit();
        }
    }
    return nullptr;
}

// Brings the control's window to the front and makes it the active one.
inline void ActivateWindowOf(QWidget* w)
{
    QWidget* top = w->window();
    if (QApplication::activeWindow() != top) {
        top->raise();
        top->activateWindow();
        if (!QTest::qWaitForWindowActive(top, 1000) && gWindowNotActive)
            gWindowNotActive(top);
    }
}

inline void FocusControl(QWidget* w)
{
    ActivateWindowOf(w);
    if (!w->hasFocus()) {
        w->setFocus(Qt::TabFocusReason);
        Settle(10);
    }
}

// Types a text into a box (replacing what it holds), then the key (none with
// Qt::Key_unknown).
inline void TypeInto(QWidget* w, const QString& text, Qt::Key key = Qt::Key_Return)
{
    FocusControl(w);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
    for (const QChar ch : text) {
        if (ch.unicode() < 128)
            QTest::keyClick(w, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    if (key != Qt::Key_unknown)
        QTest::keyClick(w, key);
    Settle(20);
}

inline void ClickOn(QWidget* w, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
{
    ActivateWindowOf(w);
    QTest::mouseClick(w, b, m, w->rect().center());
    Settle(40);
}

// Clicks a grid cell (row and column as the grid numbers them), scrolled into view.
inline void ClickCell(Grid* g, int row, int col, Qt::KeyboardModifiers m = {}, Qt::MouseButton b = Qt::LeftButton)
{
    ActivateWindowOf(g);
    const QModelIndex index = g->model()->index(row, col);
    g->scrollTo(index);
    QRect r = g->visualRect(index);
    if (row >= g->fixedRows() && row > g->topRow() - 1 && r.center().y() < 0) {
        g->setTopRow(row);
        r = g->visualRect(index);
    }
    QTest::mouseClick(g->viewport(), b, m, r.center());
    Settle(40);
}

// Everything a grid shows and keeps, row by row: each cell's text and colour, then
// the row's value.
inline QStringList GridContents(const Grid* g)
{
    QStringList rows;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->cols(); ++c)
            cells << g->textMatrix(r, c) + QLatin1Char('/') + g->cellBackColor(r, c).name();
        rows << cells.join(QLatin1Char('|')) + QLatin1Char('#') + g->rowData(r).toStringList().join(QLatin1Char(','));
    }
    return rows;
}

// A match line still to play, as the missing-results window shows it: its table, its
// grid row and its two real teams.
struct PendingMatch {
    Table table = Table::A;
    int row = 0;
    int team1 = 0;
    int team2 = 0;
};

// The lines of the missing-results window with two real teams.
inline QList<PendingMatch> PendingMatches(QWidget* missing)
{
    QList<PendingMatch> out;
    const QList<Grid*> grids = missing->findChildren<Grid*>();
    for (Grid* g : grids) {
        const Table table = g->property("controlIndex").isValid() ? TableAtIndex(g->property("controlIndex").toInt())
                          : g->x() < missing->width() / 3 ? Table::A : Table::B;
        for (int r = g->fixedRows(); r < g->rows(); ++r) {
            bool ok1 = false, ok2 = false;
            const int t1 = g->textMatrix(r, 1).trimmed().toInt(&ok1);
            const int t2 = g->textMatrix(r, 2).trimmed().toInt(&ok2);
            if (ok1 && ok2 && t1 > 0 && t2 > 0)
                out << PendingMatch{table, r, t1, t2};
        }
    }
    return out;
}
