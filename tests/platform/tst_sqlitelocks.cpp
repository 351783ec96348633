// SQLite's locks on the database and its -shm stay whatever else in the process
// opens and closes the files (a dialog's thread listing the folder): other
// processes still see them, an outside reader leaves the journal on disk, an
// outside writer waits for the program's transaction, the program's own
// connections still work together, and a kill -9 keeps what was shown as saved.
#include "platform/database.h"
#include "core/schema.h"
#include "platform/sqlitelocks.h"
#include "tests/support/outsideview.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {
// Opens the file, reads from it and closes it from a thread of the process, as a
// file dialog's icon and type lookup does. False when the file could not be opened.
bool openReadCloseInAThread(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    bool opened = false;
    std::thread([&] {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        char bytes[4096];
        opened = ::read(fd, bytes, sizeof bytes) >= 0;
        ::close(fd);
    }).join();
    return opened;
}

struct OutsideRun {
    int exitCode = -1;   // -1: the tool did not run or did not end
    QString output;
};

// The sqlite3 tool on the file, as an organiser's viewer or backup would run it:
// another process, with no wait for locks.
OutsideRun runSqliteTool(const QString& file, const QString& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {file, sql});
    OutsideRun run;
    if (tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit)
        run.exitCode = tool.exitCode();
    run.output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError()).trimmed();
    return run;
}

// The device and inode at the name, when there is a file there.
std::optional<SqliteLocks::FileIdentity> identityAt(const QString& name)
{
    struct stat st {};
    if (::stat(QFile::encodeName(name).constData(), &st) != 0)
        return std::nullopt;
    return SqliteLocks::FileIdentity{true, st.st_dev, st.st_ino};
}

bool holds(const std::optional<SqliteLocks::FileIdentity>& file)
{
    return file && SqliteLocks::holdsFile(file->device, file->inode);
}

bool sqliteHolds(const QString& name) { return holds(identityAt(name)); }

const QString kOutsideWrite = QStringLiteral("CREATE TABLE IF NOT EXISTS dehors (x); INSERT INTO dehors VALUES (1);");

void saveOne()
{
    Transaction t;
    InsertCompetition();
    t.commit();
}

void checkStillLocked(const QString& file)
{
    const OutsideView view = LookFromOutside(file, false);
    QVERIFY(view.ran);
    QVERIFY2(view.fileLocked, "the program's lock on the file");
    QVERIFY2(view.indexLocked, "the program's lock on the -shm");
}
}

class TestSqliteLocks : public QObject {
    Q_OBJECT
private slots:
    void locksOutliveWhatTheProcessCloses_data();
    void locksOutliveWhatTheProcessCloses();
    void theProgramsConnectionsWorkTogether();
    void aConnectionOpenedFirstClosesFirst_data();
    void aConnectionOpenedFirstClosesFirst();
    void closingTheDatabaseKeepsNoDescriptorOfItsFiles();
    void theFilesSQLiteHoldsAreKnown();
};

void TestSqliteLocks::locksOutliveWhatTheProcessCloses_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("inTransaction");
    for (const char* suffix : {"", "-wal", "-shm"})
        for (const bool inTransaction : {false, true})
            QTest::addRow("%s%s", *suffix ? suffix : "file", inTransaction ? ", a write open" : "")
                << QString::fromLatin1(suffix) << inTransaction;
}

void TestSqliteLocks::locksOutliveWhatTheProcessCloses()
{
    QFETCH(QString, suffix);
    QFETCH(bool, inTransaction);
    TestDatabase db;
    const QString file = Database::path();
    saveOne();
    QVERIFY(SqliteLocks::descriptionLocks());
    std::optional<Transaction> open;
    if (inTransaction) {
        open.emplace();
        InsertCompetition();
    }
    QVERIFY(openReadCloseInAThread(file + suffix));
    checkStillLocked(file);

    // An outside reader reads what is committed and leaves the journal in place.
    const OutsideRun reader = runSqliteTool(file, QStringLiteral("SELECT COUNT(*) FROM concours"));
    QCOMPARE(reader.exitCode, 0);
    QCOMPARE(reader.output, QStringLiteral("1"));
    QVERIFY2(QFileInfo::exists(file + "-wal"), "the journal is on disk");
    QVERIFY2(QFileInfo::exists(file + "-shm"), "the -shm is on disk");

    // An outside writer waits for the program's transaction, and gets through after it.
    if (inTransaction) {
        const OutsideRun refused = runSqliteTool(file, kOutsideWrite);
        QVERIFY2(refused.exitCode > 0 && refused.output.contains("locked"), qPrintable(refused.output));
        open->commit();
    }
    const OutsideRun writer = runSqliteTool(file, kOutsideWrite);
    QVERIFY2(writer.exitCode == 0, qPrintable(writer.output));
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM dehors"), 1);

    saveOne();
    const int saved = inTransaction ? 3 : 2;
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM concours"), saved);
    checkStillLocked(file);
    QCOMPARE(CompetitionsAfterKill(file), saved);
}

// A second connection of the process (tests and the benchmark open several) shares
// the locks as before: it reads what the first committed, waits for its write, and
// closing it or the files' other descriptors leaves the first one's locks.
void TestSqliteLocks::theProgramsConnectionsWorkTogether()
{
    TestDatabase db;
    const QString file = Database::path();
    saveOne();
    {
        QSqlDatabase second = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("second"));
        second.setDatabaseName(file);
        second.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QVERIFY(second.open());
        auto count = [&] {
            QSqlQuery q(second);
            return q.exec(QStringLiteral("SELECT COUNT(*) FROM concours")) && q.next() ? q.value(0).toInt() : -1;
        };
        auto write = [&] {
            QSqlQuery q(second);
            return q.exec(QStringLiteral("INSERT INTO concours (date, lieu, organisateur, type, categorie, abc, zub) "
                                         "VALUES ('2026-12-17', 'Ailleurs', 'Org', '1 - Doublettes', 'Open', 2, 1)"));
        };
        QCOMPARE(count(), 1);
        {
            Transaction t;
            InsertCompetition();
            QVERIFY2(!write(), "the second connection waits for the first one's write");
            QVERIFY(openReadCloseInAThread(file));
            QVERIFY(openReadCloseInAThread(file + "-shm"));
            checkStillLocked(file);
            t.commit();
        }
        QCOMPARE(count(), 2);
        QVERIFY(write());
        QCOMPARE(ScalarInt("SELECT COUNT(*) FROM concours"), 3);
        second.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("second"));
    checkStillLocked(file);
    saveOne();
    QCOMPARE(CompetitionsAfterKill(file), 4);
}

// A connection of the process that opened the file before the program's own and
// closes first (a read-only one, as the check at open is, or a read-write one): SQLite
// took the file's shared lock through that connection's descriptor and keeps the
// descriptor open while the program's connection needs the lock. The locks stay
// one process's locks: outsiders still see them, and the program's clean close,
// alone on the file then, takes the exclusive lock it needs to write the journal
// into the file and remove it with the -shm.
void TestSqliteLocks::aConnectionOpenedFirstClosesFirst_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only") << true;
    QTest::newRow("read-write") << false;
}

void TestSqliteLocks::aConnectionOpenedFirstClosesFirst()
{
    QFETCH(bool, readOnly);
    TestDatabase db;
    const QString file = Database::path();
    saveOne();
    Database::close();
    QVERIFY(!QFileInfo::exists(file + "-wal"));
    {
        QSqlDatabase first = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("first"));
        first.setDatabaseName(file);
        if (readOnly)
            first.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QVERIFY(first.open());
        {
            QSqlQuery q(first);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM concours")) && q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
        db.reopen();
        first.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first"));
    checkStillLocked(file);
    saveOne();
    checkStillLocked(file);
    QCOMPARE(CompetitionsAfterKill(file), 2);

    Database::close();
    QVERIFY2(!QFileInfo::exists(file + "-wal"), "the journal written into the file and removed at the close");
    QVERIFY2(!QFileInfo::exists(file + "-shm"), "the -shm removed at the close");
    const OutsideView view = LookFromOutside(file, false);
    QVERIFY(view.ran && !view.fileLocked);
    db.reopen();
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM concours"), 2);
}

// The descriptions that carry the locks go with the connection: none is left open
// (the next file of that name, or of that inode, starts with no lock of the process).
void TestSqliteLocks::closingTheDatabaseKeepsNoDescriptorOfItsFiles()
{
    TestDatabase db;
    const QString file = Database::path();
    saveOne();
    checkStillLocked(file);
    Database::close();
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : descriptors.entryInfoList(QDir::NoDotAndDotDot | QDir::System | QDir::Files))
        QVERIFY2(!fd.symLinkTarget().startsWith(file), qPrintable(fd.symLinkTarget()));
    const OutsideView view = LookFromOutside(file, false);
    QVERIFY(view.ran && !view.fileLocked);
    db.reopen();
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM concours"), 1);
}

// Which files SQLite holds open, answered from what the locks layer saw: the file, its
// -shm, and its journal once asked; not a file that only another part of the process
// opened, nor a -shm that another program put at the name; none once closed, and a
// descriptor's number that SQLite uses again for another file counts for that file.
void TestSqliteLocks::theFilesSQLiteHoldsAreKnown()
{
    TestDatabase db;
    const QString file = Database::path();
    saveOne();
    QVERIFY(sqliteHolds(file));
    QVERIFY(sqliteHolds(file + "-shm"));
    sqlite3_file* journal = nullptr;
    const QVariant h = Database::connection().driver()->handle();
    sqlite3* handle = *static_cast<sqlite3* const*>(h.data());
    QCOMPARE(sqlite3_file_control(handle, "main", SQLITE_FCNTL_JOURNAL_POINTER, &journal), SQLITE_OK);
    const SqliteLocks::FileIdentity written = SqliteLocks::identityOf(journal);
    QVERIFY(written.known);
    QVERIFY(holds(written));
    QVERIFY(sqliteHolds(file + "-wal"));

    QFile mine(QFileInfo(file).absolutePath() + QStringLiteral("/autre.txt"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    QVERIFY(!sqliteHolds(mine.fileName()));

    // A cleaner removes the -shm and a viewer makes a new one at its name.
    const std::optional<SqliteLocks::FileIdentity> mapped = identityAt(file + "-shm");
    QVERIFY(QFile::remove(file + "-shm"));
    {
        QFile viewers(file + "-shm");
        QVERIFY(viewers.open(QIODevice::WriteOnly));
        QVERIFY(viewers.write(QByteArray(32768, '\0')) == 32768);
    }
    QVERIFY(!sqliteHolds(file + "-shm"));
    QVERIFY(holds(mapped));

    const std::optional<SqliteLocks::FileIdentity> opened = identityAt(file);
    Database::close();
    QVERIFY(!holds(opened));
    QVERIFY(!holds(mapped));
    QVERIFY(!holds(written));

    QTemporaryDir elsewhere;
    setProgramFolder(elsewhere.path());
    QString error;
    QCOMPARE(OpenProgramDatabase(&error), Database::OpenResult::Created);
    const QString other = Database::path();
    saveOne();
    QVERIFY(sqliteHolds(other));
    QVERIFY(sqliteHolds(other + "-shm"));
    QVERIFY(!holds(opened));
    checkStillLocked(other);
    QCOMPARE(CompetitionsAfterKill(other), 1);
    Database::close();
    QVERIFY(!sqliteHolds(other));
}

QTEST_MAIN(TestSqliteLocks)
#include "tst_sqlitelocks.moc"
