// The honours list stays open while results are typed into the result entry, the
// final is corrected from the recorded results and table B is drawn and played: after
// each action its grids, its simple and detailed printouts and the team sheet started
// from it hold what the file holds, and each grid was filled at most once for the
// action. A write it is not told of (another program's) is printed as the file holds
// it; and a write keeps what the operator has in view: the names toggle, the
// selection on its lines, the scroll position.
#include "app/programwindows.h"
#include "core/competitionstate.h"
#include "core/printing.h"
#include "core/windowids.h"
#include "draws/participation.h"
#include "draws/tabledraw.h"
#include "honours/clubsheet.h"
#include "honours/clubsheetwindow.h"
#include "honours/detailprint.h"
#include "honours/honoursprint.h"
#include "honours/honourswindow.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/page.h"
#include "results/matchentry.h"
#include "tests/support/resultrequests.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"
#include "tests/support/windowdriver.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <functional>

namespace {

// Every text a printout drew, with its page, place and weight.
QStringList printed(const RecordingPage& page)
{
    QStringList out;
    for (const RecordedText& t : page.texts)
        out << QStringLiteral("%1 %2,%3 %4%5: %6")
                   .arg(t.page).arg(t.x).arg(t.y).arg(t.fontSize).arg(t.bold ? QStringLiteral(" bold") : QString(), t.text);
    return out;
}

// The texts of a grid's body, row by row.
QStringList gridTexts(const Grid* g)
{
    QStringList out;
    for (int r = g->fixedRows(); r < g->rows(); ++r)
        out << QStringList{g->textMatrix(r, 0), g->textMatrix(r, 1), g->textMatrix(r, 2)}.join(QLatin1Char('|'));
    return out;
}

QStringList rowTexts(const std::vector<HonoursRow>& rows)
{
    QStringList out;
    for (const HonoursRow& r : rows)
        out << r.texts().join(QLatin1Char('|'));
    return out;
}

int leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int n = 0;
    while (n < t.size() && t.at(n).isDigit())
        ++n;
    return t.left(n).toInt();
}

// The row of the table whose kind it is (the final's winner or finalist), or nullptr.
const HonoursRow* rowOfKind(const std::vector<HonoursRow>& rows, HonoursRowKind kind)
{
    for (const HonoursRow& r : rows)
        if (r.kind == kind)
            return &r;
    return nullptr;
}

// A result written to the file through another connection, as another program would.
bool writeElsewhere(const QString& sql, const QVariantList& values)
{
    bool ok = false;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("elsewhere"));
        other.setDatabaseName(Database::path());
        if (other.open()) {
            QSqlQuery q(other);
            q.prepare(sql);
            for (const QVariant& v : values)
                q.addBindValue(v);
            ok = q.exec() && q.numRowsAffected() > 0;
            other.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("elsewhere"));
    return ok;
}

} // namespace

class TestHonoursFollow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterProgramWindows(); }
    void cleanup() { CloseAllWindows(); }
    void listAndPrintoutsFollowTheResults();
    void printsWhatAnotherProgramWrote();
    void keepsWhatTheOperatorHasInView();

private:
    // The result entry and, opened from its honours button, the honours list.
    bool openEntryAndHonours();
    // Types the team into the entry's first team box, then the loser's points into
    // the loser's score box.
    void typeResult(int team, int loser, const QString& points);
    // Each grid as the file holds it now; the simple and detailed printouts of each
    // table and the team sheet of the chooser's team as they print from the file. With
    // printFirst, the printouts come before the grids are looked at.
    void checkAgainstFile(const QString& step, bool printFirst = false);
    QStringList printFromWindow(Table table, bool detailed);

    int c_ = 0;
    QWidget* entry_ = nullptr;
    HonoursWindow* honours_ = nullptr;
    ClubSheetWindow* chooser_ = nullptr;
    int sheetTeam_ = 0;
    Table sheetTable_ = Table::A;
};

bool TestHonoursFollow::openEntryAndHonours()
{
    entry_ = showWindow(WindowId::ResultEntry);
    if (!entry_)
        return false;
    ClickOn(FindControl<QPushButton>(entry_, QStringLiteral("hit")));
    honours_ = qobject_cast<HonoursWindow*>(WaitForWindow(WindowId::Honours));
    return honours_ != nullptr;
}

void TestHonoursFollow::typeResult(int team, int loser, const QString& points)
{
    QLineEdit* team1 = FindControl<QLineEdit>(entry_, QStringLiteral("Equipe1"));
    TypeInto(team1, QString::number(team));
    const bool firstBox = team1->text().trimmed().toInt() == loser;
    TypeInto(FindControl<QLineEdit>(entry_, firstBox ? QStringLiteral("Score1") : QStringLiteral("Score2")), points);
    Settle();
}

QStringList TestHonoursFollow::printFromWindow(Table table, bool detailed)
{
    Grid* g = honours_->grid(table);
    ClickCell(g, g->fixedRows(), 1);
    ClickCell(g, g->rows() - 1, 1, Qt::ShiftModifier);
    ClickOn(honours_->findChild<QRadioButton*>(detailed ? QStringLiteral("detail") : QStringLiteral("Option1")));
    if (detailed) {
        for (const char* box : {"detail_gagnant", "detail_perdant"})
            honours_->findChild<QCheckBox*>(QLatin1String(box))->setChecked(true);
    }
    PrintCapture capture;
    ClickOn(honours_->findChild<QPushButton*>(QStringLiteral("imprimer")));
    return capture.documents.size() == 1 ? printed(capture.documents[0].page) : QStringList{QStringLiteral("no print")};
}

void TestHonoursFollow::checkAgainstFile(const QString& step, bool printFirst)
{
    const QByteArray step8 = step.toUtf8();
    const char* what = step8.constData();
    const CompetitionPrintHeader header = CompetitionPrintHeaderOf(CompetitionState::instance());
    for (Table table : {Table::A, Table::B}) {
        const std::vector<HonoursRow> file = FillHonoursRows(c_, table, honours_->showsNames(table));
        Grid* g = honours_->grid(table);
        auto checkGrid = [&] {
            QVERIFY2(honours_->rows(table) == file, what);
            QCOMPARE(g->isVisibleTo(honours_), !file.empty());
            if (!file.empty())
                QCOMPARE(gridTexts(g), rowTexts(file));
        };
        if (!printFirst || file.empty())
            checkGrid();
        if (file.empty())
            continue;

        const int last = int(file.size());
        RecordingPage simple;
        PrintHonoursListSimple(simple, table, file, 1, last, false, header);
        QCOMPARE(printFromWindow(table, false), printed(simple));
        RecordingPage detailed;
        DetailedPrintOptions options;
        options.winners = options.losers = true;
        PrintDetailedHonours(detailed, c_, table, file, 1, last, options, header);
        QCOMPARE(printFromWindow(table, true), printed(detailed));
        if (printFirst)
            checkGrid();
    }
    // The sheet of the chooser's team, printed from the chooser left open.
    if (chooser_) {
        RecordingPage sheet;
        SheetSubject subject;
        subject.team = sheetTeam_;
        PrintTeamOrClubSheet(sheet, c_, sheetTable_, subject, FillHonoursRows(c_, sheetTable_, true), header);
        PrintCapture capture;
        ClickOn(chooser_->findChild<QPushButton*>(QStringLiteral("imprimer")));
        QCOMPARE(capture.documents.size(), size_t(1));
        QCOMPARE(printed(capture.documents[0].page), printed(sheet));
    }
}

void TestHonoursFollow::listAndPrintoutsFollowTheResults()
{
    TestDatabase db;
    BoxScript boxes;
    // Table A of four teams, 7 against 1 and 8 against 2: its final is 7 against 8.
    c_ = InsertCompetition(2);
    InsertTeams(c_, 8);
    AddMatch(c_, Table::A, 1, 1, 7, 1);
    AddMatch(c_, Table::A, 1, 2, 8, 2);
    exec("UPDATE evolution SET principal = 0 WHERE concours = ? AND equipe IN (3, 4, 5, 6)", {c_});
    exec("UPDATE concours SET tourpri = 1 WHERE concours = ?", {c_});
    CompetitionState::instance().load(c_);
    chooser_ = nullptr;
    QVERIFY(openEntryAndHonours());
    checkAgainstFile(QStringLiteral("opened"));

    // Each action through the windows, and how many times it changes each table's lines.
    struct Step {
        QString name;
        std::function<void()> act;
        int fillsA, fillsB;
    };
    const std::vector<Step> steps{
        {QStringLiteral("7 beats 1"), [&] { typeResult(7, 1, QStringLiteral("4")); }, 1, 0},
        {QStringLiteral("8 beats 2"), [&] { typeResult(8, 2, QStringLiteral("9")); }, 1, 0},
        {QStringLiteral("the final: 7 beats 8 13:4"), [&] { typeResult(7, 8, QStringLiteral("4")); }, 1, 0},
        {QStringLiteral("the final corrected from the recorded results: 8 beats 7 13:6"), [&] {
             ClickOn(FindControl<QPushButton>(entry_, QStringLiteral("VALIDATION")));
             QWidget* recorded = WaitForWindow(WindowId::RecordedResults);
             QVERIFY(recorded);
             Grid* a = nullptr;
             for (Grid* g : recorded->findChildren<Grid*>(QStringLiteral("les_resultats")))
                 if (g->property("controlIndex").toInt() == 0)
                     a = g;
             QVERIFY(a);
             int line = -1;
             for (int r = a->fixedRows(); r < a->rows(); ++r) {
                 const QSet<int> teams{leadingNumber(a->textMatrix(r, 1)), leadingNumber(a->textMatrix(r, 2))};
                 if (teams == QSet<int>{7, 8})
                     line = r;
             }
             QVERIFY(line > 0);
             ClickCell(a, line, 1);
             boxes.answer(Answer::Yes);   // the stored result is replaced
             QLineEdit* team1 = FindControl<QLineEdit>(entry_, QStringLiteral("Equipe1"));
             const bool firstBox = team1->text().trimmed().toInt() == 7;
             TypeInto(FindControl<QLineEdit>(entry_, firstBox ? QStringLiteral("Score1") : QStringLiteral("Score2")),
                      QStringLiteral("6"));
             Settle();
         }, 1, 0},
        // Nothing the list shows: no grid filled again.
        {QStringLiteral("the losers 1 and 2 switched into table B"), [&] {
             QCOMPARE(ToggleTableBParticipation(c_, 1), SwitchStep::NowTakesPart);
             QCOMPARE(ToggleTableBParticipation(c_, 2), SwitchStep::NowTakesPart);
         }, 0, 0},
        {QStringLiteral("table B drawn"), [&] {
             LaunchRequest r;
             r.competition = c_;
             r.table = Table::B;
             r.leftOutAccepted = true;
             r.redrawAccepted = true;
             QCOMPARE(LaunchDraw(CompetitionState::instance(), r).step, LaunchStep::Drawn);
         }, 0, 1},
        {QStringLiteral("table B's final: 2 beats 1 13:11"), [&] { typeResult(1, 1, QStringLiteral("11")); }, 0, 1},
    };
    for (const Step& step : steps) {
        const int fills[2] = {honours_->fills(Table::A), honours_->fills(Table::B)};
        step.act();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(boxes.pending() == 0, qPrintable(step.name + QStringLiteral(": ") + boxes.texts.join(QLatin1String(" / "))));
        QCOMPARE(honours_->fills(Table::A) - fills[0], step.fillsA);
        QCOMPARE(honours_->fills(Table::B) - fills[1], step.fillsB);
        checkAgainstFile(step.name);
        if (QTest::currentTestFailed())
            return;
        // Printing read nothing new: the grids were not filled again.
        QCOMPARE(honours_->fills(Table::A) - fills[0], step.fillsA);
        QCOMPARE(honours_->fills(Table::B) - fills[1], step.fillsB);

        if (!chooser_) {
            // The sheet of team 7, from a Ctrl+click on its first line; the chooser stays open.
            Grid* a = honours_->grid(Table::A);
            ClickCell(a, 1, 1);
            ClickCell(a, 1, 1, Qt::ControlModifier);
            chooser_ = qobject_cast<ClubSheetWindow*>(WaitForWindow(WindowId::SheetChooser));
            QVERIFY(chooser_);
            auto* team7 = chooser_->findChild<QRadioButton*>(QStringLiteral("Option1"));
            QCOMPARE(leadingNumber(team7->text()), 7);
            ClickOn(team7);
            sheetTeam_ = 7;
            sheetTable_ = Table::A;
        }
    }
    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(QLatin1Char('/'))));

    // The winner the file holds is the one shown: 8, and 7 the finalist.
    const std::vector<HonoursRow>& a = honours_->rows(Table::A);
    QVERIFY(rowOfKind(a, HonoursRowKind::Winner) && rowOfKind(a, HonoursRowKind::Finalist));
    QCOMPARE(rowOfKind(a, HonoursRowKind::Winner)->first.team, 8);
    QCOMPARE(rowOfKind(a, HonoursRowKind::Finalist)->first.team, 7);
    QCOMPARE(ScalarInt("SELECT CASE WHEN score_1 > score_2 THEN Equipe_1 ELSE Equipe_2 END FROM scores"
                       " WHERE concours = ? AND tableau = 1 AND tour = 2", {c_}), 8);
    QVERIFY(a.back().line.startsWith(QStringLiteral("  8 ")));
    const HonoursRow& final = a[a.size() - 3];
    QVERIFY2(final.line.startsWith(QStringLiteral("  8 ")) && final.line.contains(QStringLiteral(" bat   7 ")),
             qPrintable(final.line));
    QCOMPARE(final.score, QStringLiteral("13:6"));
    QVERIFY(rowOfKind(honours_->rows(Table::B), HonoursRowKind::Winner));
    QCOMPARE(rowOfKind(honours_->rows(Table::B), HonoursRowKind::Winner)->first.team, 2);
}

void TestHonoursFollow::printsWhatAnotherProgramWrote()
{
    // Another program corrects the final: no announcement reaches the list, yet its
    // printouts and the team sheet print the file as it stands.
    TestDatabase db;
    c_ = InsertCompetition(2);
    InsertTeams(c_, 8);
    AddMatch(c_, Table::A, 1, 1, 7, 1, 13, 4, true);
    AddMatch(c_, Table::A, 1, 2, 8, 2, 13, 9, true);
    AddMatch(c_, Table::A, 2, 3, 7, 8, 13, 4, true);
    exec("INSERT INTO tnequipes (concours, tableau, tour, nbequipes) VALUES (?, 1, 1, 4), (?, 1, 2, 2), (?, 1, 3, 1)",
         {c_, c_, c_});
    CompetitionState::instance().load(c_);
    chooser_ = nullptr;
    QVERIFY(openEntryAndHonours());
    Grid* a = honours_->grid(Table::A);
    ClickCell(a, 1, 1);
    ClickCell(a, 1, 1, Qt::ControlModifier);
    chooser_ = qobject_cast<ClubSheetWindow*>(WaitForWindow(WindowId::SheetChooser));
    QVERIFY(chooser_);
    ClickOn(chooser_->findChild<QRadioButton*>(QStringLiteral("Option1")));
    sheetTeam_ = 7;
    sheetTable_ = Table::A;
    QCOMPARE(rowOfKind(honours_->rows(Table::A), HonoursRowKind::Winner)->first.team, 7);

    QVERIFY(writeElsewhere(QStringLiteral("UPDATE scores SET score_1 = 6, score_2 = 13 WHERE concours = ? AND tableau = 1"
                                          " AND tour = 2"), {c_}));
    const int fills = honours_->fills(Table::A);
    checkAgainstFile(QStringLiteral("corrected by another program"), true);
    QCOMPARE(honours_->fills(Table::A), fills + 1);
    QCOMPARE(rowOfKind(honours_->rows(Table::A), HonoursRowKind::Winner)->first.team, 8);
}

void TestHonoursFollow::keepsWhatTheOperatorHasInView()
{
    // 64 teams; every round-1 match played but one, whose winner's round-2 match
    // comes first in round 2: its result adds a line above the others of round 2.
    TestDatabase db;
    BoxScript boxes;   // the table-B question of the typed result: Non
    c_ = DrawnCompetition(64);
    CompetitionState::instance().load(c_);
    auto save = [this](int match) {
        SaveRequest r = TypedTableAResult(c_, match, 2 * match - 1, 2 * match, QStringLiteral("13"), QStringLiteral("5"));
        r.tableB = TableBAnswer::No;
        QCOMPARE(SaveMatchResult(CompetitionState::instance(), r).status, ResultSaveStatus::Saved);
    };
    save(1);
    if (QTest::currentTestFailed())
        return;
    // The first match of round 2 and the round-1 match that feeds it, not played yet.
    const int first = ScalarInt("SELECT min(rencontre) FROM tirages_zub WHERE concours = ? AND tableau = 1 AND tour = 2", {c_});
    const int feeder1 = ScalarInt("SELECT Equipe_1 FROM tirages_zub WHERE concours = ? AND tableau = 1 AND rencontre = ?", {c_, first});
    const int feeder2 = ScalarInt("SELECT Equipe_2 FROM tirages_zub WHERE concours = ? AND tableau = 1 AND rencontre = ?", {c_, first});
    const int held = feeder1 == 1 ? feeder2 : feeder1;
    QVERIFY(held > 1);
    for (int m = 2; m <= 32; ++m)
        if (m != held)
            save(m);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(openEntryAndHonours());
    Grid* g = honours_->grid(Table::A);
    // Names off in table A, three lines of round 2 selected, the grid scrolled down.
    ClickCell(g, 1, 1, {}, Qt::RightButton);
    QVERIFY(!honours_->showsNames(Table::A));
    QVERIFY(honours_->showsNames(Table::B));
    QCOMPARE(honours_->rows(Table::A).at(32).round, 2);   // grid row 33: round 2's first line
    ClickCell(g, 36, 1);
    ClickCell(g, 38, 2, Qt::ShiftModifier);
    g->setTopRow(20);
    const auto matchAt = [this](int gridRow) { return honours_->rows(Table::A).at(size_t(gridRow - 1)).match; };
    const int selected[2] = {matchAt(g->row()), matchAt(g->rowSel())};
    const int top = matchAt(g->topRow());
    QCOMPARE(g->row(), 36);
    QCOMPARE(g->rowSel(), 38);
    QCOMPARE(g->topRow(), 20);
    const int fills = honours_->fills(Table::A);

    // The held match typed: its line changes and round 2 gains its first line.
    typeResult(2 * held - 1, 2 * held, QStringLiteral("7"));
    QCOMPARE(honours_->fills(Table::A), fills + 1);
    QVERIFY(!honours_->showsNames(Table::A));
    QCOMPARE(honours_->rows(Table::A), FillHonoursRows(c_, Table::A, false));
    QCOMPARE(gridTexts(g), rowTexts(FillHonoursRows(c_, Table::A, false)));
    QCOMPARE(g->row(), 37);
    QCOMPARE(g->rowSel(), 39);
    QCOMPARE(matchAt(g->row()), selected[0]);
    QCOMPARE(matchAt(g->rowSel()), selected[1]);
    QCOMPARE(g->col(), 1);
    QCOMPARE(g->colSel(), 2);
    QCOMPARE(g->topRow(), 20);
    QCOMPARE(matchAt(g->topRow()), top);
}

QTEST_MAIN(TestHonoursFollow)
#include "tst_honoursfollow.moc"
