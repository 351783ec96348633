// The result windows on a database that refuses its reads: the operator gets the
// one database-error box, the program goes on.
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/windows.h"
#include "results/resultswindows.h"
#include "tests/support/placeholders.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

// Lets QTest::addColumn and QFETCH carry a std::function<void()> as a column of test data.
Q_DECLARE_METATYPE(std::function<void()>)

class TestResultsDatabaseFailure : public QObject {
    Q_OBJECT
private slots:
    // Four rows: two ways of breaking the database, each crossed with two actions that must read
    // from it.
    void windowsReportAndGoOn_data()
    {
        QTest::addColumn<std::function<void()>>("breakIt");
        QTest::addColumn<QString>("action");
        // Drops the table that holds the matches, so any later read of scores fails while the
        // connection stays open.
        const std::function<void()> dropScores = [] { exec("DROP TABLE scores"); };
        const std::function<void()> closeConnection = [] { Database::close(); };
        QTest::newRow("team number, dropped table") << dropScores << "team";
        QTest::newRow("team number, closed connection") << closeConnection << "team";
        QTest::newRow("missing grid key B, dropped table") << dropScores << "B";
        QTest::newRow("missing grid key B, closed connection") << closeConnection << "B";
    }
    void windowsReportAndGoOn()
    {
        QFETCH(std::function<void()>, breakIt);
        QFETCH(QString, action);
        TestDatabase db;
        BoxScript boxes;
        RegisterResultWindows();
        RegisterPlaceholders({WindowId::CompetitionRecord, WindowId::Honours, WindowId::TableBParticipation});
        const int c = InsertCompetition(1);
        InsertTeams(c, 4);
        // Two unplayed round-1 matches of table A, teams 1 against 2 and 3 against 4, so the
        // missing-results grid has lines to select.
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 1, 1, 1, 2),"
             " (?, 1, 1, 2, 3, 4)", {c, c});
        exec("UPDATE concours SET tourpri = 1, zub = 0 WHERE concours = ?", {c});
        QWidget* entry = showWindow(QStringLiteral("EResultats"));
        QVERIFY(entry);
        Grid* missing = nullptr;
        // The grid is opened and its first line under the heading selected while the database
        // still answers, so that key B later acts on a selected match.
        if (action == "B") {
            QTest::mouseClick(entry->findChild<QPushButton*>(QStringLiteral("manquants")), Qt::LeftButton);
            QWidget* w = findWindow(QStringLiteral("manqres"));
            QVERIFY(w);
            missing = w->findChildren<Grid*>(QStringLiteral("les_resultats")).value(0);
            QVERIFY(missing);
            missing->setRow(1);
        }
        // No box may appear before the break, so any box seen afterwards comes from the failure.
        QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join('\n')));
        breakIt();
        // Team 1 typed and confirmed makes the entry look up that team's match, which now fails.
        if (action == "team") {
            auto* team = entry->findChild<QLineEdit*>(QStringLiteral("Equipe1"));
            team->setFocus();
            QTest::keyClicks(team, QStringLiteral("1"));
            QTest::keyClick(team, Qt::Key_Return);
        } else {
            missing->setFocus();
            QTest::keyClick(missing, Qt::Key_B);
        }
        // The last box must be critical, open with the database-error text, advise restoring a
        // copy and show no SQL statement.
        QVERIFY(!boxes.texts.isEmpty());
        QCOMPARE(boxes.requests.last().icon, Icon::Critical);
        QVERIFY2(boxes.texts.last().startsWith(QStringLiteral("Erreur de la base de données")),
                 qPrintable(boxes.texts.last()));
        QVERIFY(boxes.texts.last().contains(QStringLiteral("restaurez une copie")));
        QVERIFY(!boxes.texts.last().contains(QStringLiteral("SELECT")));
        QVERIFY(!boxes.texts.last().contains(QStringLiteral("UPDATE")));
        // The program goes on: the windows are still there and answer.
        QVERIFY(findWindow(QStringLiteral("EResultats")));
        // Queued events run after the error, so a crash or hang caused by it shows here.
        QApplication::processEvents();
        CloseAllWindows();
    }
};

QTEST_MAIN(TestResultsDatabaseFailure)
#include "tst_resultsdatabasefailure.moc"
