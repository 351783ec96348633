#include "core/state.h"
#include "core/competitionstate.h"
#include "draws/drawswindows.h"
#include "draws/drawwindow.h"
#include "draws/participation.h"
#include "draws/participationwindow.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowdriver.h"

#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

int complementOf(int competition, int team)
{
    return scalar("SELECT complement FROM evolution WHERE concours = ? AND equipe = ?", {competition, team}).toInt();
}

void addTeam(int competition, int team, int complement, const QStringList& names, const QString& club)
{
    for (int p = 0; p < names.size(); ++p)
        exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, societe, engage) VALUES (?, ?, ?, ?, ?, ?, 2)",
             {competition, team, p, names[p], QStringLiteral("Jean"), club});
    exec("INSERT INTO evolution (concours, equipe, principal, complement) VALUES (?, ?, 0, ?)",
         {competition, team, complement});
}

// The widest run of pixels of the colour on the grid's painted line through row r.
int paintedRun(Grid* g, int r, const QColor& colour)
{
    const QImage image = g->viewport()->grab().toImage();
    const int y = g->visualRect(g->model()->index(r, 0)).center().y();
    int best = 0, run = 0;
    for (int x = 0; x < image.width(); ++x) {
        run = image.pixelColor(x, y) == colour ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

} // namespace

class TestParticipation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterDrawWindows(); }

    void lines()
    {
        TestDatabase db;
        const int c = InsertCompetition(2);
        QVERIFY(ListTableBParticipation(c).empty());
        addTeam(c, 7, 1, {"X"}, "Z");
        addTeam(c, 8, -2, {"Durand", "Martin", "Petit"}, "Boule d'or");
        exec("INSERT INTO evolution (concours, equipe, complement) VALUES (?, 9, 3)", {c});
        addTeam(c, 10, 0, {"Absent"}, "Y");
        addTeam(c, 1234, -1, {"Grand"}, "G");
        addTeam(InsertCompetition(2), 7, 1, {"Autre"}, "A");
        const auto l = ListTableBParticipation(c);
        QCOMPARE(int(l.size()), 4);
        QCOMPARE(l[0].text, QStringLiteral("  7  X J. (Z)"));
        QVERIFY(l[0].takesPart);
        QCOMPARE(l[1].text, QStringLiteral("  8  Durand J. (Boule d'or)"));   // three players, listed once
        QVERIFY(!l[1].takesPart);
        QCOMPARE(l[2].text, QStringLiteral("  9 ()"));                        // no player row
        QVERIFY(l[2].takesPart);
        QCOMPARE(l[3].team, 1234);
        QCOMPARE(l[3].text, QStringLiteral("1234  Grand J. (G)"));
    }

    void switching()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        addTeam(c, 5, 4, {"A"}, "C");
        addTeam(c, 6, -2, {"B"}, "C");
        QCOMPARE(ToggleTableBParticipation(c, 5), SwitchStep::NowLeftOut);
        QCOMPARE(complementOf(c, 5), -1);
        QCOMPARE(ToggleTableBParticipation(c, 5), SwitchStep::NowTakesPart);
        QCOMPARE(complementOf(c, 5), 1);
        QCOMPARE(ToggleTableBParticipation(c, 6), SwitchStep::NowTakesPart);
        QCOMPARE(complementOf(c, 6), 1);
        QCOMPARE(ToggleTableBParticipation(c, 99), SwitchStep::NotConcerned);
        // Once table B is drawn, the switch is refused.
        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 2, 1, 1, 5, 6)", {c});
        QCOMPARE(ToggleTableBParticipation(c, 5), SwitchStep::TableBDrawn);
        QCOMPARE(complementOf(c, 5), 1);
    }

    // The switch reads the team and table B under its write lock: another connection
    // that switched the team, or drew table B, after the list was read is not undone.
    void switchReadsUnderItsLock_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("complement");
        QTest::newRow("team left out elsewhere")
            << QStringLiteral("UPDATE evolution SET complement = -1 WHERE equipe = 5") << int(SwitchStep::NowTakesPart) << 1;
        QTest::newRow("table B drawn elsewhere")
            << QStringLiteral("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2)"
                              " SELECT concours, 2, 1, 1, 5, 6 FROM evolution WHERE equipe = 5")
            << int(SwitchStep::TableBDrawn) << 4;
    }
    void switchReadsUnderItsLock()
    {
        QFETCH(QString, elsewhere);
        QFETCH(int, step);
        QFETCH(int, complement);
        TestDatabase db;
        const int c = InsertCompetition(2);
        addTeam(c, 5, 4, {"A"}, "C");
        addTeam(c, 6, 1, {"B"}, "C");
        SwitchStep switched = SwitchStep::NotConcerned;
        QString error;
        QVERIFY2(CommitElsewhereWhileLocked(elsewhere, [&] { switched = ToggleTableBParticipation(c, 5); }, &error),
                 qPrintable(error));
        QCOMPARE(int(switched), step);
        QCOMPARE(complementOf(c, 5), complement);
    }

    // The window keeps each row's team number: a click on team 1234 switches 1234.
    void windowClicks()
    {
        TestDatabase db;
        BoxScript boxes;
        const int c = InsertCompetition(2);
        int number = c;
        CompetitionState::instance().load(number);
        addTeam(c, 234, 1, {"Petit"}, "P");
        addTeam(c, 1234, 1, {"Grand"}, "G");
        auto* w = qobject_cast<ParticipationWindow*>(showWindow(QStringLiteral("TableauB")));
        QVERIFY(w);
        Grid* g = w->lesEquipes_;
        QCOMPARE(g->rows(), 3);
        QCOMPARE(g->cellBackColor(1, 0), QColor(0, 255, 0));
        QVERIFY(w->imprimer_->isEnabled());

        w->ToggleRow(2);
        QCOMPARE(complementOf(c, 1234), -1);
        QCOMPARE(complementOf(c, 234), 1);
        QCOMPARE(g->cellBackColor(2, 0), QColor(255, 0, 0));
        QCOMPARE(g->cellBackColor(1, 0), QColor(0, 255, 0));
        w->ToggleRow(0);   // the header row
        QCOMPARE(complementOf(c, 1234), -1);
        QCOMPARE(complementOf(c, 234), 1);
        w->ToggleRow(2);
        QCOMPARE(complementOf(c, 1234), 1);
        QCOMPARE(g->cellBackColor(2, 0), QColor(0, 255, 0));

        exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 2, 1, 1, 234, 1234)",
             {c});
        boxes.answer(Answer::Ok);
        w->ToggleRow(1);
        QCOMPARE(boxes.texts, QStringList{SwitchRefusedText()});
        QCOMPARE(complementOf(c, 234), 1);
        QCOMPARE(g->cellBackColor(1, 0), QColor(0, 255, 0));
        closeWindow(QStringLiteral("TableauB"));
    }

    // The list shows the current competition as soon as another becomes current, and
    // a click switches the team of the line the operator pressed on, in the
    // competition the list showed then: not when the lines were read again between
    // the press and the release, nor on lines put in and not painted yet (those the
    // press was aimed at are gone); once painted, the line seen is the one switched.
    void clickSwitchesTheLineSeen()
    {
        TestDatabase db;
        BoxScript boxes;
        const int first = InsertCompetition(2);
        const int second = InsertCompetition(2);
        addTeam(first, 13, 1, {"Bee"}, "Les Amis");
        addTeam(first, 14, 1, {"Cee"}, "Les Amis");
        addTeam(second, 12, 1, {"Dee"}, "Boule d'or");
        addTeam(second, 13, -1, {"Eff"}, "Boule d'or");
        auto file = [] {
            return scalar("SELECT group_concat(concours || ':' || equipe || '=' || complement, ' ')"
                          " FROM (SELECT * FROM evolution ORDER BY concours, equipe)").toString();
        };
        const QString untouched = file();
        auto listed = [](ParticipationWindow* w) {
            QList<int> teams;
            for (int r = w->lesEquipes_->fixedRows(); r < w->lesEquipes_->rows(); ++r)
                teams << w->lesEquipes_->rowData(r).toInt();
            return teams;
        };
        CompetitionState::instance().load(first);
        auto* w = qobject_cast<ParticipationWindow*>(showWindow(QStringLiteral("TableauB")));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Settle();
        Grid* g = w->lesEquipes_;
        QCOMPARE(listed(w), (QList<int>{13, 14}));
        const QPoint line1 = g->visualRect(g->model()->index(1, 1)).center();

        // Pressed on the first's 13; the second becomes current before the release.
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, line1);
        CompetitionState::instance().load(second);
        QCOMPARE(listed(w), (QList<int>{12, 13}));
        QCOMPARE(g->cellBackColor(2, 0), QColor(255, 0, 0));
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, line1);
        QCOMPARE(file(), untouched);

        // The first's lines put back in and pressed before they were painted.
        CompetitionState::instance().load(first);
        QCOMPARE(listed(w), (QList<int>{13, 14}));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, line1);
        QCOMPARE(file(), untouched);

        // Seen, line 1 is the first's 13.
        Settle();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, line1);
        QCOMPARE(complementOf(first, 13), -1);
        QCOMPARE(complementOf(second, 13), -1);
        QCOMPARE(complementOf(second, 12), 1);
        QCOMPARE(g->cellBackColor(1, 0), QColor(255, 0, 0));
        QVERIFY(boxes.unexpected.isEmpty());
        closeWindow(QStringLiteral("TableauB"));
    }

    // The "B" button of the draw window opens the list below the main window.
    void openedFromDrawWindow()
    {
        TestDatabase db;
        const int c = InsertCompetition(2);
        addTeam(c, 3, -1, {"Rouge"}, "R");
        auto* draws = qobject_cast<DrawWindow*>(showWindow(QStringLiteral("Tirages")));
        QVERIFY(draws);
        QTest::mouseClick(draws->voirb_, Qt::LeftButton);
        auto* w = qobject_cast<ParticipationWindow*>(findWindow(QStringLiteral("TableauB")));
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->lesEquipes_->rows(), 2);
        QCOMPARE(w->lesEquipes_->cellBackColor(1, 0), QColor(255, 0, 0));
        QVERIFY(qAbs(w->lesEquipes_->gridWidth() - 4000) < 15);   // one pixel
        closeWindow(QStringLiteral("TableauB"));
        closeWindow(QStringLiteral("Tirages"));
    }
    // The colour of each team reads at a glance: a band as wide as two rows are high,
    // painted green or red through the real window, switched by a click on the team,
    // and kept in sight while the keys move through the teams' texts.
    void coloursReadAtAGlance()
    {
        TestDatabase db;
        const int c = InsertCompetition(2);
        int number = c;
        CompetitionState::instance().load(number);
        addTeam(c, 1, 1, {"Dupont"}, "Amicale");
        addTeam(c, 2, -1, {"Martin"}, "Boule d'or");
        addTeam(c, 3, 1, {QString::fromUtf8("Bérengère-Maximilienne")}, QString::fromUtf8("Amicale Bouliste des Ménestrels"));
        auto* w = qobject_cast<ParticipationWindow*>(showWindow(QStringLiteral("TableauB")));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        Grid* g = w->lesEquipes_;
        g->setGridWidth(4000);   // as its openers set it
        const int band = 2 * g->QTableView::rowHeight(1) - 4;
        QVERIFY2(paintedRun(g, 1, QColor(0, 255, 0)) >= band, qPrintable(QString::number(paintedRun(g, 1, QColor(0, 255, 0)))));
        QVERIFY(paintedRun(g, 2, QColor(255, 0, 0)) >= band);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(2, 0)).center());
        QCOMPARE(complementOf(c, 2), 1);
        QVERIFY(paintedRun(g, 2, QColor(0, 255, 0)) >= band);
        QCOMPARE(paintedRun(g, 2, QColor(255, 0, 0)), 0);
        // Moving through the teams' texts with the keys keeps the colours in sight.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
        QCOMPARE(complementOf(c, 1), -1);
        QTest::keyClick(g, Qt::Key_Down);
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->row(), 3);   // the longest text, wider than the grid
        QVERIFY(paintedRun(g, 1, QColor(255, 0, 0)) >= band);
        QVERIFY(paintedRun(g, 3, QColor(0, 255, 0)) >= band);
        closeWindow(QStringLiteral("TableauB"));
    }
};

QTEST_MAIN(TestParticipation)
#include "tst_participation.moc"
