/*
 * Builds and inspects the test database. TestDatabase lays out a temporary program folder, creates
 * the database there through the program's own opening, loads the texts and seeds the generator,
 * and the helpers below run their SQL through exec and scalar on that open database. BoxScript
 * replaces the program's message-box answerer for as long as it lives. CommitElsewhereWhileLocked
 * opens a second connection on the same file and uses a SQLite busy handler on the program's
 * connection to time a foreign commit.
 */
#include "tests/support/testsupport.h"
#include "core/competitionstate.h"

#include "core/messages.h"
#include "core/schema.h"
#include "core/state.h"
#include "platform/database.h"
#include "platform/random.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTextBoundaryFinder>
#include <sqlite3.h>

namespace {
// The program's folder inside the test's temporary one, laid out as VARLUNE_TEST_LAYOUT
// says: as a club may keep its competitions elsewhere than beside the program.
//   (unset)        the folder itself;
//   linked-file    ConcoursZub.db a link (relative) to a file not yet made in another folder;
//   linked-folder  the folder a link to another folder.
QString laidOutProgramFolder(const QString& base)
{
    // Any value other than empty or the two named layouts stops the test with qFatal, as does a
    // failed mkdir or link, so a misspelt layout never runs quietly as the plain one.
    const QString layout = qEnvironmentVariable("VARLUNE_TEST_LAYOUT");
    const QDir dir(base);
    if (layout == QLatin1String("linked-file")) {
        // The link is relative to programme, so it reaches base/ailleurs/concours.db, which does
        // not exist yet: the program must create the database through the link.
        if (!dir.mkdir(QStringLiteral("programme")) || !dir.mkdir(QStringLiteral("ailleurs"))
            || !QFile::link(QStringLiteral("../ailleurs/concours.db"), dir.filePath(QStringLiteral("programme/ConcoursZub.db"))))
            qFatal("linked-file layout not made in %s", qPrintable(base));
        return dir.filePath(QStringLiteral("programme"));
    }
    if (layout == QLatin1String("linked-folder")) {
        // Here programme itself is a link to ailleurs with an absolute target, so every file the
        // program makes lands in ailleurs.
        if (!dir.mkdir(QStringLiteral("ailleurs")) || !QFile::link(dir.filePath(QStringLiteral("ailleurs")), dir.filePath(QStringLiteral("programme"))))
            qFatal("linked-folder layout not made in %s", qPrintable(base));
        return dir.filePath(QStringLiteral("programme"));
    }
    if (!layout.isEmpty())
        qFatal("VARLUNE_TEST_LAYOUT %s: no such layout", qPrintable(layout));
    return base;
}
}

TestDatabase::TestDatabase(unsigned seed)
{
    QVERIFY2(dir_.isValid(), "temporary folder");
    // The folder is set before opening because OpenProgramDatabase finds the file there. Only
    // Created is accepted, so a file that already exists stops the test.
    folder_ = laidOutProgramFolder(dir_.path());
    setProgramFolder(folder_);
    installDatabaseNoticeBoxes();
    QString error;
    const auto r = OpenProgramDatabase(&error);
    if (r != Database::OpenResult::Created)
        qFatal("test database not created: %s", qPrintable(error));
    // The texts are loaded after the open and the competition state is cleared, so nothing carries
    // over from an earlier case.
    LoadLanguage();
    CompetitionState::instance().clear();
    seedRandom(seed);
}

TestDatabase::~TestDatabase()
{
    // The database is closed in the body, before dir_ is destroyed, so the temporary folder goes
    // with no connection on its file.
    Database::close();
    setProgramFolder(QString());
}

void TestDatabase::reopen()
{
    Database::close();
    QString error;
    const auto r = OpenProgramDatabase(&error);
    // A reopen expects Opened, the result for an existing file; Created stops the test too.
    if (r != Database::OpenResult::Opened)
        qFatal("test database not reopened: %s", qPrintable(error));
}

BoxScript::BoxScript()
{
    setBoxAnswerer([this](const BoxRequest& r) {
        texts << r.text;
        requests << r;
        if (answers_.empty()) {
            unexpected << r.text;
            BoxReply reply;
            // With no scripted answer, an Ok box gets Ok, a Yes/No box gets No, and any other set
            // of buttons gets Cancel.
            reply.answer = r.buttons == Buttons::Ok ? Answer::Ok
                         : r.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
            return reply;
        }
        BoxReply reply = answers_.front();
        answers_.pop_front();
        return reply;
    });
}

// Clearing the answerer keeps later boxes from calling into this destroyed object.
BoxScript::~BoxScript() { setBoxAnswerer({}); }

BoxScript& BoxScript::answer(Answer a, const QString& inputText)
{
    answers_.push_back(BoxReply{a, inputText});
    return *this;
}

int InsertCompetition(int tables, const QString& type, const QString& date)
{
    exec("INSERT INTO concours (date, lieu, organisateur, type, categorie, abc, zub) VALUES (?, ?, ?, ?, ?, ?, 1)",
         {date, QStringLiteral("Lieu"), QStringLiteral("Org"), type, QStringLiteral("Open"), tables});
    return int(lastInsertId());
}

void InsertTeams(int competition, int n, int engage, int clubs)
{
    const int players = std::max(1, PlayersPerTeam(
        scalar("SELECT type FROM concours WHERE concours = ?", {competition}).toString()));
    // engage 1 or 3 stores tableau A and principal 1, engage 2 stores B, and anything else stores
    // "."; engage 2 or 3 sets complement. Clubs go round: with 4 clubs, team 6 gets (5 % 4) + 1,
    // Club 2. A clubs value of 0 or less counts as 1.
    const QString tableau = engage == 1 || engage == 3 ? "A" : engage == 2 ? "B" : ".";
    // All the rows go in one transaction, committed at the end. Each player is one equipes row,
    // with doublon 0, 1 and so on.
    Transaction t;
    for (int team = 1; team <= n; ++team) {
        const QString club = QStringLiteral("Club %1").arg((team - 1) % std::max(1, clubs) + 1);
        for (int p = 0; p < players; ++p)
            exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, tableau, engage)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 {competition, team, p, QStringLiteral("Nom%1").arg(team), QStringLiteral("P%1").arg(p),
                  QStringLiteral("L%1-%2-%3").arg(competition).arg(team).arg(p), club, tableau, engage});
        exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (?, ?, ?, ?)",
             {competition, team, (engage == 1 || engage == 3) ? 1 : 0, (engage == 2 || engage == 3) ? 1 : 0});
    }
    t.commit();
}

int DrawnCompetition(int teams, int registered)
{
    const int c = InsertCompetition(2);
    InsertTeams(c, std::max(teams, registered));
    // With teams 5 and registered 7, seven teams are inserted and matches 1 (1,2), 2 (3,4) and 3
    // (5,0) are drawn, team 0 standing for the bye; teams 6 and 7 get principal 0.
    int m = 0;
    for (int t = 1; t + 1 <= teams; t += 2)
        AddMatch(c, Table::A, 1, ++m, t, t + 1);
    if (teams % 2)
        AddMatch(c, Table::A, 1, ++m, teams, 0);
    for (int t = teams + 1; t <= registered; ++t)
        exec("UPDATE evolution SET principal = 0 WHERE concours = ? AND equipe = ?", {c, t});
    exec("UPDATE concours SET tourpri = 1 WHERE concours = ?", {c});
    return c;
}

void TableChoiceRows()
{
    QTest::addColumn<bool>("a");
    QTest::addColumn<bool>("b");
    QTest::addColumn<QString>("tableau");
    QTest::addColumn<int>("engage");
    QTest::addColumn<int>("principal");
    QTest::addColumn<int>("complement");
    // Each row agrees with how InsertTeams maps engage to tableau, principal and complement.
    QTest::newRow("A only") << true << false << "A" << 1 << 1 << 0;
    QTest::newRow("A and B") << true << true << "A" << 3 << 1 << 0;
    QTest::newRow("B only") << false << true << "B" << 2 << 0 << 1;
    QTest::newRow("neither") << false << false << "." << 0 << 0 << 0;
}

bool IsWholeCharacterBeginning(const QString& whole, const QString& text)
{
    if (!whole.startsWith(text))
        return false;
    // The prefix must also end on a grapheme boundary. With whole as e plus a combining acute (two
    // UTF-16 units) and text "e", the prefix matches but position 1 falls inside the cluster, so
    // the result is false. An empty text sits at position 0 and gives true.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, whole);
    graphemes.setPosition(text.size());
    return graphemes.isAtBoundary();
}

int ScalarInt(const QString& sql, const QVariantList& values) { return scalar(sql, values).toInt(); }

void SetMessageText(int n, const QString& text)
{
    // The row is written for the active language, and the texts are reloaded so the program sees
    // the new one.
    exec("INSERT OR REPLACE INTO langues (lang, num, mes) VALUES (?, ?, ?)", {Texts::instance().language(), n, text});
    LoadLanguage();
}

QStringList TableRows(const QString& table, const QString& where)
{
    // The table name is quoted, but where goes into the SQL as given. Sorting makes the result
    // independent of storage order, so two snapshots compare equal when they hold the same rows.
    SqlRows q = exec("SELECT * FROM \"" + table + "\"" + (where.isEmpty() ? QString() : " WHERE " + where));
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        for (int i = 0; i < q.record().count(); ++i)
            fields << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        rows << fields.join('|');
    }
    rows.sort();
    return rows;
}

QHash<QString, QStringList> AllTableRows()
{
    QStringList tables;
    {
        // The table names are gathered in their own scope so that query is finished before
        // TableRows runs one query per table; SQLite's internal tables are left out.
        SqlRows q = exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        while (q.next())
            tables << q.value(0).toString();
    }
    QHash<QString, QStringList> rows;
    for (const QString& t : tables)
        rows.insert(t, TableRows(t));
    return rows;
}

void AddMatch(int competition, Table table, int round, int match, int team1, int team2, const QVariant& score1,
              const QVariant& score2, bool typed, bool called)
{
    // typed stores score_reel 1, else 0; called stores lancee -1, else 0.
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2, score_reel,"
         " lancee) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {competition, TableCode(table), round, match, team1, team2, score1, score2, typed ? 1 : 0, called ? -1 : 0});
}

void AddMatches(int competition, const QString& rows)
{
    // For "1/2/3/5/6/13/-" the table is code 1, round 2, match 3, teams 5 and 6, score_1 13 and
    // score_2 null. Each row needs seven fields, and a code TableFromCode does not know stops the
    // test.
    const auto score = [](const QString& v) { return v == QLatin1String("-") ? QVariant() : QVariant(v.toInt()); };
    for (const QString& r : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = r.split(QLatin1Char('/'));
        const std::optional<Table> table = TableFromCode(f[0].toInt());
        if (!table)
            qFatal("AddMatches: %s names no table", qPrintable(r));
        AddMatch(competition, *table, f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt(), score(f[5]),
                 score(f[6]));
    }
}

QString StoredMatches(int competition)
{
    // Ordering by tableau, rencontre then tour, and writing nulls as -, gives the form AddMatches
    // reads, so a fixture's text can be compared with what was stored.
    SqlRows q = exec("SELECT tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2 FROM scores"
                     " WHERE concours = ? ORDER BY tableau, rencontre, tour", {competition});
    QStringList rows;
    while (q.next()) {
        QStringList f;
        for (int i = 0; i < 7; ++i)
            f << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        rows << f.join(QLatin1Char('/'));
    }
    return rows.join(QLatin1Char(' '));
}

bool CommitElsewhereWhileLocked(const QString& write, const std::function<void()>& action, QString* error)
{
    const QString name = QStringLiteral("elsewhere");
    bool committed = false;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(databasePath());
        QSqlQuery q(other);
        // The second connection begins a transaction and runs write, so it keeps the write lock
        // without committing. On failure the error is the query's when it has one, otherwise the
        // connection's, and the query is emptied and the connection closed before removeDatabase.
        if (!other.open() || !other.transaction() || !q.exec(write)) {
            if (error)
                *error = q.lastError().isValid() ? q.lastError().text() : other.lastError().text();
            q = QSqlQuery();
            other.close();
            QSqlDatabase::removeDatabase(name);
            return false;
        }
        q.finish();

        // The other connection lets its write in only once action waits for the lock.
        struct Release { QSqlDatabase* db; bool* committed; };
        Release release{&other, &committed};
        // The program's busy timeout is read before the handler replaces it. The QSQLITE driver's
        // handle holds the program connection's sqlite3 pointer.
        const int timeout = scalar("PRAGMA busy_timeout").toInt();
        const QVariant h = Database::connection().driver()->handle();
        sqlite3* handle = *static_cast<sqlite3* const*>(h.data());
        // When the program's connection meets the lock, the handler commits the other connection
        // once, then returns 1 so SQLite tries again. release lives on this stack, so the handler
        // must be replaced before the block ends.
        sqlite3_busy_handler(handle, [](void* p, int) {
            auto* r = static_cast<Release*>(p);
            if (!*r->committed)
                *r->committed = r->db->commit();
            return 1;
        }, &release);
        action();
        // Setting the busy timeout again replaces the handler, so release is no longer reached
        // after this line.
        sqlite3_busy_timeout(handle, timeout);   // the program's own waiting again
        // If action never met the lock, the other write is rolled back and false is returned.
        if (!committed) {
            if (error)
                *error = QStringLiteral("the action never waited for the write lock");
            other.rollback();
        }
        q = QSqlQuery();
        other.close();
    }
    // removeDatabase comes after the block, once the connection and query objects no longer exist.
    QSqlDatabase::removeDatabase(name);
    return committed;
}
