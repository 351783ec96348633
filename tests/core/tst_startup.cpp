/*
 * Tests how the program starts on the database file in its folder. An empty folder gets a complete
 * database, and a reopened file keeps every row. Files that are foreign, damaged, read-only or in
 * an immutable folder are refused with one box and left byte for byte as they were. The
 * anonymous-namespace helpers build file contents (another connection's SQLite file, the program's
 * own file without a table, cut, overwritten or with a dropped column) that the data-driven
 * refusal test writes into a temporary folder. setProgramFolder picks the folder that each start
 * and each OpenProgramDatabase call use, and cleanup closes the database and clears that folder
 * after every test. PermissionsApply and ImmutableFolder make permission refusals real even when
 * the tests run as root. Later tests check the indexes rebuilt, dropped or remade at open, and the
 * active language's texts and icon.
 */
#include "core/mainwindow.h"
#include "core/messages.h"
#include "core/schema.h"
#include "platform/database.h"
#include "results/resultgrids.h"
#include "tests/support/testsupport.h"
#include "tests/core/startupfixture.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <linux/capability.h>
#include <memory>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The bytes of an SQLite file made by a separate connection.
QByteArray sqliteFile(const QStringList& statements)
{
    // The scratch folder and its file are deleted when the function returns, so the bytes are read
    // before that and only the QByteArray leaves.
    QTemporaryDir scratch;
    const QString path = scratch.filePath("other.db");
    {
        // A connection under its own name writes the file without going through Database, so the
        // result is a file the program never made.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
        other.setDatabaseName(path);
        // An empty array is returned on failure; the refusal test rejects empty content for every
        // row but "empty file", so a failing helper fails its row instead of silently testing an
        // empty file.
        if (!other.open())
            return {};
        // The result of each statement is not checked; the test only needs a valid SQLite file
        // with some foreign table in it.
        for (const QString& s : statements)
            QSqlQuery(other).exec(s);
        other.close();
    }
    // This runs after the inner block has ended, so no QSqlDatabase object still refers to the
    // connection when it is removed.
    QSqlDatabase::removeDatabase("other");
    return readFile(path);
}

// The bytes of a database of the program without one of its tables.
QByteArray ourFileWithout(const QString& table, bool wal)
{
    QTemporaryDir scratch;
    // OpenProgramDatabase makes its file in the folder set here; the folder is cleared again
    // before scratch is deleted.
    setProgramFolder(scratch.path());
    QString error;
    // Only a freshly Created database is used; any other result gives an empty array.
    if (OpenProgramDatabase(&error) != Database::OpenResult::Created)
        return {};
    // The name is quoted as an identifier, so a table with an accented name such as "catégories"
    // is dropped too.
    exec("DROP TABLE \"" + table + "\"");
    // With wal false the journal mode is set back to DELETE before closing, so the file's header
    // records rollback mode; the WAL row keeps the mode the program gave it.
    if (!wal)
        exec("PRAGMA journal_mode=DELETE");
    Database::close();
    setProgramFolder(QString());
    // ConcoursZub.db is the file name that every test here expects in the program's folder.
    return readFile(scratch.filePath("ConcoursZub.db"));
}

// The bytes of a database of the program changed by a statement run on it (a
// dropped column), or cut, or with random bytes over one of its data pages.
QByteArray ourFile(const std::function<void()>& change = {})
{
    QTemporaryDir scratch;
    setProgramFolder(scratch.path());
    QString error;
    if (OpenProgramDatabase(&error) != Database::OpenResult::Created)
        return {};
    // Enough rows for many data pages.
    for (int i = 0; i < 400; ++i)
        exec("INSERT INTO traduc (numero, designation) VALUES (?, ?)", {100 + i, QString(200, QChar('a' + i % 26))});
    // The change runs after the 400 rows are written, so a dropped column still leaves those rows
    // in the file.
    if (change)
        change();
    Database::close();
    setProgramFolder(QString());
    return readFile(scratch.filePath("ConcoursZub.db"));
}

// Fills the 4096 bytes of one page near the end of the file with seeded random bytes. A file of
// fewer than 10 pages gives an empty array, which the refusal test rejects.
QByteArray withRandomPage(QByteArray file)
{
    const int page = 4096;
    // The integer division drops a partial last page, e.g. 90,000 bytes give 21 pages.
    const int pages = int(file.size() / page);
    if (pages < 10)
        return {};
    // Seed 7 gives the same bytes on every run, so a failing row fails the same way again.
    QRandomGenerator random(7);
    // For 21 pages, at = 16 × 4096 = 65,536: the start of the 17th page, five before the end.
    const qsizetype at = qsizetype(pages - 5) * page;   // a page of the last rows written
    for (int i = 0; i < page; ++i)
        file[at + i] = char(random.bounded(256));
    return file;
}

// As root every permission is granted: for the scope, this thread drops the
// capabilities that override file permissions, so that a read-only file or
// folder refuses writes as it does for a club's organiser.
class PermissionsApply {
public:
    // For the calling thread (pid 0), capget fills both 32-bit words of the version-3 capability
    // sets. Only CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH are cleared from the effective set, at
    // word cap / 32 and bit cap % 32. The permitted set keeps them, which lets the destructor's
    // capset raise them again.
    PermissionsApply()
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct reduced[2];
        memcpy(reduced, saved_, sizeof reduced);
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        syscall(SYS_capset, &header_, reduced);
    }
    ~PermissionsApply() { syscall(SYS_capset, &header_, saved_); }
private:
    // Kept after the constructor, so the destructor's capset uses the same version and target
    // thread.
    __user_cap_header_struct header_{};
    // The sets as they were before the scope, restored whole by the destructor.
    __user_cap_data_struct saved_[2]{};
};

// A folder made immutable (chattr +i) for the scope: nothing can be made, removed
// or renamed in it, even by root (the call fails with EPERM).
class ImmutableFolder {
public:
    // made_ records whether the flag was set, so the destructor clears only a flag this object
    // set. It stays false where the file system or the process cannot set the flag.
    explicit ImmutableFolder(const QString& folder) : folder_(folder) { made_ = set(true); }
    ~ImmutableFolder()
    {
        if (made_)
            set(false);
    }
    bool made() const { return made_; }
private:
    // Opens the folder itself, reads its inode flags, adds or removes only FS_IMMUTABLE_FL and
    // writes the flags back, keeping the others. Any failed step gives false.
    bool set(bool on)
    {
        const int fd = ::open(QFile::encodeName(folder_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        // The GETFLAGS and SETFLAGS ioctls read and write an int here.
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    QString folder_;
    bool made_ = false;
};

// Each entry is "name | sql", sorted by name. "sql IS NOT NULL" leaves out the automatic indexes
// SQLite makes for constraints, which have no SQL text.
QStringList schemaIndexes()
{
    QStringList list;
    SqlRows q = exec("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
    while (q.next())
        list << q.value(0).toString() + QStringLiteral(" | ") + q.value(1).toString();
    return list;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this after every test function, even a failed one, so an open database or a
    // program folder never carries into the next test.
    void cleanup()
    {
        Database::close();
        setProgramFolder(QString());
    }

    // Starts on an empty folder and checks every table, the named indexes, the loaded texts of
    // language 1, the default rows and the column defaults.
    void emptyFolderGetsCompleteDatabase()
    {
        QTemporaryDir dir;
        setProgramFolder(dir.path());
        BoxScript boxes;
        // boxes.texts is checked empty next: the start showed no message.
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        QVERIFY(boxes.texts.isEmpty());
        QVERIFY(QFile::exists(dir.filePath("ConcoursZub.db")));

        for (const QString& t : kTables)
            QVERIFY2(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {t}).toInt() == 1,
                     qPrintable(t));
        for (const char* index : {"equipes_PrimaryKey", "equipes_engage", "equipes_licence", "evolution_PrimaryKey",
                                  "scores_Equipes", "scores_EquipeKey1", "scores_EquipeKey2",
                                  "societes_nomsoc", "typconcours_PrimaryKey"})
            QVERIFY2(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?", {index}).toInt() == 1,
                     index);

        // The 181 texts of language 1, loaded; the date format in Qt's form.
        QCOMPARE(scalar("SELECT count(DISTINCT num) FROM langues WHERE lang = 1 AND num BETWEEN 0 AND 180").toInt(), 181);
        QCOMPARE(Texts::instance().language(), 1);
        QCOMPARE(msg(117), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(msg(1), scalar("SELECT mes FROM langues WHERE lang = 1 AND num = 1").toString());
        QCOMPARE(TableRows("typconcours"), (QStringList{"1|Doublettes|1|2", "2|Triplettes|1|3",
                                                   QString::fromUtf8("3|Tête à tête|1|1")}));
        QCOMPARE(scalar("SELECT icone FROM traduc WHERE actif = 1 AND numero = 1").toString(), QStringLiteral("1.ico"));
        QVERIFY(scalar("SELECT count(*) FROM \"catégories\" WHERE lang = 1").toInt() > 0);

        // Defaults of new rows; the primary keys refuse a second row, an
        // executed INSERT OR IGNORE skips it and writes the others.
        exec("INSERT INTO evolution (concours, equipe) VALUES (1, 1)");
        // TableRows joins the columns with "|": the two given values, then the two columns that
        // take their default 0.
        QCOMPARE(TableRows("evolution"), QStringList{"1|1|0|0"});
        // The second identical row fails, and exec reports the failure as a DbError exception.
        QVERIFY_THROWS_EXCEPTION(DbError, exec("INSERT INTO evolution (concours, equipe) VALUES (1, 1)"));
        exec("INSERT OR IGNORE INTO evolution (concours, equipe) VALUES (1, 1), (1, 2)");
        // A count of 2: the repeated (1, 1) is skipped and (1, 2) is written.
        QCOMPARE(scalar("SELECT count(*) FROM evolution").toInt(), 2);
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (1, 1, 1, 1, 1, 2)");
        // The unset score columns stay null and the last two default to 0.
        QCOMPARE(TableRows("scores"), QStringList{"1|1|1|1|1|2|<null>|<null>|0|0"});
        // A pre-registered player leaves the slot to its default; a box left
        // empty (a null text) is stored as the empty text.
        exec("INSERT INTO equipes (concours, equipe, nom, prenom, licence, societe) VALUES (0, 1, ?, ?, ?, ?)",
             {QStringLiteral("Martin"), QVariant(QString()), QVariant(), QStringLiteral("Club")});
        QCOMPARE(scalar("SELECT doublon FROM equipes").toInt(), 0);
        QCOMPARE(scalar("SELECT prenom IS NOT NULL AND prenom = '' AND licence IS NOT NULL AND licence = ''"
                        " FROM equipes").toInt(), 1);
        // Competition numbers come from the database.
        QCOMPARE(InsertCompetition(), 1);
        QCOMPARE(scalar("SELECT Tour_verser FROM concours").toInt(), 0);
    }

    // Writes rows in several tables, closes the window, starts again on the same file and compares
    // every table row by row.
    void existingDatabaseKeepsEveryRow()
    {
        QTemporaryDir dir;
        setProgramFolder(dir.path());
        BoxScript boxes;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        const int a = InsertCompetition();
        InsertTeams(a, 5);
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2, score_1, score_2, score_reel) "
             "VALUES (?, 1, 1, 1, 1, 2, 13, 7, 1)", {a});
        exec("INSERT INTO tnequipes (concours, tableau, tour, nbequipes, jouent, exempts) VALUES (?, 1, 1, 5, 4, 1)", {a});
        exec("INSERT INTO tirages_zub (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 2, 4, 1, 0)", {a});
        exec("INSERT INTO societes (societe, codesoc) VALUES (?, 1)", {QString::fromUtf8("Pétanque Club")});
        // The inner InsertCompetition takes number a + 1, which is deleted at once.
        exec("DELETE FROM concours WHERE concours = ?", {InsertCompetition()});
        QHash<QString, QStringList> before;
        for (const QString& t : kTables)
            before.insert(t, TableRows(t));
        // close() must succeed and close the database, so the second start reads the file from
        // disk.
        QVERIFY(w->close());
        QVERIFY(!Database::isOpen());
        w.reset();

        w.reset(MainWindow::start());
        QVERIFY(w);
        QVERIFY(boxes.texts.isEmpty());
        for (const QString& t : kTables)
            QVERIFY2(TableRows(t) == before.value(t), qPrintable(t));
        // The number of the deleted competition is not given again.
        QCOMPARE(InsertCompetition(), a + 2);
    }

    void foreignFileIsRefusedAndLeftAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readOnlyFile");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<QString>("says");
        const QString notOurs = QStringLiteral("n'est pas une base de données de Varlune");
        const QString damaged = QStringLiteral("est endommagée.\nFermez Varlune et restaurez une copie");
        const QString notWritable = QStringLiteral("n'accepte pas l'écriture");
        QTest::newRow("text") << QByteArray("Ceci n'est pas une base\r\n") << false << false << notOurs;
        QTest::newRow("empty file") << QByteArray() << false << false << notOurs;
        QTest::newRow("another program's database")
            << sqliteFile({"CREATE TABLE clients (nom TEXT)", "INSERT INTO clients VALUES ('x')"}) << false << false
            << notOurs;
        QTest::newRow("ours without one table") << ourFileWithout("tnequipes", false) << false << false << damaged;
        QTest::newRow("ours without one table, WAL")
            << ourFileWithout(QString::fromUtf8("catégories"), true) << false << false << damaged;
        // One intact file is used for the cut, overwritten and read-only rows, so only the named
        // damage or permission differs between them.
        const QByteArray whole = ourFile();
        QTest::newRow("cut in half") << whole.left(whole.size() / 2) << false << false << damaged;
        QTest::newRow("random bytes over a data page") << withRandomPage(whole) << false << false << damaged;
        QTest::newRow("dropped column")
            << ourFile([] { exec("ALTER TABLE equipes DROP COLUMN sexe"); }) << false << false << damaged;
        // The intact file with read-only permissions: only the permission can make it refused.
        QTest::newRow("read-only file") << whole << true << false << notWritable;
        QTest::newRow("read-only folder") << whole << false << true << notWritable;
    }
    // Writes each row's content as the database file and starts under reduced capabilities. It
    // expects no window, one critical box naming the path and the row's text, and no SQL words in
    // the box. The file must be unchanged and stay the folder's only entry.
    void foreignFileIsRefusedAndLeftAsItWas()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readOnlyFile);
        QFETCH(bool, readOnlyFolder);
        QFETCH(QString, says);
        // Guards against a helper that failed and returned an empty array.
        QVERIFY(!content.isEmpty() || QTest::currentDataTag() == QLatin1String("empty file"));
        QTemporaryDir dir;
        const QString path = dir.filePath("ConcoursZub.db");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        setProgramFolder(dir.path());
        if (readOnlyFile)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        if (readOnlyFolder)
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        BoxScript boxes;
        {
            // The capabilities come back at the end of this scope, before the folder's write
            // permission is restored and the checks run.
            PermissionsApply permissions;
            std::unique_ptr<MainWindow> w(MainWindow::start());
            QVERIFY(!w);
        }
        // Write permission is restored before any check, so a failing check still leaves a folder
        // that QTemporaryDir can remove.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(boxes.requests.size(), 1);
        QCOMPARE(boxes.requests[0].icon, Icon::Critical);
        QVERIFY2(boxes.texts[0].contains(QDir::toNativeSeparators(path)), qPrintable(boxes.texts[0]));
        QVERIFY2(boxes.texts[0].contains(says), qPrintable(boxes.texts[0]));
        // The box must not pass SQLite's own wording on to the organiser.
        for (const char* sql : {"SELECT", "sqlite", "SQL", "malformed"})
            QVERIFY2(!boxes.texts[0].contains(QLatin1String(sql)), qPrintable(boxes.texts[0]));
        QVERIFY(!Database::isOpen());
        QCOMPARE(readFile(path), content);
        // No lock, journal or shared-memory file is left beside the database.
        QCOMPARE(filesOf(dir.path()), QStringList{"ConcoursZub.db"});
    }

    void newDatabaseInAReadOnlyFolderIsRefused()
    {
        QTemporaryDir dir;
        setProgramFolder(dir.path());
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        BoxScript boxes;
        {
            PermissionsApply permissions;
            QVERIFY(!std::unique_ptr<MainWindow>(MainWindow::start()));
        }
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts[0].contains(QStringLiteral("n'accepte pas l'écriture")));
        // No file was there: the message does not speak of one left as it was.
        QVERIFY2(boxes.texts[0].endsWith(QStringLiteral("Aucun fichier n'a été créé.")), qPrintable(boxes.texts[0]));
        QVERIFY(!boxes.texts[0].contains(QStringLiteral("n'a pas été modifié")));
        // The refused start made no file at all, not even a lock file.
        QVERIFY(filesOf(dir.path()).isEmpty());
    }

    // A folder that refuses every change (immutable) gets the not-writable text,
    // whether the file is there or still to be made, and is left as it was.
    void immutableFolderIsNotWritable_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("lockLeft");
        QTest::newRow("existing file") << true << false;
        QTest::newRow("existing file, lock file left in the folder") << true << true;
        QTest::newRow("no file yet") << false << false;
    }
    void immutableFolderIsNotWritable()
    {
        QFETCH(bool, fileThere);
        QFETCH(bool, lockLeft);
        QTemporaryDir dir;
        setProgramFolder(dir.path());
        const QString path = dir.filePath("ConcoursZub.db");
        if (fileThere) {
            // A QVERIFY failing inside the helper returns only from the helper, so
            // currentTestFailed stops the test here.
            MakeClosedFile(dir.path());
            if (QTest::currentTestFailed())
                return;
        }
        if (lockLeft)
            QVERIFY(QFile(path + ".lock").open(QIODevice::WriteOnly));
        const QByteArray before = readFile(path);
        const QStringList files = filesOf(dir.path());
        BoxScript boxes;
        {
            // The destructor clears the flag when the scope ends, before the checks and before
            // QTemporaryDir removes the folder.
            ImmutableFolder immutable(dir.path());
            if (!immutable.made())
                QSKIP("this file system or process cannot make a folder immutable");
            QVERIFY(!std::unique_ptr<MainWindow>(MainWindow::start()));
        }
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].contains(QStringLiteral("ne peut pas être modifiée : le fichier ou son dossier "
                                                        "n'accepte pas l'écriture")),
                 qPrintable(boxes.texts[0]));
        QVERIFY(!Database::isOpen());
        QCOMPARE(readFile(path), before);
        QCOMPARE(filesOf(dir.path()), files);
        QVERIFY2(boxes.texts[0].endsWith(fileThere ? QStringLiteral("Le fichier n'a pas été modifié.")
                                                   : QStringLiteral("Aucun fichier n'a été créé.")),
                 qPrintable(boxes.texts[0]));
    }

    // An index of the schema missing from a file is built again at open, as the
    // schema defines it; the look-ups that name it work again. A unique one that
    // the rows now break cannot be: the file is refused as damaged, untouched.
    void missingIndexIsBuiltAgainAtOpen_data()
    {
        QTest::addColumn<QStringList>("dropped");   // empty: every index of the schema
        QTest::addColumn<bool>("repeatedRow");
        QTest::newRow("every index") << QStringList() << false;
        QTest::newRow("an index a look-up names") << QStringList{"scores_EquipeKey1"} << false;
        QTest::newRow("a unique index that the rows now break") << QStringList{"equipes_PrimaryKey"} << true;
    }
    void missingIndexIsBuiltAgainAtOpen()
    {
        QFETCH(QStringList, dropped);
        QFETCH(bool, repeatedRow);
        // The fixture gives an open program database for this test alone.
        TestDatabase db;
        const int c = DrawnCompetition(8);
        const QStringList schema = schemaIndexes();
        // Guards against an empty or truncated index list making the rebuild check trivial.
        QVERIFY(schema.size() > 10);
        if (dropped.isEmpty())
            for (const QString& index : schema)
                dropped << index.section(QLatin1Char(' '), 0, 0);
        for (const QString& name : dropped)
            exec("DROP INDEX \"" + name + "\"");
        if (repeatedRow)
            exec("INSERT INTO equipes (concours, equipe, doublon, nom) VALUES (?, 1, 0, 'again')", {c});
        // Closing first makes OpenProgramDatabase read the file as the changes left it.
        Database::close();
        const QString path = databasePath();
        const QByteArray before = readFile(path);
        QString error;
        const Database::OpenResult r = OpenProgramDatabase(&error);
        if (repeatedRow) {
            QCOMPARE(r, Database::OpenResult::Damaged);
            QVERIFY2(error.contains(QStringLiteral("est endommagée")), qPrintable(error));
            QVERIFY(!Database::isOpen());
            QCOMPARE(readFile(path), before);
            return;
        }
        QCOMPARE(r, Database::OpenResult::Opened);
        // The rebuilt indexes have the same names and SQL text as before the drop.
        QCOMPARE(schemaIndexes(), schema);
        const std::optional<MatchRow> match = FindCurrentRoundMatch(c, 1, 1, 0);
        QVERIFY(match);
    }

    // A statement that names its index fails on a file that lacks it: a new file
    // holds every index that a statement names.
    void newFileHoldsEveryHintedIndex()
    {
        TestDatabase db;
        QStringList indexes;
        // This query, unlike schemaIndexes, also lists the automatic indexes.
        SqlRows q = exec("SELECT name FROM sqlite_master WHERE type = 'index'");
        while (q.next())
            indexes << q.value(0).toString();
        for (const char* index : kHintedIndexes)
            QVERIFY2(indexes.contains(QLatin1String(index)), index);
    }

    // After a clean close the database file alone holds everything.
    void closedFileAloneIsACompleteCopy()
    {
        QTemporaryDir dir, copy;
        setProgramFolder(dir.path());
        BoxScript boxes;
        std::unique_ptr<MainWindow> w(MainWindow::start());
        QVERIFY(w);
        const int c = InsertCompetition();
        InsertTeams(c, 6);
        QVERIFY(w->close());
        w.reset();
        // An absent or empty -wal means the closed file needs no journal, which is what makes a
        // plain copy complete.
        QVERIFY(!QFile::exists(dir.filePath("ConcoursZub.db-wal")) || QFileInfo(dir.filePath("ConcoursZub.db-wal")).size() == 0);
        QVERIFY(QFile::copy(dir.filePath("ConcoursZub.db"), copy.filePath("ConcoursZub.db")));
        setProgramFolder(copy.path());
        // A null error pointer is passed here; the call must still work and give Opened.
        QCOMPARE(OpenProgramDatabase(nullptr), Database::OpenResult::Opened);
        QCOMPARE(scalar("SELECT count(*) FROM evolution WHERE concours = ?", {c}).toInt(), 6);
    }

    // A file of an earlier version loses the indexes no statement reads: the one that
    // another covers, the one of a round's counted results.
    void openDropsTheIndexNoLongerUsed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("create");
        QTest::newRow("covered") << "scores_tirage" << "CREATE INDEX scores_tirage ON scores (concours, tableau, tour)";
        QTest::newRow("counted results")
            << "scores_counted"
            << "CREATE INDEX scores_counted ON scores (concours, tableau, tour)"
               " WHERE score_1 > 0 AND score_2 > 0 AND Equipe_1 > 0 AND Equipe_2 > 0";
    }
    void openDropsTheIndexNoLongerUsed()
    {
        QFETCH(QString, name);
        QFETCH(QString, create);
        TestDatabase db;
        // Adds the index as an earlier version's file would hold it; the reopen must remove it.
        exec(create);
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE name = ?", {name}).toInt(), 1);
        db.reopen();
        QCOMPARE(scalar("SELECT count(*) FROM sqlite_master WHERE name = ?", {name}).toInt(), 0);
    }

    // A file of an earlier version sorted its licences with their case: its licence
    // indexes are made again, and the look-ups that name them run.
    void openRemakesTheLicenceIndexesWithoutCase()
    {
        TestDatabase db;
        exec("DROP INDEX equipes_engage");
        exec("DROP INDEX equipes_licence");
        // Recreated without COLLATE NOCASE, as an earlier version made them.
        exec("CREATE INDEX equipes_engage ON equipes (licence, concours)");
        exec("CREATE INDEX equipes_licence ON equipes (licence)");
        db.reopen();
        for (const char* index : {"equipes_engage", "equipes_licence"})
            QVERIFY2(scalar("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?", {index})
                         .toString().contains("licence COLLATE NOCASE"), index);
        exec("INSERT INTO equipes (concours, equipe, doublon, licence) VALUES (1, 1, 0, 'Ab1')");
        // INDEXED BY makes the statement fail if the index cannot serve it, so the count of 1
        // ('Ab1' found as 'aB1') proves the remade index works without case.
        QCOMPARE(scalar("SELECT count(*) FROM equipes INDEXED BY equipes_engage"
                        " WHERE licence = 'aB1' COLLATE NOCASE AND concours = 1").toInt(), 1);
        // Opened again, a file already made so is left as it is.
        const QString before = scalar("SELECT group_concat(sql, ';') FROM sqlite_master WHERE type = 'index'").toString();
        db.reopen();
        QCOMPARE(scalar("SELECT group_concat(sql, ';') FROM sqlite_master WHERE type = 'index'").toString(), before);
    }

    // Only a bare file name that exists in the program's folder is kept as the icon; a missing,
    // empty, parent, sub-folder or absolute name falls back to 1.ico.
    void languageAndIcon_data()
    {
        QTest::addColumn<QString>("icone");
        QTest::addColumn<bool>("iconExists");
        QTest::addColumn<QString>("expectedIcon");   // file name in the program's folder
        QTest::newRow("existing icon") << "fr.ico" << true << "fr.ico";
        QTest::newRow("missing icon") << "fr.ico" << false << "1.ico";
        QTest::newRow("empty name") << "" << false << "1.ico";
        QTest::newRow("parent folder") << "../fr.ico" << true << "1.ico";
        QTest::newRow("sub folder") << "sub/fr.ico" << true << "1.ico";
        QTest::newRow("absolute path") << "/fr.ico" << true << "1.ico";
    }
    void languageAndIcon()
    {
        QFETCH(QString, icone);
        QFETCH(bool, iconExists);
        QFETCH(QString, expectedIcon);
        TestDatabase db;
        QDir folder(db.folder());
        folder.mkdir("sub");
        QTemporaryDir outside;
        QString target;
        if (iconExists) {
            // The file the name points at, wherever that is (inside the folder or not).
            target = icone.startsWith('/') ? outside.filePath("fr.ico") : folder.filePath(icone);
            if (icone.startsWith('/'))
                icone = target;
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("icon");
        }
        // Language 2 is active (the first of two active rows wins); it has its
        // own texts, and rows outside 0..180 are ignored.
        exec("UPDATE traduc SET actif = 0");
        exec("INSERT INTO traduc (numero, icone, actif) VALUES (2, ?, 1)", {icone});
        exec("INSERT INTO traduc (numero, icone, actif) VALUES (3, '1.ico', 1)");
        exec("INSERT INTO langues (lang, num, mes) VALUES (2, 1, 'Competition'), (2, 180, 'last'),"
             " (2, 181, 'beyond'), (2, -1, 'before'), (3, 1, 'other language')");
        // Reads the active language and its texts and icon from the database into Texts.
        LoadLanguage();
        // The icon file is removed before the checks, so the path compared is the one chosen when
        // the language was loaded.
        if (!target.isEmpty())
            QFile::remove(target);
        QCOMPARE(Texts::instance().language(), 2);
        QCOMPARE(Texts::instance().iconPath(), folder.filePath(expectedIcon));
        QCOMPARE(msg(1), QStringLiteral("Competition"));
        QCOMPARE(msg(180), QStringLiteral("last"));
        // Language 2 has no text 2, and language 1's text is not used in its place.
        QCOMPARE(msg(2), QString());
        // The texts at 181 and -1 were inserted but lie outside 0..180, so both come back empty.
        QCOMPARE(msg(181), QString());
        QCOMPARE(msg(-1), QString());
    }

    // With no active row, language 1, its icon and its texts are chosen.
    void noActiveLanguageGivesLanguageOne()
    {
        TestDatabase db;
        exec("UPDATE traduc SET actif = 0");
        LoadLanguage();
        QCOMPARE(Texts::instance().language(), 1);
        QCOMPARE(Texts::instance().iconPath(), QDir(db.folder()).filePath("1.ico"));
        QCOMPARE(msg(117), QStringLiteral("dd/MM/yyyy"));
    }
};

// Builds the main function that runs every private slot as a test.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
