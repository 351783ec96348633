// What a result's save reads, seen from the statements it runs: everything between
// its own BEGIN and COMMIT, each row it decides from read once, no lock held while the
// table-B question waits for the operator, and the counter shown after it read from
// the rows the save wrote, without a statement of its own, as the result grids open
// beside the entry; the rows of a save rolled back at its commit are shown by neither.
#include "core/competitionstate.h"
#include "core/messages.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "results/matchentry.h"
#include "results/missingresultswindow.h"
#include "results/recordedresultswindow.h"
#include "results/resultswindows.h"
#include "tests/support/placeholders.h"
#include "tests/support/resultrequests.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDriver>
#include <QTest>
#include <functional>
#include <sqlite3.h>

namespace {

sqlite3* handle()
{
    const QVariant h = Database::connection().driver()->handle();
    return *static_cast<sqlite3* const*>(h.data());
}

// The statements run on the program's connection while it lives, with their values.
class StatementLog {
public:
    StatementLog() { sqlite3_trace_v2(handle(), SQLITE_TRACE_STMT, &StatementLog::onStatement, this); }
    ~StatementLog() { sqlite3_trace_v2(handle(), 0, nullptr, nullptr); }
    QStringList statements;
    int count(const QString& fragment) const
    {
        int n = 0;
        for (const QString& s : statements)
            n += s.contains(fragment) ? 1 : 0;
        return n;
    }
private:
    static int onStatement(unsigned, void* self, void* statement, void*)
    {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        static_cast<StatementLog*>(self)->statements << QString::fromUtf8(sql ? sql : "?").simplified();
        sqlite3_free(sql);
        return 0;
    }
};

// A competition with table A drawn over 8 teams (matches 1 to 4) and table B drawn
// with teams 9 and 10 and no result: a table-A loser meets the table-B question.
int competitionWithTableB()
{
    const int c = DrawnCompetition(8, 10);
    AddMatch(c, Table::B, 1, 1, 9, 10);
    exec("UPDATE concours SET tourcom = 1 WHERE concours = ?", {c});
    int number = c;
    CompetitionState::instance().load(number);
    return c;
}

SaveRequest request(int c, int match, int team1, int team2, TableBAnswer answer)
{
    SaveRequest r = TypedTableAResult(c, match, team1, team2, QStringLiteral("13"), QStringLiteral("7"));
    r.from = SaveFrom::Score2;
    r.tableB = answer;
    return r;
}

// Whether another connection to the file takes the write lock at once.
bool writeLockFree()
{
    bool free = false;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(Database::path());
        if (other.open()) {
            QSqlQuery q(other);
            q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
            free = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            q.exec(QStringLiteral("ROLLBACK"));
            q = QSqlQuery();
            other.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return free;
}

// The counter's text for n matches still to play.
QString remainingText(int n)
{
    return QStringLiteral(" %1 %2 %3").arg(msg(109)).arg(n).arg(n > 1 ? msg(4) : msg(108));
}

// The matches of the table still to play, counted from the table.
int pendingInTable(int c, Table table)
{
    return scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = ? AND score_1 IS NULL"
                  " AND Equipe_2 > 0", {c, TableCode(table)}).toInt();
}

// Opens the result entry with both result grids beside it, as the operator does.
QWidget* entryWithGrids()
{
    QWidget* entry = showWindow(QStringLiteral("EResultats"));
    if (!entry)
        return nullptr;
    for (const char* button : {"manquants", "VALIDATION"}) {
        auto* b = entry->findChild<QPushButton*>(QLatin1String(button));
        if (!b)
            return nullptr;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    return entry;
}

// Each grid as it stands against the same grid filled anew.
void checkGridsAsFilled(const QList<ResultGridWindow*>& windows)
{
    for (ResultGridWindow* w : windows) {
        const QList<Grid*> grids = w->findChildren<Grid*>(QStringLiteral("les_resultats"));
        QCOMPARE(grids.size(), 2);
        QList<QStringList> shown;
        for (Grid* g : grids)
            shown << GridContents(g);
        w->fillGrids();
        for (qsizetype k = 0; k < grids.size(); ++k)
            QCOMPARE(shown[k], GridContents(grids[k]));
    }
}

} // namespace

Q_DECLARE_METATYPE(std::function<void()>)

class TestSaveReads : public QObject {
    Q_OBJECT
private slots:
    void saveReadsInsideItsTransaction_data();
    void saveReadsInsideItsTransaction();
    void tableBQuestionHoldsNoLock();
    void counterAfterASaveRunsNoStatement();
    void gridsAfterASaveReadNoRow();
    void aSaveRolledBackIsShownNowhere_data();
    void aSaveRolledBackIsShownNowhere();
};

void TestSaveReads::saveReadsInsideItsTransaction_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("status");
    QTest::newRow("question") << int(TableBAnswer::NotAsked) << "asked";
    QTest::newRow("answered Oui") << int(TableBAnswer::Yes) << "saved";
    QTest::newRow("answered Non") << int(TableBAnswer::No) << "saved";
}

void TestSaveReads::saveReadsInsideItsTransaction()
{
    QFETCH(int, answer);
    QFETCH(QString, status);
    TestDatabase db;
    const int c = competitionWithTableB();
    StatementLog log;
    const ResultSaveOutcome out = SaveMatchResult(CompetitionState::instance(), request(c, 1, 1, 2, TableBAnswer(answer)));
    QCOMPARE(out.status, status == "asked" ? ResultSaveStatus::AskTableB : ResultSaveStatus::Saved);
    const QString all = log.statements.join('\n');
    // One transaction, from its first statement to its last.
    QVERIFY2(log.statements.size() > 2, qPrintable(all));
    QVERIFY2(log.statements.first().startsWith(QLatin1String("BEGIN")), qPrintable(all));
    QVERIFY2(log.statements.last() == QLatin1String("COMMIT"), qPrintable(all));
    QCOMPARE(log.count(QStringLiteral("BEGIN")), 1);
    QCOMPARE(log.count(QStringLiteral("COMMIT")) + log.count(QStringLiteral("ROLLBACK")), 1);
    // The competition's row and the match, each read once.
    QVERIFY2(log.count(QStringLiteral("FROM concours")) == 1, qPrintable(all));
    QVERIFY2(log.count(QStringLiteral("FROM scores WHERE concours = %1 AND tableau = 1 AND rencontre = 1 ").arg(c)) == 1,
             qPrintable(all));
}

void TestSaveReads::tableBQuestionHoldsNoLock()
{
    TestDatabase db;
    const int c = competitionWithTableB();
    const QString before = StoredMatches(c);
    QCOMPARE(SaveMatchResult(CompetitionState::instance(), request(c, 1, 1, 2, TableBAnswer::NotAsked)).status,
             ResultSaveStatus::AskTableB);
    // While the operator reads the question, another program may write; nothing was written.
    QVERIFY(writeLockFree());
    QCOMPARE(StoredMatches(c), before);
}

void TestSaveReads::counterAfterASaveRunsNoStatement()
{
    TestDatabase db;
    const int c = competitionWithTableB();
    QCOMPARE(RemainingMatches(c, Table::A), 4);
    QCOMPARE(RemainingMatches(c, Table::B), 1);
    QCOMPARE(SaveMatchResult(CompetitionState::instance(), request(c, 1, 1, 2, TableBAnswer::Yes)).status,
             ResultSaveStatus::Saved);
    QCOMPARE(SaveMatchResult(CompetitionState::instance(), request(c, 2, 3, 4, TableBAnswer::Yes)).status,
             ResultSaveStatus::Saved);
    StatementLog log;
    const QString a = RemainingMatchesText(c, Table::A);
    const QString b = RemainingMatchesText(c, Table::B);
    QVERIFY2(log.statements.isEmpty(), qPrintable(log.statements.join('\n')));
    // The counts of the rows as they stand.
    QVERIFY(pendingInTable(c, Table::A) >= 2);   // matches 3 and 4 at least
    QCOMPARE(a, remainingText(pendingInTable(c, Table::A)));
    QCOMPARE(b, remainingText(pendingInTable(c, Table::B)));
}

// The two result grids open beside the entry take the rows the save read before its
// commit: after it, nothing reads a scores row again, and each grid shows what a
// fill shows.
void TestSaveReads::gridsAfterASaveReadNoRow()
{
    TestDatabase db;
    RegisterResultWindows();
    RegisterPlaceholders({WindowId::CompetitionRecord, WindowId::Honours, WindowId::TableBParticipation});
    const int c = competitionWithTableB();
    QVERIFY(entryWithGrids());
    auto* missing = qobject_cast<ResultGridWindow*>(findWindow(QStringLiteral("manqres")));
    auto* recorded = qobject_cast<ResultGridWindow*>(findWindow(QStringLiteral("valresu")));
    QVERIFY(missing && recorded && missing->isVisible() && recorded->isVisible());
    QCOMPARE(SaveMatchResult(CompetitionState::instance(), request(c, 1, 1, 2, TableBAnswer::Yes)).status,
             ResultSaveStatus::Saved);
    const int fills[2] = {missing->wholeFills(), recorded->wholeFills()};
    QStringList statements;
    {
        StatementLog log;
        QCOMPARE(SaveMatchResult(CompetitionState::instance(), request(c, 2, 3, 4, TableBAnswer::Yes)).status,
                 ResultSaveStatus::Saved);
        statements = log.statements;
    }
    const qsizetype commit = statements.lastIndexOf(QStringLiteral("COMMIT"));
    QVERIFY2(commit > 0, qPrintable(statements.join('\n')));
    for (qsizetype k = commit + 1; k < statements.size(); ++k)
        QVERIFY2(!statements[k].contains(QLatin1String("FROM scores WHERE rowid")), qPrintable(statements.join('\n')));
    QCOMPARE(missing->wholeFills(), fills[0]);
    QCOMPARE(recorded->wholeFills(), fills[1]);
    for (ResultGridWindow* w : {missing, recorded}) {
        int lines = 0;
        for (Grid* g : w->findChildren<Grid*>(QStringLiteral("les_resultats")))
            lines += g->rows();
        QVERIFY(lines > 2);
    }
    checkGridsAsFilled({missing, recorded});
    CloseAllWindows();
}

void TestSaveReads::aSaveRolledBackIsShownNowhere_data()
{
    QTest::addColumn<std::function<void()>>("refuseTheCommit");
    QTest::addColumn<std::function<void()>>("allowAgain");
    // Another program takes the file away: the check before the commit rolls it back.
    QTest::newRow("file moved away")
        << std::function<void()>([] { QVERIFY(QFile::rename(Database::path(), Database::path() + ".ailleurs")); })
        << std::function<void()>([] {});
    // The file refuses the commit itself (a full disk, a failing device).
    QTest::newRow("commit refused")
        << std::function<void()>([] { sqlite3_commit_hook(handle(), [](void*) { return 1; }, nullptr); })
        << std::function<void()>([] { sqlite3_commit_hook(handle(), nullptr, nullptr); });
}

// A save that had read back its rows before its commit, then rolled back: the grids
// beside the entry and the counter show the match still to play, as the file holds it.
void TestSaveReads::aSaveRolledBackIsShownNowhere()
{
    QFETCH(std::function<void()>, refuseTheCommit);
    QFETCH(std::function<void()>, allowAgain);
    TestDatabase db;
    RegisterResultWindows();
    RegisterPlaceholders({WindowId::CompetitionRecord, WindowId::Honours, WindowId::TableBParticipation});
    const int c = DrawnCompetition(8);
    QWidget* entry = entryWithGrids();
    QVERIFY(entry);
    auto* missing = qobject_cast<ResultGridWindow*>(findWindow(QStringLiteral("manqres")));
    auto* recorded = qobject_cast<ResultGridWindow*>(findWindow(QStringLiteral("valresu")));
    QVERIFY(missing && recorded);
    BoxScript boxes;
    auto box = [&](const char* name) { return FindControl<QLineEdit>(findWindow(QStringLiteral("EResultats")), name); };
    TypeInto(box("Equipe1"), QStringLiteral("1"));
    TypeInto(box("Score1"), QStringLiteral("7"));   // 7:13, saved
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('|')));
    QCOMPARE(pendingInTable(c, Table::A), 3);
    const QString stored = StoredMatches(c);

    // Match 3, whose winner would wait in round 2 for another: one match fewer to play.
    refuseTheCommit();
    TypeInto(box("Equipe1"), QStringLiteral("5"));
    TypeInto(box("Score1"), QStringLiteral("5"));
    allowAgain();
    QCOMPARE(boxes.texts.size(), 1);   // the refusal, said once
    QCOMPARE(StoredMatches(c), stored);
    QCOMPARE(box("Score1")->text(), QStringLiteral("5"));   // what was typed is kept

    // The operator comes back to each grid, then opens the entry anew.
    for (ResultGridWindow* w : {missing, recorded}) {
        ActivateWindowOf(w);
        Settle();
    }
    checkGridsAsFilled({missing, recorded});
    CloseAllWindows();
    QWidget* again = showWindow(QStringLiteral("EResultats"));
    QVERIFY(again);
    auto* counter = FindControl<QLabel>(again, QStringLiteral("tour_P1"));
    QVERIFY(counter);
    QCOMPARE(counter->text(), remainingText(pendingInTable(c, Table::A)));
    CloseAllWindows();
}

QTEST_MAIN(TestSaveReads)
#include "tst_savereads.moc"
