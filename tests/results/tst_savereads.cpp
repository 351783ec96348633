// What a result's save reads, seen from the statements it runs: everything between
// its own BEGIN and COMMIT, each row it decides from read once, no lock held while the
// table-B question waits for the operator, and the counter shown after it read from
// the rows the save wrote, without a statement of its own.
#include "core/competitionstate.h"
#include "core/messages.h"
#include "platform/database.h"
#include "results/matchentry.h"
#include "tests/support/testsupport.h"

#include <QSqlDriver>
#include <QTest>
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
    SaveRequest r;
    r.competition = c;
    r.table = Table::A;
    r.match = match;
    r.team1 = team1;
    r.team2 = team2;
    r.score1 = QStringLiteral("13");
    r.score2 = QStringLiteral("7");
    r.typed = true;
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

} // namespace

class TestSaveReads : public QObject {
    Q_OBJECT
private slots:
    void saveReadsInsideItsTransaction_data();
    void saveReadsInsideItsTransaction();
    void tableBQuestionHoldsNoLock();
    void counterAfterASaveRunsNoStatement();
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
    const auto counted = [&](Table table) {
        return scalar("SELECT count(*) FROM scores WHERE concours = ? AND tableau = ? AND score_1 IS NULL"
                      " AND Equipe_2 > 0", {c, TableCode(table)}).toInt();
    };
    QVERIFY(counted(Table::A) >= 2);   // matches 3 and 4 at least
    const auto text = [](int n) { return QStringLiteral(" %1 %2 %3").arg(msg(109)).arg(n).arg(n > 1 ? msg(4) : msg(108)); };
    QCOMPARE(a, text(counted(Table::A)));
    QCOMPARE(b, text(counted(Table::B)));
}

QTEST_MAIN(TestSaveReads)
#include "tst_savereads.moc"
