#include "core/messages.h"
#include "core/schema.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QTest>

class TestDatabaseFile : public QObject {
    Q_OBJECT
private slots:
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
        }
        QVERIFY2(failed, qPrintable(QStringLiteral("%1 rows read as if they were all").arg(rows)));
        QVERIFY(rows > 0 && rows < 2000);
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
