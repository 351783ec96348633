#include "core/messages.h"
#include "core/schema.h"
#include "platform/bulkinsert.h"
#include "tests/support/outsideview.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

class TestDatabaseFile : public QObject {
    Q_OBJECT
private slots:
    // A -shm cut short under the program: the SIGBUS in SQLite's memory map ends it
    // with the French text beside the file, shown at the next open, and what was
    // committed before is there.
    void sharedMemoryFaultLeavesAFrenchText()
    {
        TestDatabase db;
        const QString file = Database::path();
        {
            Transaction t;
            InsertCompetition();
            t.commit();
        }
        Database::close();   // the child process runs the program on the file alone
        const pid_t child = ::fork();
        if (child == 0) {
            QString error;
            if (OpenProgramDatabase(&error) != Database::OpenResult::Opened)
                ::_exit(2);
            try {
                {
                    Transaction t;
                    InsertCompetition();
                    t.commit();
                }
                if (::truncate(QFile::encodeName(file + "-shm").constData(), 0) != 0)
                    ::_exit(3);
                Transaction t;
                InsertCompetition();
                t.commit();
            } catch (const DbError&) {
            }
            ::_exit(0);
        }
        QVERIFY(child > 0);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS, qPrintable(QString::number(status)));
        QVERIFY(QFileInfo::exists(file + ".arret.txt"));
        db.reopen();
        QVERIFY2(Database::openNotice().startsWith("Varlune s'est arrêté : le fichier "), qPrintable(Database::openNotice()));
        QVERIFY(Database::openNotice().contains(QDir::toNativeSeparators(file) + "-shm"));
        QVERIFY(!QFileInfo::exists(file + ".arret.txt"));
        QCOMPARE(scalar("SELECT COUNT(*) FROM concours").toInt(), 2);
    }
    // Another program (an outside reader that took the file for unused) removes the
    // journal and the -shm while the program writes, and may leave a journal of its
    // own under that name (a viewer keeping the file open): the next commit writes the
    // journal into the file through the connection, opens the file again and says so
    // once; nothing shown as saved is lost to a kill -9 then or later.
    void removedJournalIsRebuiltAtTheNextCommit_data()
    {
        QTest::addColumn<bool>("anotherInItsPlace");
        QTest::newRow("removed") << false;
        QTest::newRow("another file under its name") << true;
    }
    void removedJournalIsRebuiltAtTheNextCommit()
    {
        QFETCH(bool, anotherInItsPlace);
        TestDatabase db;
        const QString file = Database::path();
        auto save = [] {
            Transaction t;
            InsertCompetition();
            bool announced = false;
            Transaction::onCommit([&] { announced = true; });
            t.commit();
            return announced;
        };
        QVERIFY(save());
        QVERIFY(QFile::remove(file + "-wal"));
        QVERIFY(QFile::remove(file + "-shm"));
        if (anotherInItsPlace) {
            QFile other(file + "-wal");
            QVERIFY(other.open(QIODevice::WriteOnly));
        }
        {
            BoxScript boxes;
            QVERIFY(save());
            QCOMPARE(boxes.texts.size(), 1);
            QCOMPARE(boxes.requests.at(0).icon, Icon::Information);
            QVERIFY2(boxes.texts.at(0).contains("Un autre programme a supprimé le journal"), qPrintable(boxes.texts.at(0)));
            QVERIFY(boxes.texts.at(0).contains("rien de ce qui a été enregistré n'est perdu"));
            QVERIFY(boxes.texts.at(0).contains(QDir::toNativeSeparators(file)));
        }
        QVERIFY(QFileInfo::exists(file + "-wal"));
        const OutsideView view = LookFromOutside(file, false);
        QVERIFY(view.ran && view.fileLocked && view.indexLocked);
        QCOMPARE(CompetitionsAfterKill(file), 2);
        {
            BoxScript boxes;
            QVERIFY(save());
            QVERIFY(boxes.texts.isEmpty());
        }
        QCOMPARE(scalar("SELECT COUNT(*) FROM concours").toInt(), 3);
        QCOMPARE(CompetitionsAfterKill(file), 3);
    }
    // Another program (a cleaner, a sync tool) removes the -shm while the program works,
    // and a viewer may then open the file and keep it open with an index of its own, which
    // ends where the journal stood then. Two competitions saved after that, a kill -9, and
    // a start while the viewer still holds the file: both are there, with the one saved
    // before and the one saved after the start, and each recovery said so once.
    void removedSharedIndexLosesNothing_data()
    {
        QTest::addColumn<bool>("viewer");
        QTest::newRow("a viewer holds the file") << true;
        QTest::newRow("no viewer") << false;
    }
    void removedSharedIndexLosesNothing()
    {
        QFETCH(bool, viewer);
        std::optional<TestDatabase> db(std::in_place);
        const QString file = Database::path();
        Database::close();   // the child process is the program on the file
        int toParent[2], toChild[2];
        QVERIFY(::pipe(toParent) == 0 && ::pipe(toChild) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            int told = 0;
            Database::setNoticeTeller([&](const QString& text) {
                told += text.contains(QStringLiteral("rien de ce qui a été enregistré n'est perdu")) ? 1 : 100;
            });
            QString error;
            if (OpenProgramDatabase(&error) != Database::OpenResult::Opened)
                ::_exit(2);
            try {
                auto save = [] {
                    Transaction t;
                    InsertCompetition();
                    t.commit();
                };
                save();
                char step = 'a';
                if (::write(toParent[1], &step, 1) != 1 || ::read(toChild[0], &step, 1) != 1)
                    ::_exit(4);
                save();
                save();
                step = char('0' + std::min(told, 9));
                if (::write(toParent[1], &step, 1) != 1)
                    ::_exit(4);
            } catch (const DbError&) {
                ::_exit(3);
            }
            for (;;)
                ::pause();   // killed there
        }
        QVERIFY(child > 0);
        char step = 0;
        QCOMPARE(::read(toParent[0], &step, 1), ssize_t(1));
        QVERIFY(QFile::remove(file + "-shm"));
        std::optional<OutsideViewer> view;
        if (viewer) {
            view.emplace(file);
            QCOMPARE(view->ask(QStringLiteral("SELECT count(*) FROM concours")), QStringLiteral("1"));
        }
        QCOMPARE(::write(toChild[1], "g", 1), ssize_t(1));
        QCOMPARE(::read(toParent[0], &step, 1), ssize_t(1));
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
            ::close(fd);
        QCOMPARE(step, '1');   // the first save after the removal recovered, and said so once
        if (viewer)
            QCOMPARE(view->ask(QStringLiteral("SELECT count(*) FROM concours")), QStringLiteral("3"));
        QString error;
        QVERIFY2(OpenProgramDatabase(&error) == Database::OpenResult::Opened, qPrintable(error));
        QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 3);
        {
            Transaction t;
            InsertCompetition();
            t.commit();
        }
        QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 4);
        if (viewer)
            QCOMPARE(view->ask(QStringLiteral("SELECT count(*) FROM concours")), QStringLiteral("4"));
        Database::close();
        view.reset();
        QVERIFY2(OpenProgramDatabase(&error) == Database::OpenResult::Opened, qPrintable(error));
        QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 4);
        QCOMPARE(scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
    }
    // The database a link to a file kept elsewhere, the link pointed at another file while
    // the program runs (a copy of it): that is another file put in place of the database,
    // and writing stops with its copy kept beside the file the program had open.
    void repointedLinkIsAReplacedFile()
    {
        QTemporaryDir base;
        const QDir dir(base.path());
        QVERIFY(dir.mkdir("programme") && dir.mkdir("ailleurs"));
        const QString link = dir.filePath("programme/ConcoursZub.db");
        QVERIFY(QFile::link(dir.filePath("ailleurs/a.db"), link));
        setProgramFolder(dir.filePath("programme"));
        QString error;
        QVERIFY2(OpenProgramDatabase(&error) == Database::OpenResult::Created, qPrintable(error));
        QCOMPARE(Database::path(), dir.filePath("ailleurs/a.db"));
        auto save = [] {
            Transaction t;
            InsertCompetition();
            t.commit();
        };
        save();
        QVERIFY(QFile::copy(dir.filePath("ailleurs/a.db"), dir.filePath("ailleurs/b.db")));
        QVERIFY(QFile::remove(link) && QFile::link(dir.filePath("ailleurs/b.db"), link));
        QString text;
        try {
            save();
        } catch (const DbError& e) {
            text = DatabaseErrorText(e);
        }
        QVERIFY2(text.startsWith(QStringLiteral("Un autre programme a remplacé la base de données ")), qPrintable(text));
        QCOMPARE(QFileInfo(Database::keptCopyPath()).absolutePath(), dir.filePath("ailleurs"));
        Database::close();
        QVERIFY(QFileInfo(link).isSymLink());
        setProgramFolder(QString());
    }
    // Another file put in place of the database (written beside it, then renamed over
    // it): the commit is rolled back, what the open file held is kept beside the path,
    // and from then on every write (a transaction, a statement outside one, the
    // compaction, a checkpoint) is refused with the same text while reads go on; the
    // next open writes again.
    void replacedFileStopsEveryWrite()
    {
        std::optional<TestDatabase> db(std::in_place);
        const QString file = Database::path();
        auto save = [] {
            Transaction t;
            InsertCompetition();
            t.commit();
        };
        save();
        const QByteArray restored = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        {
            QFile f(file + ".nouveau");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(restored);
        }
        QCOMPARE(::rename(QFile::encodeName(file + ".nouveau").constData(), QFile::encodeName(file).constData()), 0);
        QVERIFY(Database::writesStoppedText().isEmpty());
        QString text;
        try {
            save();
        } catch (const DbError& e) {
            text = DatabaseErrorText(e);
        }
        QVERIFY(!text.isEmpty());
        QCOMPARE(text, Database::writesStoppedText());
        QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 1);
        for (const char* sql : {"INSERT INTO societes (societe, codesoc) VALUES ('X', 1)", "VACUUM",
                                "PRAGMA wal_checkpoint(TRUNCATE)", "PRAGMA user_version = 3"}) {
            QString refusal;
            try {
                exec(QString::fromUtf8(sql));
            } catch (const DbError& e) {
                refusal = DatabaseErrorText(e);
            }
            QVERIFY2(refusal == text, sql);
        }
        const QString kept = Database::keptCopyPath();
        QVERIFY(QFileInfo(kept).isFile());
        Database::close();
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), restored);
        {
            QSqlDatabase copy = QSqlDatabase::addDatabase("QSQLITE", "kept");
            copy.setDatabaseName(kept);
            copy.setConnectOptions("QSQLITE_OPEN_READONLY");
            QVERIFY(copy.open());
            QSqlQuery q(copy);
            QVERIFY(q.exec("SELECT count(*) FROM concours") && q.next());
            QCOMPARE(q.value(0).toInt(), 1);
            q.finish();
            copy.close();
        }
        QSqlDatabase::removeDatabase("kept");
        db.reset();
        TestDatabase fresh;
        QVERIFY(Database::writesStoppedText().isEmpty());
        save();
        QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 1);
    }
    void createsCompleteDatabase()
    {
        TestDatabase db;
        QCOMPARE(scalar("SELECT count(*) FROM langues WHERE lang = 1").toInt(), 181);
        QCOMPARE(scalar("SELECT count(*) FROM typconcours").toInt(), 3);
        QCOMPARE(scalar("SELECT Nbjoueurs FROM typconcours WHERE type = '2'").toInt(), 3);
        QVERIFY(scalar("SELECT count(*) FROM \"catégories\"").toInt() > 0);
        QCOMPARE(msg(117), QStringLiteral("dd/MM/yyyy"));
        QCOMPARE(scalar("PRAGMA journal_mode").toString(), QStringLiteral("wal"));
    }
    void foldCollationIgnoresCaseAndAccents()
    {
        TestDatabase db;
        exec("INSERT INTO societes (societe, codesoc) VALUES (?, 1)", {QStringLiteral("Étoile Sportive")});
        QCOMPARE(scalar("SELECT codesoc FROM societes WHERE societe = ?", {QStringLiteral("etoile sportive")}).toInt(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM societes WHERE fold(societe) LIKE fold(?)", {QStringLiteral("ÉTOILE%")}).toInt(), 1);
    }
    void competitionNumbersAreNeverReused()
    {
        TestDatabase db;
        const int a = InsertCompetition();
        exec("DELETE FROM concours WHERE concours = ?", {a});
        QVERIFY(InsertCompetition() > a);
    }
    void rollbackLeavesNothing()
    {
        TestDatabase db;
        int restored = 0;
        {
            Transaction t;
            Transaction::onRollback([&] { ++restored; });
            InsertCompetition();
            {
                Transaction inner;
                exec("INSERT INTO societes (societe, codesoc) VALUES ('x', 1)");
            } // inner rolled back: dooms the outer one
            QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
        }
        QCOMPARE(restored, 1);
        QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 0);
        QCOMPARE(scalar("SELECT count(*) FROM societes").toInt(), 0);
    }
    void reopenKeepsRows()
    {
        TestDatabase db;
        InsertCompetition();
        db.reopen();
        QCOMPARE(scalar("SELECT count(*) FROM concours").toInt(), 1);
    }
    // A page damaged while the program runs: the listing that reaches it fails
    // with DbError, after the rows before it; it never looks like the end.
    void damagedPageInTheMiddleOfAListingIsAnError()
    {
        TestDatabase db;
        {
            Transaction t;
            for (int i = 0; i < 2000; ++i)
                exec("INSERT INTO traduc (numero, designation) VALUES (?, ?)", {i, QString(150, QChar('a' + i % 26))});
            t.commit();
        }
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const int pageSize = scalar("PRAGMA page_size").toInt();
        const int pages = scalar("PRAGMA page_count").toInt();
        QVERIFY(pages > 40);
        {
            // A leaf of the last rows written (the table's pages come last).
            QFile f(db.folder() + "/ConcoursZub.db");
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(qint64(pages - 10) * pageSize));
            f.write(QByteArray(pageSize, '\xA5'));
        }
        exec("PRAGMA shrink_memory");   // the cached copy of the page goes
        int rows = 0;
        bool failed = false;
        try {
            SqlRows q = exec("SELECT numero, designation FROM traduc WHERE numero >= 0 ORDER BY rowid");
            while (q.next())
                ++rows;
        } catch (const DbError& e) {
            failed = true;
            QVERIFY(DatabaseErrorText(e).startsWith(QStringLiteral("Erreur de la base de données : Le fichier est endommagé.")));
            QVERIFY(!DatabaseErrorText(e).contains(QStringLiteral("SELECT")));
            // A read: the box says what could not be read, not that a save was lost.
            QVERIFY2(DatabaseErrorText(e).contains(QStringLiteral("les textes du programme n'ont pas pu être lus")),
                     qPrintable(DatabaseErrorText(e)));
            QVERIFY(!DatabaseErrorText(e).contains(QStringLiteral("enregistrer")));
        }
        QVERIFY2(failed, qPrintable(QStringLiteral("%1 rows read as if they were all").arg(rows)));
        QVERIFY(rows > 0 && rows < 2000);
    }
    // A failed read says what it could not read and that nothing was changed; a
    // failed write (or a read inside a write) says that nothing of it was recorded.
    void failureTextSaysWhatWasLost_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("insideWrite");
        QTest::addColumn<QString>("says");
        const QString notRecorded = QStringLiteral("ce qu'elle devait enregistrer ne l'a pas été");
        QTest::newRow("a read of the results")
            << "SELECT score_1 FROM scores INDEXED BY scores_gone WHERE concours = 1" << false
            << QStringLiteral("les rencontres et leurs résultats n'ont pas pu être lus dans le fichier. "
                              "Rien n'a été modifié.");
        QTest::newRow("a team look-up")
            << "SELECT nom FROM equipes WHERE concours = 1 AND gone = 2" << false
            << QStringLiteral("les équipes et leurs joueurs n'ont pas pu être lus");
        QTest::newRow("a read of a quoted table")
            << QString::fromUtf8("SELECT Libelle FROM \"catégories\" WHERE gone = 1") << false
            << QStringLiteral("les libellés des catégories n'ont pas pu être lus");
        QTest::newRow("a read of a table the program does not know")
            << "SELECT x FROM gone" << false << QStringLiteral("les éléments demandés n'ont pas pu être lus");
        QTest::newRow("a read inside a write")
            << "SELECT score_1 FROM scores INDEXED BY scores_gone WHERE concours = 1" << true << notRecorded;
        QTest::newRow("a write") << "INSERT INTO scores (gone) VALUES (1)" << false << notRecorded;
    }
    void failureTextSaysWhatWasLost()
    {
        QFETCH(QString, sql);
        QFETCH(bool, insideWrite);
        QFETCH(QString, says);
        TestDatabase db;
        QString text;
        try {
            std::optional<Transaction> t;
            if (insideWrite)
                t.emplace();
            exec(sql);
        } catch (const DbError& e) {
            text = DatabaseErrorText(e);
        }
        QVERIFY2(text.startsWith(QStringLiteral("Erreur de la base de données")), qPrintable(text));
        QVERIFY2(text.contains(says), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("enregistrer")), says.contains(QStringLiteral("enregistrer")));
        QVERIFY(!text.contains(QStringLiteral("SELECT")) && !text.contains(QStringLiteral("INSERT")));
    }
    void bulkInsertWritesEveryRowInOrder_data()
    {
        QTest::addColumn<int>("rows");
        for (int n : {1, 63, 64, 65, 200})
            QTest::addRow("%d rows", n) << n;
    }
    // Rows go out several to a statement: every row added is written once, in order,
    // with its NULLs and its text, whatever the count against the batch.
    void bulkInsertWritesEveryRowInOrder()
    {
        QFETCH(int, rows);
        TestDatabase db;
        exec("CREATE TABLE bulk (a INTEGER, b TEXT, c INTEGER)");
        auto text = [](int i) { return i % 3 == 0 ? QVariant() : QVariant(QStringLiteral("Équipe %1").arg(i)); };
        auto number = [](int i) { return i % 5 == 0 ? QVariant() : QVariant(-i); };
        {
            Transaction t;
            BulkInsert insert("INSERT INTO bulk (a, b, c) VALUES (?, ?, ?)");
            for (int i = 0; i < rows; ++i)
                insert.add({i, text(i), number(i)});
            insert.finish();
            QCOMPARE(insert.written(), rows);
            t.commit();
        }
        SqlRows q = exec("SELECT a, b, c FROM bulk ORDER BY rowid");
        int i = 0;
        for (; q.next(); ++i) {
            QCOMPARE(q.value(0).toInt(), i);
            QCOMPARE(q.value(1).isNull(), text(i).isNull());
            QCOMPARE(q.value(1).toString(), text(i).toString());
            QCOMPARE(q.value(2).isNull(), number(i).isNull());
            QCOMPARE(q.value(2).toInt(), number(i).toInt());
        }
        QCOMPARE(i, rows);
    }
    // A refused row, early or held to the end, or a row of the wrong width is an
    // error, and the transaction leaves nothing.
    void bulkInsertFailureLeavesNothing_data()
    {
        QTest::addColumn<int>("refusedAt");
        QTest::addColumn<int>("rows");
        QTest::addRow("in a full batch") << 10 << 200;
        QTest::addRow("in the rows held to the end") << 190 << 200;
        QTest::addRow("a row of the wrong width") << -1 << 100;
    }
    void bulkInsertFailureLeavesNothing()
    {
        QFETCH(int, refusedAt);
        QFETCH(int, rows);
        TestDatabase db;
        exec("CREATE TABLE bulk (a INTEGER UNIQUE, b INTEGER)");
        bool failed = false;
        try {
            Transaction t;
            BulkInsert insert("INSERT INTO bulk (a, b) VALUES (?, ?)");
            for (int i = 0; i < rows; ++i) {
                if (refusedAt < 0 && i == 70)
                    insert.add({i});
                else
                    insert.add({i == refusedAt ? 0 : i, i});
            }
            insert.finish();
            t.commit();
        } catch (const DbError&) {
            failed = true;
        }
        QVERIFY(failed);
        QCOMPARE(scalar("SELECT count(*) FROM bulk").toInt(), 0);
    }
    void refusesForeignFileUntouched()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ConcoursZub.db");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database at all");
        }
        setProgramFolder(dir.path());
        QString error;
        QCOMPARE(OpenProgramDatabase(&error), Database::OpenResult::NotADatabase);
        QVERIFY(!error.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("not a database at all"));
        setProgramFolder(QString());
    }
};

QTEST_MAIN(TestDatabaseFile)
#include "tst_database.moc"
