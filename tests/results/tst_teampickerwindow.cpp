// The team picker read through the real window.
#include "platform/database.h"
#include "platform/grid.h"
#include "results/resultentrywindow.h"
#include "results/resultswindows.h"
#include "tests/support/placeholders.h"
#include "tests/support/testsupport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

class TestTeamPickerWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        RegisterResultWindows();
        RegisterPlaceholders({WindowId::CompetitionRecord, WindowId::Honours, WindowId::TableBParticipation});
    }

    // The longest names and clubs (30 characters, wide capitals among them) show whole
    // in their columns, with the whole grid inside the window, before and after a sort.
    void longNamesAndClubsShowWhole()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        InsertTeams(c, 40);
        exec("UPDATE equipes SET societe = ?, nom = ? WHERE concours = ? AND equipe = 2",
             {QString(30, QLatin1Char('W')), QString(30, QLatin1Char('M')), c});
        exec("UPDATE equipes SET societe = ? WHERE concours = ? AND equipe = 3",
             {QString::fromUtf8("AMICALE BOULISTE DES MÉNESTREL"), c});
        AddMatch(c, 1, 1, 1, 1, 2);
        exec("UPDATE concours SET tourpri = 1 WHERE concours = ?", {c});
        auto* entry = qobject_cast<ResultEntryWindow*>(showWindow(QStringLiteral("EResultats")));
        QVERIFY(entry);
        QTest::mouseClick(entry->findChild<QLineEdit*>(QStringLiteral("Equipe1")), Qt::LeftButton, Qt::ShiftModifier);
        QWidget* picker = findWindow(QStringLiteral("listequipe"));
        QVERIFY(picker);
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        auto* g = picker->findChild<Grid*>(QStringLiteral("Les_équipes"));
        QVERIFY(g);
        for (int pass = 0; pass < 2; ++pass) {
            const QFontMetrics fm(g->font());
            for (int col = 0; col < g->cols(); ++col) {
                for (int r = 0; r < g->rows(); ++r) {
                    const QString cell = g->textMatrix(r, col).trimmed();
                    QVERIFY2(fm.horizontalAdvance(cell) + 6 <= g->columnWidth(col),
                             qPrintable(QStringLiteral("column %1 cuts \"%2\"").arg(col).arg(cell)));
                }
            }
            QVERIFY(!g->horizontalScrollBar()->isVisible());
            QVERIFY(g->columnViewportPosition(g->cols() - 1) + g->columnWidth(g->cols() - 1) <= g->viewport()->width());
            QVERIFY(picker->rect().contains(g->geometry()));
            // A right click on the club column sorts by club.
            const QPoint club = g->visualRect(g->model()->index(2, 2)).center();
            QTest::mousePress(g->viewport(), Qt::RightButton, {}, club);
            QTest::mouseRelease(g->viewport(), Qt::RightButton, {}, club);
            QCOMPARE(g->textMatrix(g->rows() - 1, 2), QString(30, QLatin1Char('W')));
        }
        closeWindow(QStringLiteral("listequipe"));
        closeWindow(QStringLiteral("EResultats"));
    }
};

QTEST_MAIN(TestTeamPickerWindow)
#include "tst_teampickerwindow.moc"
