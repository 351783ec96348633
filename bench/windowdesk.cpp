/*
 * Drives the real result-entry and honours windows as a person would: it types into fields with
 * QTest key clicks, clicks buttons found by object name, and runs settle after each action so
 * queued work completes. A result is timed around the Return press that saves it, and the stored
 * scores row is then read back to confirm the save. The file-wide question flags link enter to
 * DeskAnswersTableBQuestion, which the bench's box answerer calls; enter arms them just before the
 * save and disarms them after it, so only that save's table-B question gets the chosen answer.
 * open must succeed before enter.
 */
#include "bench/windowdesk.h"
#include "core/windowids.h"

#include "bench/timings.h"

#include "honours/honourswindow.h"
#include "honours/honourswindows.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/placeholderwindow.h"
#include "platform/windows.h"
#include "results/progression.h"
#include "results/resultentrywindow.h"
#include "results/resultswindows.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <chrono>

namespace {

// The question the next save may ask, and its answer.
bool gExpectQuestion = false;
// The answer given while the flags are armed, and whether the question came during the save.
bool gAnswerYes = false;
bool gAsked = false;

ResultEntryWindow* entryWindow() { return qobject_cast<ResultEntryWindow*>(findWindow(WindowId::ResultEntry)); }

// A null parent gives null, so callers check each child only once.
template <class T> T* child(QWidget* w, const char* name) { return w ? w->findChild<T*>(QLatin1String(name)) : nullptr; }

// Lets the windows do what the last action left them to do (posted events,
// deferred updates, painting) until nothing is left.
void settle()
{
    // At most 8 rounds, ending early once the dispatcher reports nothing processed, so windows
    // that keep posting events cannot hang the run.
    for (int k = 0; k < 8; ++k) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!QCoreApplication::eventDispatcher() || !QCoreApplication::eventDispatcher()->processEvents(
                QEventLoop::AllEvents))
            break;
    }
}

void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus(Qt::OtherFocusReason);
    // The box is cleared first, so the new number is not appended to an old one.
    box->clear();
    QTest::keyClicks(box, text);
}

std::int64_t microsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

void RegisterDeskWindows()
{
    RegisterResultWindows();
    RegisterHonoursWindows();
    // Windows the entry window may name but the desk never opens.
    for (QLatin1StringView name : {WindowId::CompetitionRecord, WindowId::TableBParticipation, WindowId::Main})
        registerWindow(name, [name] { return new PlaceholderWindow(name); });
}

bool DeskAnswersTableBQuestion(const QString& text, bool* yes)
{
    // Returns false unless a save is armed and the text is exactly the table-B question; the
    // caller then counts it as an unexpected box.
    if (!gExpectQuestion || text != TableBQuestionText())
        return false;
    gAsked = true;
    *yes = gAnswerYes;
    return true;
}

bool WindowDesk::open(int competition, QString* error)
{
    competition_ = competition;
    auto* entry = qobject_cast<ResultEntryWindow*>(showWindow(WindowId::ResultEntry));
    if (!entry) {
        *error = QStringLiteral("the result entry window does not open");
        return false;
    }
    settle();
    auto* box = child<QComboBox>(entry, "listconcours");
    if (!box) {
        *error = QStringLiteral("the result entry window has no competition box");
        return false;
    }
    // An editable combo box is typed into through its line edit, otherwise through the box itself.
    QWidget* edit = box->lineEdit() ? static_cast<QWidget*>(box->lineEdit()) : box;
    edit->setFocus(Qt::OtherFocusReason);
    if (box->lineEdit())
        box->lineEdit()->clear();
    QTest::keyClicks(edit, QString::number(competition));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    // The window must show the competition that was typed, or open fails.
    if (entry->competition() != competition) {
        *error = QStringLiteral("the result entry window shows competition %1, not %2")
                     .arg(entry->competition()).arg(competition);
        return false;
    }
    return true;
}

void WindowDesk::close()
{
    // The grids, then honours, then the entry window are closed; deferred deletes are sent so the
    // windows are gone before settle.
    setGridsOpen(false);
    closeHonours();
    closeWindow(WindowId::ResultEntry);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
}

void WindowDesk::setGridsOpen(bool open)
{
    if (open == gridsOpen_)
        return;
    gridsOpen_ = open;
    ResultEntryWindow* entry = entryWindow();
    // Clicks the buttons that open the two grids, then brings the entry window back to the front
    // for the following key clicks.
    if (open && entry) {
        for (const char* button : {"manquants", "VALIDATION"})
            if (auto* b = child<QPushButton>(entry, button))
                QTest::mouseClick(b, Qt::LeftButton);
        settle();
        entry->activateWindow();
        entry->raise();
    } else {
        for (QLatin1StringView name : {WindowId::MissingResults, WindowId::RecordedResults})
            closeWindow(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    settle();
}

ResultDone WindowDesk::enter(const ResultEntry& e, bool answerYes, std::int64_t* micros, std::int64_t* cpuMicros)
{
    ResultDone done;
    ResultEntryWindow* entry = entryWindow();
    auto* team1 = child<QLineEdit>(entry, "Equipe1");
    auto* team2 = child<QLineEdit>(entry, "Equipe2");
    auto* score1 = child<QLineEdit>(entry, "Score1");
    auto* score2 = child<QLineEdit>(entry, "Score2");
    if (!entry || !team1 || !team2 || !score1 || !score2) {
        done.error = QStringLiteral("the result entry window is not open");
        return done;
    }
    // The team's number and Enter: the window finds its match.
    typeInto(team1, QString::number(e.team1));
    QTest::keyClick(team1, Qt::Key_Return);
    settle();
    // Enter on the first team's number must bring up exactly this match and both of its teams.
    if (entry->shownTable() != e.table || entry->shownMatch() != e.match || team1->text() != QString::number(e.team1)
        || team2->text() != QString::number(e.team2)) {
        done.error = QStringLiteral("team %1: the window shows match %2 of table %3 (%4 - %5), not match %6 of table %7")
                         .arg(QString::number(e.team1), QString::number(entry->shownMatch()),
                              QString::number(entry->shownTable() ? TableCode(*entry->shownTable()) : 0),
                              team1->text(), team2->text(), QString::number(e.match),
                              QString::number(TableCode(e.table)));
        return done;
    }
    // The loser's figure in the loser's box; the window completes the winner's 13.
    QLineEdit* box = e.firstWins ? score2 : score1;
    typeInto(box, QString::number(e.loserFigure));
    gExpectQuestion = true;
    gAnswerYes = answerYes;
    gAsked = false;
    // Only the Return in the score box and the settle after it are timed; the typing before it is
    // not.
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t cpu = ProcessCpuMicros();
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    *micros = microsSince(start);
    *cpuMicros = ProcessCpuMicros() - cpu;
    gExpectQuestion = false;
    done.asked = gAsked;

    // The stored row tells whether it was saved.
    SqlRows q = exec("SELECT score_1, score_2 FROM scores WHERE concours = ? AND tableau = ? AND rencontre = ?",
                     {e.competition, TableCode(e.table), e.match});
    // If the first team wins with a loser figure of 7, score_1 must read 13 and score_2 must read
    // 7; a missing or null row means the result was not saved.
    const int winnerScore = 13, loserScore = e.loserFigure;
    if (!q.next() || q.value(0).isNull() || q.value(1).isNull()
        || q.value(0).toInt() != (e.firstWins ? winnerScore : loserScore)
        || q.value(1).toInt() != (e.firstWins ? loserScore : winnerScore)) {
        done.error = QStringLiteral("result of match %1 (table %2) typed into the window but not stored")
                         .arg(e.match).arg(TableCode(e.table));
        return done;
    }
    done.saved = true;
    done.winner = e.firstWins ? e.team1 : e.team2;
    done.loser = e.firstWins ? e.team2 : e.team1;
    return done;
}

std::int64_t WindowDesk::openHonours(bool keepOpen, std::int64_t* cpuMicros)
{
    // Any earlier honours window is closed first, so the click builds a new one inside the timed
    // span.
    closeHonours();
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t cpu = ProcessCpuMicros();
    // Without an entry window or its "hit" button nothing is clicked, and the time covers only
    // settle.
    if (ResultEntryWindow* entry = entryWindow())
        if (auto* b = child<QPushButton>(entry, "hit"))
            QTest::mouseClick(b, Qt::LeftButton);
    settle();
    const std::int64_t micros = microsSince(start);
    *cpuMicros = ProcessCpuMicros() - cpu;
    if (!keepOpen)
        closeHonours();
    return micros;
}

std::int64_t WindowDesk::refillHonours(Table table, std::int64_t* cpuMicros)
{
    auto* honours = qobject_cast<HonoursWindow*>(findWindow(WindowId::Honours));
    Grid* grid = honours ? honours->grid(table) : nullptr;
    // Returns -1 when there is no honours window, no grid for the table, or fewer than 2 rows.
    if (!grid || grid->rows() < 2)
        return -1;
    // The right click lands at the centre of cell (1,1).
    const QPoint p = grid->visualRect(grid->model()->index(1, 1)).center();
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t cpu = ProcessCpuMicros();
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, p);
    settle();
    *cpuMicros = ProcessCpuMicros() - cpu;
    return microsSince(start);
}

void WindowDesk::closeHonours()
{
    if (findWindow(WindowId::Honours)) {
        closeWindow(WindowId::Honours);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
