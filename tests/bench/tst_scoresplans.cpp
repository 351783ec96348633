// The query plans of the statements the program runs on scores. The benchmark plays
// two whole competitions of both tables (one through the functions, one typed into
// the real windows with the result grids and the honours window open) and prints
// each statement that named scores with the indexes its plan reads scores through.
// Every index of scores serves some statement, no statement reads every row of
// scores, and the statements of a result go through the index written down here.
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString benchPath() { return qEnvironmentVariable("VARLUNE_BENCH"); }

struct Plan {
    QStringList reads;   // per reading of scores: its index, "rowid" or "SCAN"
    QString sql;
};

// The plans the benchmark printed for its statements on scores.
QList<Plan> runBench(const QStringList& options, QString* output)
{
    QTemporaryDir dir;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("--teams"), QStringLiteral("24"), QStringLiteral("--tables"), QStringLiteral("AB"),
                     QStringLiteral("--db"), dir.path(), QStringLiteral("--quiet"), QStringLiteral("--plans")};
    p.start(benchPath(), args + options);
    if (!p.waitForStarted() || !p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    *output = QString::fromUtf8(p.readAll());
    QList<Plan> plans;
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return plans;
    for (const QString& line : output->split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("plan ")))
            continue;
        const qsizetype bar = line.indexOf(QLatin1String(" | "));
        if (bar < 0)
            continue;
        // The driver hands SQLite its placeholders numbered (:0, :1...): read as written.
        static const QRegularExpression numbered(QStringLiteral(":\\d+"));
        plans.push_back({line.mid(5, bar - 5).split(QLatin1Char(',')),
                         line.mid(bar + 3).replace(numbered, QStringLiteral("?"))});
    }
    return plans;
}

QList<Plan> gPlans;

// The statements whose text holds every fragment.
QList<Plan> statementsWith(const QStringList& fragments)
{
    QList<Plan> found;
    for (const Plan& p : gPlans) {
        bool all = true;
        for (const QString& f : fragments)
            all = all && p.sql.contains(f);
        if (all)
            found << p;
    }
    return found;
}

QString shown(const QList<Plan>& plans)
{
    QStringList lines;
    for (const Plan& p : plans)
        lines << p.reads.join(QLatin1Char(',')) + QStringLiteral(" | ") + p.sql;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestScoresPlans : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void everyIndexServesAStatement();
    void noStatementReadsEveryRow();
    void resultStatementsUseTheirIndex_data();
    void resultStatementsUseTheirIndex();
};

void TestScoresPlans::initTestCase()
{
    QVERIFY2(QFile::exists(benchPath()), "VARLUNE_BENCH names the built varlune-bench");
    for (const QStringList& options : {QStringList{QStringLiteral("--seed"), QStringLiteral("3")},
                                       QStringList{QStringLiteral("--seed"), QStringLiteral("4"),
                                                   QStringLiteral("--windows")}}) {
        QString output;
        const QList<Plan> plans = runBench(options, &output);
        QVERIFY2(!plans.isEmpty(), qPrintable(output));
        gPlans << plans;
    }
}

void TestScoresPlans::everyIndexServesAStatement()
{
    TestDatabase db;
    QStringList indexes;
    SqlRows q = exec("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'scores' ORDER BY name");
    while (q.next())
        indexes << q.value(0).toString();
    // The indexes of the data model are among them.
    for (const char* named : {"scores_Equipes", "scores_EquipeKey1", "scores_EquipeKey2"})
        QVERIFY2(indexes.contains(QLatin1String(named)), named);
    QStringList unused;
    for (const QString& index : indexes) {
        bool used = false;
        for (const Plan& p : gPlans)
            used = used || p.reads.contains(index);
        if (!used)
            unused << index;
    }
    QVERIFY2(unused.isEmpty(), qPrintable(QStringLiteral("no statement reads through: %1").arg(unused.join(", "))));
}

void TestScoresPlans::noStatementReadsEveryRow()
{
    QList<Plan> scans;
    for (const Plan& p : gPlans)
        if (p.reads.contains(QLatin1String("SCAN")))
            scans << p;
    QVERIFY2(scans.isEmpty(), qPrintable(shown(scans)));
}

void TestScoresPlans::resultStatementsUseTheirIndex_data()
{
    QTest::addColumn<QStringList>("fragments");
    QTest::addColumn<QStringList>("reads");
    const auto row = [](const char* name, QStringList fragments, QStringList reads) {
        QTest::newRow(name) << fragments << reads;
    };
    // The match shown, and a match by the pair of teams typed.
    row("match by number", {"FROM scores WHERE concours = ? AND tableau = ? AND rencontre = ? LIMIT 1"},
        {"scores_rencontre"});
    // The score written into the row read.
    row("score written", {"UPDATE scores SET score_reel = ?, score_1 = ?, score_2 = ? WHERE rowid = ?"}, {"rowid"});
    // Table B as the loser meets it: begun, drawn, the loser in its round 1.
    row("table B standing", {"SELECT EXISTS (SELECT 1 FROM scores WHERE concours = "},
        {"scores_played", "scores_EquipeKey2", "scores_EquipeKey1", "scores_EquipeKey2"});
    // The winner's next match, filled or opened.
    row("waiting place filled", {"UPDATE scores SET Equipe_2 = ?, score_1 = NULL, score_2 = NULL WHERE rowid = ?"},
        {"rowid"});
    // The counters: the matches to play, counted once, then the rows written.
    row("remaining counted", {"SELECT rowid, tableau FROM scores INDEXED BY scores_pending"}, {"scores_pending"});
    row("remaining row", {"SELECT concours, tableau, score_1 IS NULL AND Equipe_2 > 0 FROM scores WHERE rowid = ?"},
        {"rowid"});
}

void TestScoresPlans::resultStatementsUseTheirIndex()
{
    QFETCH(QStringList, fragments);
    QFETCH(QStringList, reads);
    const QList<Plan> found = statementsWith(fragments);
    QVERIFY2(!found.isEmpty(), qPrintable(fragments.join(' ')));
    for (const Plan& p : found)
        QVERIFY2(p.reads == reads, qPrintable(shown({p})));
}

QTEST_MAIN(TestScoresPlans)
#include "tst_scoresplans.moc"
