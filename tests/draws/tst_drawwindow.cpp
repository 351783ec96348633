/*
 * Tests the draw window and the draw and cancel functions behind it, each case on a fresh
 * TestDatabase, by clicking the window's widgets and then reading the scores, concours, tnequipes
 * and tirages_zub tables back. Message boxes are answered by a BoxScript queue or a custom
 * answerer, so each test both chooses the answers and records the texts that were asked. The
 * helpers in the anonymous namespace count rows, read one concours column, save a typed 13-7
 * result the way the result entry does, build a competition with both tables drawn, and snapshot
 * every table a draw writes. CommitAtNextBegin and CommitElsewhereWhileLocked put a commit from a
 * second SQLite connection between a draw's checks and its write lock. cleanup closes every window
 * after each test so no window carries over into the next one.
 */
#include "core/messages.h"
#include "core/competitionstate.h"
#include "core/state.h"
#include "draws/drawswindows.h"
#include "draws/drawwindow.h"
#include "draws/participationwindow.h"
#include "draws/tabledraw.h"
#include "platform/database.h"
#include "results/matchentry.h"
#include "tests/support/placeholders.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <sqlite3.h>

namespace {

// Counts the score rows of one table of a competition over all its rounds, with TableCode giving
// the value stored in the tableau column.
int rowsOf(int competition, Table table)
{
    return scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = ?", {competition, TableCode(table)}).toInt();
}

// Returns one column of the competition's concours row as an int. The name is formatted into the
// SQL text rather than bound, so callers pass literal column names.
int field(const char* name, int competition)
{
    return scalar(QStringLiteral("SELECT %1 FROM concours WHERE concours = ?").arg(QLatin1String(name)),
                  {competition}).toInt();
}

// The draw window as the navigation shows it.
DrawWindow* openDrawWindow()
{
    // The window is reached through navigation under the name "Tirages". qobject_cast gives null
    // when something else is shown instead, as noCompetitionOpensTheRecord expects on an empty
    // database.
    auto* w = qobject_cast<DrawWindow*>(showWindow(QStringLiteral("Tirages")));
    return w;
}

void closeAll()
{
    CloseAllWindows();
}

// A typed 13-7 result for the match, saved as the result entry saves it.
ResultSaveStatus saveResult(int competition, Table table, int match)
{
    SaveRequest req;
    req.competition = competition;
    req.table = table;
    req.match = match;
    // Both teams are read back from the drawn round-1 row of the match, so the request names the
    // pairing the draw actually stored.
    req.team1 = scalar("SELECT Equipe_1 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 AND rencontre = ?",
                       {competition, TableCode(table), match}).toInt();
    req.team2 = scalar("SELECT Equipe_2 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1 AND rencontre = ?",
                       {competition, TableCode(table), match}).toInt();
    req.score1 = QStringLiteral("13");
    req.score2 = QStringLiteral("7");
    req.typed = true;
    req.tableB = TableBAnswer::No;
    // The save works on the same CompetitionState singleton that the window reads; only its status
    // is kept.
    return SaveMatchResult(CompetitionState::instance(), req).status;
}

// Ten teams, three of them left out of table B, table A drawn from the window and
// table B too unless told otherwise.
int bothTablesDrawn(DrawWindow*& w, bool drawB = true)
{
    BoxScript boxes;
    const int c = InsertCompetition(2);
    // Ten teams make five table-A matches once drawn.
    InsertTeams(c, 10, 3);
    // With teams 2, 4 and 6 set to -1, seven teams remain for table B: three matches and one extra
    // row, four rows in all, which the tests below compare against.
    exec("UPDATE evolution SET complement = -1 WHERE concours = ? AND equipe IN (2, 4, 6)", {c});
    w = openDrawWindow();
    // A single Yes is queued: the first table-A draw asks nothing, so the answer is left for table
    // B's left-out warning. When drawB is false it is never used.
    boxes.answer(Answer::Yes);
    QTest::mouseClick(w->command1_, Qt::LeftButton);
    if (drawB)
        QTest::mouseClick(w->command2_, Qt::LeftButton);
    // The window comes back through the reference and the competition number as the result.
    return c;
}

// Everything a draw writes, for comparing before and after.
QStringList drawnState()
{
    // The tables are joined in a fixed order, so two snapshots can be compared line by line.
    return TableRows(QStringLiteral("scores")) + TableRows(QStringLiteral("tnequipes"))
        + TableRows(QStringLiteral("tirages_zub")) + TableRows(QStringLiteral("concours"));
}

// Commits write from another connection at the moment the program's connection starts
// its next write transaction, after every check made before it and before it takes the
// write lock: only what is read inside the transaction can see that write.
class CommitAtNextBegin {
public:
    // The SQLITE_TRACE_STMT callback fires as each statement of the program's connection starts to
    // run, before it takes any lock.
    explicit CommitAtNextBegin(QString write) : write_(std::move(write))
    {
        const QVariant h = Database::connection().driver()->handle();
        // The QVariant returned by the QSQLITE driver holds a sqlite3 pointer, so its data is a
        // pointer to that pointer.
        handle_ = *static_cast<sqlite3* const*>(h.data());
        sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &CommitAtNextBegin::seen, this);
    }
    // A zero mask removes the callback, so SQLite never calls it again with a pointer to a
    // destroyed object.
    ~CommitAtNextBegin() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
    bool armed = false;      // set when the next BEGIN is the one to precede
    // Set once the other connection's write has succeeded; after that, later BEGINs pass
    // untouched. If the write fails, this stays false and the write is tried again at the next
    // BEGIN.
    bool committed = false;
    // Joins the query's error text and the connection's error text when the commit fails.
    QString error;
private:
    static int seen(unsigned, void* self, void* statement, void*)
    {
        auto* me = static_cast<CommitAtNextBegin*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        // Only a statement whose text starts with BEGIN triggers the write, and only once the test
        // has armed the object. A null text is skipped.
        if (me->armed && !me->committed && sql && QByteArray(sql).startsWith("BEGIN"))
            me->commitElsewhere();
        // SQLite expects 0 from a trace callback.
        return 0;
    }
    void commitElsewhere()
    {
        const QString name = QStringLiteral("another program");
        {
            // A separately named connection to the same database file, so the write goes through a
            // connection the program does not use.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(databasePath());
            QSqlQuery q(other);
            // The write runs outside any transaction, so it commits as soon as it runs. If open
            // fails, the query is never tried.
            committed = other.open() && q.exec(write_);
            if (!committed)
                error = q.lastError().text() + other.lastError().text();
            // The query and the connection are released before the block ends, and removeDatabase
            // runs only after the block, once no QSqlDatabase copy is left in use.
            q = QSqlQuery();
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    QString write_;
    sqlite3* handle_ = nullptr;
};

} // namespace

class TestDrawWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The honours and competition record windows are placeholders, so navigating to them can
        // be checked just by finding them by name.
        RegisterDrawWindows();
        RegisterPlaceholders({WindowId::Honours, WindowId::CompetitionRecord});
    }
    // Runs after every test function, so a window left open by a failing test does not reach the
    // next one.
    void cleanup() { closeAll(); }

    void noCompetitionOpensTheRecord()
    {
        TestDatabase db;
        // With no competition the draw window does not open; the competition record opens in its
        // place.
        QVERIFY(!openDrawWindow());
        QVERIFY(findWindow(QStringLiteral("Econcours")));
        QVERIFY(!findWindow(QStringLiteral("Tirages")));
    }

    void firstActivationShowsHighestCompetition()
    {
        TestDatabase db;
        InsertCompetition(2);
        // Opened last, this competition is the one the window selects on its first showing; the
        // list still holds both competitions.
        const int c = InsertCompetition(1);
        InsertTeams(c, 6, 1);
        DrawWindow* w = openDrawWindow();
        QVERIFY(w);
        QCOMPARE(CompetitionState::instance().competition(), c);
        QCOMPARE(w->listconcours_->count(), 2);
        // The list shows competition numbers zero-padded to six digits.
        QCOMPARE(w->listconcours_->currentText(), ZeroPad(c, 6));
        QCOMPARE(w->label2_->text(), QStringLiteral("6 ") + msg(74));
        QCOMPARE(w->tourP_->text(), msg(15) + QStringLiteral(": 6  équipes"));
        QVERIFY(w->hit_->isVisible());
        QVERIFY(w->command1_->isVisible());
        // The competition was created with 1, and the table-B draw button stays hidden.
        QVERIFY(!w->command2_->isVisible());   // one table only
        QVERIFY(w->imprimer_->isEnabled());
        QCOMPARE(w->imprimer_->toolTip(), QStringLiteral("Imprimer le tirage"));
        // The honours button opens the window named "palmares".
        QTest::mouseClick(w->hit_, Qt::LeftButton);
        QVERIFY(findWindow(QStringLiteral("palmares")));
    }

    void choosingACompetition()
    {
        TestDatabase db;
        BoxScript boxes;
        const int a = InsertCompetition(2);
        const int b = InsertCompetition(2);
        InsertTeams(a, 3, 3);
        DrawWindow* w = openDrawWindow();
        QCOMPARE(CompetitionState::instance().competition(), b);
        // Competition b has no teams, so table A's line is empty.
        QVERIFY(w->tourP_->text().isEmpty());
        w->listconcours_->setEditText(QString::number(a));
        QTest::keyClick(w->listconcours_, Qt::Key_Return);
        QCOMPARE(CompetitionState::instance().competition(), a);
        QCOMPARE(w->tourC_->text(), msg(16) + QStringLiteral(": 3  équipes"));
        QVERIFY(w->command2_->isVisible());
        // An unknown number is refused: the competition stays the current one.
        boxes.answer(Answer::Ok);
        w->listconcours_->setEditText(QStringLiteral("999"));
        // The right arrow key checks the typed number just as Return does; 999 gets message 91.
        QTest::keyClick(w->listconcours_, Qt::Key_Right);
        QCOMPARE(boxes.texts, QStringList{msg(91)});
        QCOMPARE(CompetitionState::instance().competition(), a);
        // After the refusal the box shows the current competition again, padded.
        QCOMPARE(w->listconcours_->currentText(), ZeroPad(a, 6));
        // Not a number: the box is emptied.
        w->listconcours_->setEditText(QStringLiteral("abc"));
        QTest::keyClick(w->listconcours_, Qt::Key_Return);
        // Text that is not a number clears the box without a message, and the competition stays as
        // it was.
        QCOMPARE(w->listconcours_->currentText(), QString());
        QCOMPARE(CompetitionState::instance().competition(), a);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.unexpected.isEmpty());
    }

    void drawRedrawAndResults()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        InsertTeams(c, 8, 3);
        DrawWindow* w = openDrawWindow();
        // The first draw asks nothing; eight teams make four matches.
        QTest::mouseClick(w->command1_, Qt::LeftButton);
        QCOMPARE(rowsOf(c, Table::A), 4);
        QVERIFY(w->tourP_->text().endsWith('\n' + msg(59)));
        QVERIFY(!w->command1_->isVisible());
        QCOMPARE(CompetitionState::instance().currentRound(Table::A), 1);
        QVERIFY(boxes.texts.isEmpty());

        // The progression built the structure meanwhile; a redraw answered No keeps all.
        exec("UPDATE concours SET nbtours_a = 4 WHERE concours = ?", {c});
        exec("INSERT INTO tnequipes (concours, tableau, tour) VALUES (?, 1, 1)", {c});
        exec("INSERT INTO tirages_zub (concours, tableau, tour, rencontre) VALUES (?, 1, 2, 5)", {c});
        CompetitionState::instance().setRoundCount(Table::A, 4);
        w->RefreshDrawWindow();
        QVERIFY(w->command1_->isVisible());
        const QVariant firstTeam = scalar("SELECT Equipe_1 FROM scores WHERE concours = ? AND rencontre = 1", {c});
        boxes.answer(Answer::No);
        QTest::mouseClick(w->command1_, Qt::LeftButton);
        // Answered No, the redraw question leaves the rows and nbtours_a as they were.
        QCOMPARE(boxes.texts.last(), RedrawQuestionText());
        QCOMPARE(boxes.requests.last().icon, Icon::Exclamation);
        QCOMPARE(rowsOf(c, Table::A), 4);
        QCOMPARE(field("nbtours_a", c), 4);

        // Yes: drawn again, with the structure, template and round count cleared.
        boxes.answer(Answer::Yes);
        QTest::mouseClick(w->command1_, Qt::LeftButton);
        QCOMPARE(rowsOf(c, Table::A), 4);
        // Answered Yes, the redraw resets nbtours_a and the state's round count to 0, empties both
        // structure tables, and leaves tourpri at 1.
        QCOMPARE(field("nbtours_a", c), 0);
        QCOMPARE(CompetitionState::instance().roundCount(Table::A), 0);
        QCOMPARE(scalar("SELECT count(*) FROM tnequipes").toInt(), 0);
        QCOMPARE(scalar("SELECT count(*) FROM tirages_zub").toInt(), 0);
        QCOMPARE(field("tourpri", c), 1);
        // The line says it once, after a redraw as after the first draw.
        QVERIFY(w->tourP_->text().endsWith('\n' + msg(59)));
        // Counting checks that the suffix was replaced, not appended a second time.
        QCOMPARE(w->tourP_->text().count(msg(59)), 1);

        // A result refuses the draw without a question.
        exec("UPDATE scores SET score_1 = 13, score_2 = 4 WHERE concours = ? AND tableau = 1 AND rencontre = 2", {c});
        w->RefreshDrawWindow();
        const int asked = boxes.texts.size();
        boxes.answer(Answer::Ok);
        QTest::mouseClick(w->command1_, Qt::LeftButton);
        QCOMPARE(boxes.texts.size(), asked + 1);
        QCOMPARE(boxes.texts.last(), DrawRefusedText());
        QCOMPARE(rowsOf(c, Table::A), 4);
        QVERIFY(boxes.unexpected.isEmpty());
    }

    // Table B: the left-out warning first; its bye becomes a waiting place while early
    // table-A matches are open, and such a waiting place does not block a redraw.
    void tableBWarningAndWaitingPlace()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        // With Tour_verser at 3, table-A rounds 1 and 2 count as early, so their open matches turn
        // table B's bye into a waiting place.
        exec("UPDATE concours SET Tour_verser = 3 WHERE concours = ?", {c});
        InsertTeams(c, 10, 3);
        exec("UPDATE evolution SET complement = -1 WHERE concours = ? AND equipe IN (2, 4, 6)", {c});
        DrawWindow* w = openDrawWindow();
        QTest::mouseClick(w->command1_, Qt::LeftButton);
        // Ten teams, five table-A matches.
        QCOMPARE(rowsOf(c, Table::A), 5);

        boxes.answer(Answer::No);
        QTest::mouseClick(w->command2_, Qt::LeftButton);
        QCOMPARE(boxes.texts.last(), LeftOutWarningText(3));
        QVERIFY(boxes.texts.last().startsWith(QStringLiteral("Il reste 3 équipe(s) en rouge  pour le tableau B ")));
        QCOMPARE(boxes.requests.last().icon, Icon::Critical);
        // Answered No, the left-out warning stops the table-B draw before anything is written.
        QCOMPARE(rowsOf(c, Table::B), 0);

        boxes.answer(Answer::Yes);
        QTest::mouseClick(w->command2_, Qt::LeftButton);
        QCOMPARE(rowsOf(c, Table::B), 4);   // 7 teams: 3 matches and the waiting place
        // The fourth row carries -9 as second team and in both scores, the form the waiting place
        // takes here.
        QCOMPARE(scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2 AND Equipe_2 = -9"
                        " AND score_1 = -9 AND score_2 = -9 AND rencontre = 4", {c}).toInt(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM scores WHERE tableau = 2 AND Equipe_1 IN (2, 4, 6)").toInt(), 0);
        QCOMPARE(CompetitionState::instance().currentRound(Table::B), 1);
        QVERIFY(w->tourC_->text().endsWith(msg(59)));

        // Two Yes answers, one for the warning and one for the redraw question. Four rows
        // afterwards shows that the waiting place did not block the redraw.
        boxes.answer(Answer::Yes).answer(Answer::Yes);
        w->RefreshDrawWindow();
        QTest::mouseClick(w->command2_, Qt::LeftButton);
        QCOMPARE(boxes.texts.last(), RedrawQuestionText());
        QCOMPARE(rowsOf(c, Table::B), 4);
        QVERIFY(boxes.unexpected.isEmpty());
        QCOMPARE(w->tourC_->text().count(msg(59)), 1);

        // No open table-A match below the transfer round: the bye stays a bye.
        exec("UPDATE scores SET score_1 = 13, score_2 = 7 WHERE concours = ? AND tableau = 1", {c});
        LaunchRequest again{c, Table::B, false, true, true};
        QCOMPARE(LaunchDraw(CompetitionState::instance(), again).step, LaunchStep::Drawn);
        QCOMPARE(scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 2 AND Equipe_2 = 0", {c}).toInt(),
                 1);
    }

    void cancelFlows()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        InsertTeams(c, 13, 3);
        DrawWindow* w = openDrawWindow();
        QTest::mouseClick(w->command1_, Qt::LeftButton);
        QTest::mouseClick(w->command2_, Qt::LeftButton);
        // Thirteen teams with none left out give seven table-B rows, as they give seven in table
        // A.
        QCOMPARE(rowsOf(c, Table::B), 7);
        exec("UPDATE concours SET nbtours_a = 5 WHERE concours = ?", {c});
        exec("INSERT INTO tnequipes (concours, tableau, tour) VALUES (?, 1, 1)", {c});

        // No to the question: nothing happens.
        boxes.answer(Answer::No);
        // A right click on table A's line asks whether to cancel the first round, here with
        // message 62.
        QTest::mouseClick(w->tourP_, Qt::RightButton);
        QCOMPARE(boxes.texts.last(), msg(62));
        QCOMPARE(rowsOf(c, Table::A), 7);
        // A left click does nothing at all.
        QTest::mouseClick(w->tourP_, Qt::LeftButton);
        // Still one text: the left click asked nothing.
        QCOMPARE(boxes.texts.size(), 1);

        boxes.answer(Answer::Yes);
        QTest::mouseClick(w->tourP_, Qt::RightButton);
        // The cancel removes only table A's rows and resets nbtours_a, tourpri, the current round
        // and the structure. The draw button, the cadrage box and label3 come back.
        QCOMPARE(rowsOf(c, Table::A), 0);
        QCOMPARE(rowsOf(c, Table::B), 7);   // table B keeps its draw
        QCOMPARE(field("nbtours_a", c), 0);
        QCOMPARE(field("tourpri", c), 0);
        QCOMPARE(CompetitionState::instance().currentRound(Table::A), 0);
        QCOMPARE(scalar("SELECT count(*) FROM tnequipes").toInt(), 0);
        QVERIFY(w->tourP_->text().endsWith('\n' + msg(60)));
        QVERIFY(!w->tourP_->text().contains(msg(59)));
        QVERIFY(w->command1_->isVisible());
        QVERIFY(w->cadrage_[TableIndex(Table::A)]->isVisible());
        QVERIFY(w->label3_->isVisible());

        // Cancelled already: message 61 after the question.
        boxes.answer(Answer::Yes).answer(Answer::Ok);
        // Yes to the question, then Ok to message 61, because table A has nothing left to cancel.
        QTest::mouseClick(w->tourP_, Qt::RightButton);
        QCOMPARE(boxes.texts.last(), msg(61));

        // Draw again with the cadrage box ticked: 5 matches and 3 rows passing round 1.
        w->cadrage_[TableIndex(Table::A)]->setChecked(true);
        QTest::mouseClick(w->command1_, Qt::LeftButton);
        // Thirteen teams with the cadrage box ticked: 5 matches take 10 teams and 3 rows carry the
        // other 3, so 8 rows, the 3 passing rows having score_1 = 0.
        QCOMPARE(rowsOf(c, Table::A), 8);
        QCOMPARE(scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = 1 AND score_1 = 0", {c}).toInt(), 3);
        QVERIFY(w->tourP_->text().endsWith('\n' + msg(59)));
        QVERIFY(!w->tourP_->text().contains(msg(60)));
        QVERIFY(!w->cadrage_[TableIndex(Table::A)]->isVisible());

        // With a result, the cancel is refused and nothing is removed.
        exec("UPDATE scores SET score_1 = 13, score_2 = 2 WHERE concours = ? AND tableau = 2 AND rencontre = 1", {c});
        boxes.answer(Answer::Yes).answer(Answer::Ok);
        // One scored table-B match makes the cancel refused after the question; all seven rows
        // stay.
        QTest::mouseClick(w->tourC_, Qt::RightButton);
        QCOMPARE(boxes.texts.last(), CancelRefusedText());
        QCOMPARE(rowsOf(c, Table::B), 7);
        QVERIFY(boxes.unexpected.isEmpty());
    }

    // The table-B list opened by "B" stands beside the window and writes: after each
    // switch made in it, table B's line and draw button show the teams taking part.
    void followsTheSwitchesOfItsTableBList()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        InsertTeams(c, 4, 3);
        // Only team 1 keeps its place in table B at the start.
        exec("UPDATE evolution SET complement = -1 WHERE concours = ? AND equipe > 1", {c});
        DrawWindow* w = openDrawWindow();
        QVERIFY(w);
        QTest::mouseClick(w->voirb_, Qt::LeftButton);
        auto* list = qobject_cast<ParticipationWindow*>(WaitForWindow(QStringLiteral("TableauB")));
        QVERIFY(list);
        QVERIFY(!w->command2_->isVisible());   // one team takes part
        QVERIFY(w->tourC_->text().isEmpty());
        struct Step {
            int team;   // switched
            int takingPart;
        };
        // Each click flips one team: 2 and 3 join (2, then 3 teams), 1 and 2 leave (2, then 1),
        // and 4 joins (2).
        for (const Step& step : {Step{2, 2}, Step{3, 3}, Step{1, 2}, Step{2, 1}, Step{4, 2}}) {
            ClickCell(list->lesEquipes_, step.team, 1);   // the teams' lines, by number
            QCOMPARE(ScalarInt("SELECT count(*) FROM evolution WHERE concours = ? AND complement = 1", {c}),
                     step.takingPart);
            // The line and the draw button appear only when more than one team takes part. label2
            // keeps the total of 4, since switches do not change it.
            const QString line = step.takingPart > 1 ? msg(16) + QStringLiteral(": %1  équipes").arg(step.takingPart)
                                                     : QString();
            QCOMPARE(w->tourC_->text(), line);
            QCOMPARE(w->command2_->isVisible(), step.takingPart > 1);
            QCOMPARE(w->label2_->text(), QStringLiteral("4 ") + msg(74));
        }
        QVERIFY(boxes.unexpected.isEmpty());
    }

    void tooFewTeams()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        InsertTeams(c, 3, 1);
        // Team 9 is added with complement 1, and the window then counts a single table-B team.
        exec("INSERT INTO evolution (concours, equipe, complement) VALUES (?, 9, 1)", {c});
        DrawWindow* w = openDrawWindow();
        QVERIFY(!w->command2_->isVisible());   // one team in table B
        QVERIFY(w->tourC_->text().isEmpty());
        LaunchRequest request{c, Table::B, false, false, false};
        // Called directly, the draw stops at TooFewTeams without a box and leaves tourcom at 0.
        QCOMPARE(LaunchDraw(CompetitionState::instance(), request).step, LaunchStep::TooFewTeams);
        QCOMPARE(field("tourcom", c), 0);
        QVERIFY(boxes.texts.isEmpty());
    }

    // A result saved while a question of the draw is being answered wins over the
    // draw: nothing is drawn again and the operator is told why.
    void resultSavedWhileAQuestionIsAnswered_data()
    {
        QTest::addColumn<Table>("table");
        // savedOn is the box text whose appearance triggers the save; asked is every text
        // expected, in order.
        QTest::addColumn<QString>("savedOn");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("table A, redraw question") << Table::A << RedrawQuestionText()
                                                  << QStringList{RedrawQuestionText(), DrawRefusedText()};
        // A table-B draw always shows the left-out warning first, so the redraw question comes
        // second in the last row.
        QTest::newRow("table B, left-out warning") << Table::B << LeftOutWarningText(3)
                                                   << QStringList{LeftOutWarningText(3), DrawRefusedText()};
        QTest::newRow("table B, redraw question")
            << Table::B << RedrawQuestionText()
            << QStringList{LeftOutWarningText(3), RedrawQuestionText(), DrawRefusedText()};
    }
    void resultSavedWhileAQuestionIsAnswered()
    {
        QFETCH(Table, table);
        QFETCH(QString, savedOn);
        QFETCH(QStringList, asked);
        TestDatabase db;
        DrawWindow* w = nullptr;
        const int c = bothTablesDrawn(w);
        QVERIFY(w);
        QCOMPARE(rowsOf(c, Table::B), 4);

        QStringList texts;
        ResultSaveStatus saved = ResultSaveStatus::Failed;
        QStringList afterSave;
        // Ok-only boxes get Ok and every question gets Yes; when the chosen text appears, the
        // result is saved and a snapshot taken before the answer is returned.
        setBoxAnswerer([&](const BoxRequest& r) {
            texts << r.text;
            if (r.text == savedOn) {
                saved = saveResult(c, table, 1);
                afterSave = drawnState();
            }
            return BoxReply{r.buttons == Buttons::Ok ? Answer::Ok : Answer::Yes, QString()};
        });
        QTest::mouseClick(table == Table::A ? w->command1_ : w->command2_, Qt::LeftButton);
        // The default answerer is put back so later tests do not use this lambda.
        setBoxAnswerer({});

        QCOMPARE(saved, ResultSaveStatus::Saved);
        QCOMPARE(texts, asked);
        // Nothing changed after the save: the draw stored nothing of its own once it saw the
        // result.
        QCOMPARE(drawnState(), afterSave);
        QCOMPARE(scalar("SELECT score_1 || '-' || score_2 FROM scores WHERE concours = ? AND tableau = ? AND tour = 1"
                        " AND rencontre = 1", {c, TableCode(table)}).toString(), QStringLiteral("13-7"));
    }

    // Another connection commits a write after the draw (or the cancel of a draw) has read
    // the table and while it waits for the write lock: it reads again under the lock, keeps
    // that write and stores nothing of its own.
    void writeCommittedWhileTheDrawWaitsForTheLock_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<Table>("table");
        QTest::addColumn<bool>("drawnBefore");
        QTest::addColumn<QString>("write");
        // written and kept are WHERE clauses pasted into count queries; each must match exactly
        // one row after the test.
        QTest::addColumn<QString>("written");   // the rows that write touches
        QTest::addColumn<QString>("kept");      // the one row it leaves
        QTest::addColumn<int>("step");
        // Neither clause filters on concours, as the test database holds a single competition.
        const auto result = [](Table table) {
            return QStringLiteral("UPDATE scores SET score_1 = 13, score_2 = 7, score_reel = 1"
                                  " WHERE tableau = %1 AND tour = 1 AND rencontre = 1").arg(TableCode(table));
        };
        const auto match1 = [](Table table) {
            return QStringLiteral("tableau = %1 AND tour = 1 AND rencontre = 1").arg(TableCode(table));
        };
        for (Table table : {Table::A, Table::B}) {
            QTest::addRow("draw, result in table %c", table == Table::A ? 'A' : 'B')
                << false << table << true << result(table) << match1(table)
                << match1(table) + QStringLiteral(" AND score_1 = 13 AND score_2 = 7") << int(LaunchStep::HasResults);
            QTest::addRow("cancel, result in table %c", table == Table::A ? 'A' : 'B')
                << true << table << true << result(table) << match1(table)
                << match1(table) + QStringLiteral(" AND score_1 = 13 AND score_2 = 7") << int(CancelStep::HasResults);
        }
        // Table B left undrawn, the other connection inserts one table-B row for each concours
        // row, which is one row here, and the draw has to stop at AlreadyDrawn.
        QTest::newRow("draw, table B drawn meanwhile")
            << false << Table::B << false
            << QStringLiteral("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2)"
                              " SELECT concours, 2, 1, 1, 1, 3 FROM concours")
            << QStringLiteral("tableau = 2") << match1(Table::B) + QStringLiteral(" AND Equipe_1 = 1 AND Equipe_2 = 3")
            << int(LaunchStep::AlreadyDrawn);
    }
    void writeCommittedWhileTheDrawWaitsForTheLock()
    {
        QFETCH(bool, cancel);
        QFETCH(Table, table);
        QFETCH(bool, drawnBefore);
        QFETCH(QString, write);
        QFETCH(QString, written);
        QFETCH(QString, kept);
        QFETCH(int, step);
        TestDatabase db;
        DrawWindow* w = nullptr;
        const int c = bothTablesDrawn(w, drawnBefore);
        QVERIFY(w);
        // Rows outside the write must come out of the call unchanged; the check is only meaningful
        // if some exist.
        const QString others = QStringLiteral("NOT (%1)").arg(written);
        const QStringList before = TableRows(QStringLiteral("scores"), others);
        QVERIFY(!before.isEmpty());

        int outcome = -1;
        QString error;
        const bool committed = CommitElsewhereWhileLocked(write, [&] {
            if (cancel) {
                outcome = int(CancelFirstRound(CompetitionState::instance(), c, table));
            } else {
                LaunchRequest request{c, table, false, true, true};
                outcome = int(LaunchDraw(CompetitionState::instance(), request).step);
            }
        }, &error);
        QVERIFY2(committed, qPrintable(error));
        QCOMPARE(outcome, step);
        QCOMPARE(TableRows(QStringLiteral("scores"), others), before);
        // Exactly one row in the written range means the draw or cancel added, kept or removed
        // none there.
        QCOMPARE(ScalarInt(QStringLiteral("SELECT count(*) FROM scores WHERE ") + written), 1);
        QCOMPARE(ScalarInt(QStringLiteral("SELECT count(*) FROM scores WHERE ") + kept), 1);
    }

    // Through the window: the redraw question is answered Yes, and another program stores
    // a result once the draw has made its checks before the lock. The draw stores nothing,
    // the result stays, and the window says the draw is refused.
    void resultStoredElsewhereAfterTheChecksBeforeTheLock_data()
    {
        QTest::addColumn<Table>("table");
        QTest::addColumn<int>("matches");
        QTest::addColumn<QStringList>("asked");
        // Five table-A rows and four table-B rows, as bothTablesDrawn leaves them.
        QTest::newRow("table A") << Table::A << 5 << QStringList{RedrawQuestionText(), DrawRefusedText()};
        QTest::newRow("table B")
            << Table::B << 4 << QStringList{LeftOutWarningText(3), RedrawQuestionText(), DrawRefusedText()};
    }
    void resultStoredElsewhereAfterTheChecksBeforeTheLock()
    {
        QFETCH(Table, table);
        QFETCH(int, matches);
        QFETCH(QStringList, asked);
        TestDatabase db;
        DrawWindow* w = nullptr;
        const int c = bothTablesDrawn(w);
        QVERIFY(w);
        QCOMPARE(rowsOf(c, table), matches);
        const QString match1 = QStringLiteral("concours = %1 AND tableau = %2 AND tour = 1 AND rencontre = 1")
                                   .arg(c).arg(TableCode(table));
        // Match 1 starts with no score, so a 13-7 afterwards can only come from the other
        // connection.
        QCOMPARE(ScalarInt(QStringLiteral("SELECT count(*) FROM scores WHERE score_1 > 0 AND ") + match1), 0);

        // Everything but the match the other program writes, as it was before the click.
        const auto untouched = [&] {
            return TableRows(QStringLiteral("scores"), QStringLiteral("NOT (%1)").arg(match1))
                + TableRows(QStringLiteral("tnequipes")) + TableRows(QStringLiteral("tirages_zub"))
                + TableRows(QStringLiteral("concours"));
        };
        const QStringList before = untouched();

        CommitAtNextBegin elsewhere(QStringLiteral("UPDATE scores SET score_1 = 13, score_2 = 7, score_reel = 1 WHERE ")
                                    + match1);
        QStringList texts;
        setBoxAnswerer([&](const BoxRequest& r) {
            texts << r.text;
            if (r.text == RedrawQuestionText())
                elsewhere.armed = true;
            return BoxReply{r.buttons == Buttons::Ok ? Answer::Ok : Answer::Yes, QString()};
        });
        QTest::mouseClick(table == Table::A ? w->command1_ : w->command2_, Qt::LeftButton);
        setBoxAnswerer({});

        // committed also shows that the draw reached a BEGIN after the question.
        QVERIFY2(elsewhere.committed, qPrintable(elsewhere.error));
        QCOMPARE(texts, asked);
        QCOMPARE(untouched(), before);
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(score_1 || '-' || score_2) FROM scores WHERE ")
                        + match1).toString(), QStringLiteral("13-7"));
        QLabel* line = table == Table::A ? w->tourP_ : w->tourC_;
        // The refused draw leaves the line's suffix there once, as before.
        QCOMPARE(line->text().count(msg(59)), 1);
    }

    void countLabel()
    {
        TestDatabase db;
        QCOMPARE(CountLabel(1, QStringLiteral(" équipe")), QStringLiteral("1  équipe"));
        // The number, one added space and the text, with "s" when the count is more than 1: 2 and
        // " équipe" give "2  équipes".
        QCOMPARE(CountLabel(2, QStringLiteral(" équipe")), QStringLiteral("2  équipes"));
        // Another language active: no count.
        exec("UPDATE traduc SET actif = 0");
        exec("INSERT INTO traduc (numero, icone, actif) VALUES (2, '1.ico', 1)");
        LoadLanguage();
        QCOMPARE(Texts::instance().language(), 2);
        QCOMPARE(CountLabel(2, QStringLiteral(" équipe")), QString());
    }
};

// The moc output is included because the Q_OBJECT test class is defined in this .cpp file.
QTEST_MAIN(TestDrawWindow)
#include "tst_drawwindow.moc"
