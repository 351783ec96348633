#include "registration/registrationstate.h"
#include "registration/registrationwindows.h"
#include "registration/teamimport.h"
#include "registration/teamimportflow.h"
#include "registration/teamregistrationwindow.h"
#include "registration/teams.h"
#include "core/messages.h"
#include "core/state.h"
#include "platform/database.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {
int num(const QString& sql, const QVariantList& v = {}) { return scalar(sql, v).toInt(); }
QString text(const QString& sql, const QVariantList& v = {}) { return scalar(sql, v).toString(); }

void registerPlayer(int number, const QString& licence, const QString& nom, const QString& prenom, const QString& club)
{
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe) VALUES (0, ?, 0, ?, ?, ?, ?)",
         {number, nom, prenom, licence, club});
}

void addClub(const QString& name, int code)
{
    exec("INSERT INTO societes (societe, codesoc) VALUES (?, ?)", {name, code});
}

QString writeFile(const QString& folder, const QByteArray& bytes)
{
    const QString path = folder + "/equipes.dat";
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(bytes);
    return path;
}

// Answers the import's questions from a script and records them.
class ScriptedAsker : public ImportAsker {
public:
    QStringList told, asked;
    bool mixed = true, createClub = true, saveLine = true, newMatch = true;
    void tell(const QString& t) override { told << t; }
    bool askMixedTeams() override { asked << "mixed"; return mixed; }
    bool askCreateClub(const QString& c) override { asked << "club " + c; return createClub; }
    bool askSaveLine(const TeamForm&) override { asked << "save"; return saveLine; }
    bool askNewMatch(int table) override { asked << QString("new match %1").arg(table); return newMatch; }
};
}

class TestTeamImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterRegistrationWindows(); }
    void init() { db_.emplace(); gMixedTeamsAllowed = false; }
    void cleanup()
    {
        for (const QString& name : loadedWindows())
            closeWindow(name);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setImportFileChooser({});
        db_.reset();
        gMixedTeamsAllowed = false;
    }

    void parsesALine_data();
    void parsesALine();
    void decodesUtf8AndTheEightBitCodePage();
    void importsAFileThroughTheWindow();
    void noToTheFirstQuestionAsksEachLine();
    void importingTheSameFileTwiceRefusesEveryLicence();
    void lateEntriesShareTheFreePlaces();
    void aPlanThatNoLongerFitsWritesNothing();
    void cancelledDialogOrCancelReadsNothing();

private:
    std::optional<TestDatabase> db_;
};

void TestTeamImport::parsesALine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("club");
    QTest::addColumn<QStringList>("fields");   // nom, prenom, licence of each player

    const int ok = int(ImportLineStatus::Ok);
    QTest::newRow("final bar") << " Club A |Dupont | Jean |L1|Durand|Paul|L2|" << 2 << ok << "Club A"
                               << QStringList{"Dupont", " Jean ", "L1", "Durand", "Paul", "L2"};
    QTest::newRow("no final bar") << "Club A|Dupont|Jean| L1 |Durand|Paul|L2" << 2 << ok << "Club A"
                                  << QStringList{"Dupont", "Jean", "L1", "Durand", "Paul", "L2"};
    QTest::newRow("triplette file, doublette competition")
        << "C|A|a|1|B|b|2|X|x|3|" << 2 << ok << "C" << QStringList{"A", "a", "1", "B", "b", "2"};
    QTest::newRow("empty name allowed") << "C||a|1|" << 1 << ok << "C" << QStringList{"", "a", "1"};
    QTest::newRow("too few fields") << "C|A|a|1|B|b|" << 2 << int(ImportLineStatus::TooFewFields) << "" << QStringList{};
    QTest::newRow("club only") << "C" << 1 << int(ImportLineStatus::TooFewFields) << "" << QStringList{};
    QTest::newRow("empty first name") << "C|A||1|B|b|2|" << 2 << int(ImportLineStatus::EmptyField) << ""
                                      << QStringList{};
    QTest::newRow("empty licence") << "C|A|a||" << 1 << int(ImportLineStatus::EmptyField) << "" << QStringList{};
    QTest::newRow("blank") << "   \t" << 2 << int(ImportLineStatus::Blank) << "" << QStringList{};
    QTest::newRow("too long") << "C|A|a|" + QString(kMaxImportLineLength, 'x') << 1
                              << int(ImportLineStatus::TooLong) << "" << QStringList{};
    QTest::newRow("four players read as three") << "C|A|a|1|B|b|2|X|x|3|Y|y|4" << 4 << ok << "C"
                                                << QStringList{"A", "a", "1", "B", "b", "2", "X", "x", "3"};
}

void TestTeamImport::parsesALine()
{
    QFETCH(QString, line);
    QFETCH(int, players);
    QFETCH(int, status);
    QFETCH(QString, club);
    QFETCH(QStringList, fields);
    const ImportLine r = ParseImportLine(line, players);
    QCOMPARE(int(r.status), status);
    if (r.status != ImportLineStatus::Ok) {
        QVERIFY(r.players.isEmpty());
        return;
    }
    QCOMPARE(r.club, club);
    QStringList got;
    for (const TeamPlayer& p : r.players)
        got << p.nom << p.prenom << p.licence;
    QCOMPARE(got, fields);
}

void TestTeamImport::decodesUtf8AndTheEightBitCodePage()
{
    QCOMPARE(DecodeImportText(QByteArray("\xEF\xBB\xBF" "H\xC3\xA9l\xC3\xA8ne")), QStringLiteral("Hélène"));
    // Not valid UTF-8: Windows-1252, the euro sign and the oe ligature included.
    QCOMPARE(DecodeImportText(QByteArray("H\xE9l\xE8ne \x80 \x9C")), QStringLiteral("Hélène € œ"));

    QStringList lines;
    const QString path = writeFile(db_->folder(), "C|A|a|1|\r\nD|B|b|2\r\n\r\n");
    QCOMPARE(ReadImportFile(path, lines), ImportFileStatus::Read);
    QCOMPARE(lines, (QStringList{"C|A|a|1|", "D|B|b|2", ""}));
    QCOMPARE(ReadImportFile(db_->folder() + "/none.dat", lines), ImportFileStatus::Missing);
}

void TestTeamImport::importsAFileThroughTheWindow()
{
    const int c = InsertCompetition(2, "1 - Doublettes");
    addClub("Club 1", 1);
    registerPlayer(1, "R1", "Martin", "Anne", "Club 1");
    registerPlayer(2, "R2", "Petit", "Marc", "Club 1");
    registerPlayer(3, "R3", "Roux", "Eve", "Club 2");
    registerPlayer(4, "R4", "Blanc", "Paul", "Club 1");
    const QString path = writeFile(db_->folder(),
                                   "Autre club|x|y|R1|x|y|R2|\r\n"          // known players: their club
                                   "Club 1|a|b|R3|c|d|R4\r\n"               // two clubs: a mixed team
                                   "bad|line\r\n"                            // unreadable
                                   "Club 1|Encore|Anne|R1|Autre|Luc|N3|\r\n"  // R1 is taken by line 1
                                   "  |Neuf|Tom|N5|Neuf|Zo\xC3\xA9|N6|\r\n"   // no club at all
                                   "\r\n");
    setImportFileChooser([&](QWidget*, const QString&) { return path; });

    auto* w = qobject_cast<TeamRegistrationWindow*>(showWindow("Eequipes"));
    QVERIFY(w);
    w->findChild<QCheckBox*>("niveau(1)")->setChecked(false);   // the first team: table A only

    BoxScript boxes;
    boxes.answer(Answer::Yes)      // 100: save every line without asking
        .answer(Answer::Yes)       // mixed teams allowed (line 2)
        .answer(Answer::Ok)        // duplicate licence R1 (line 4)
        .answer(Answer::Ok)        // no club on line 5
        .answer(Answer::Ok);       // the unreadable line
    QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);

    QVERIFY2(boxes.unexpected.isEmpty(), qPrintable(boxes.unexpected.join(" | ")));
    QCOMPARE(boxes.pending(), 0);
    QCOMPARE(boxes.texts.at(0), msg(100));
    QCOMPARE(boxes.requests.at(0).buttons, Buttons::YesNoCancel);
    QCOMPARE(boxes.texts.at(1), QStringLiteral("Les équipes panachées sont-elles autorisées"));
    QVERIFY(boxes.texts.at(2).startsWith(msg(103) + " : R1"));
    QVERIFY(boxes.texts.at(2).contains("Martin Anne(Club 1)"));
    QCOMPARE(boxes.texts.at(3), QStringLiteral("Le nom du club est obligatoire"));
    QVERIFY(boxes.texts.at(4).contains("ligne 3"));
    QVERIFY(!boxes.texts.at(4).contains("ligne 6"));   // a blank line is no fault

    QCOMPARE(num("SELECT COUNT(DISTINCT equipe) FROM equipes WHERE concours = ?", {c}), 3);
    QCOMPARE(text("SELECT societe FROM equipes WHERE concours = ? AND equipe = 1", {c}), QStringLiteral("Club 1"));
    QCOMPARE(text("SELECT group_concat(nom || ' ' || prenom, ',') FROM (SELECT nom, prenom FROM equipes"
                  " WHERE concours = ? AND equipe = 1 ORDER BY doublon)", {c}),
             QStringLiteral("Martin Anne,Petit Marc"));
    QCOMPARE(text("SELECT societe FROM equipes WHERE concours = ? AND equipe = 2", {c}), MixedClubText());
    // The refused licence is cleared, the rest of its line is kept.
    QCOMPARE(text("SELECT nom || '/' || licence FROM equipes WHERE concours = ? AND equipe = 3 AND doublon = 0", {c}),
             QStringLiteral("Encore/"));
    QCOMPARE(text("SELECT licence FROM equipes WHERE concours = ? AND equipe = 3 AND doublon = 1", {c}), "N3");
    // Only the first saved team takes the operator's table boxes.
    QCOMPARE(num("SELECT engage FROM equipes WHERE concours = ? AND equipe = 1", {c}), 1);
    QCOMPARE(num("SELECT engage FROM equipes WHERE concours = ? AND equipe = 2", {c}), 3);
    QCOMPARE(num("SELECT COUNT(*) FROM evolution WHERE concours = ?", {c}), 3);
    QCOMPARE(num("SELECT COUNT(*) FROM societes"), 1);   // "*Panachée" needs no club row
    QVERIFY(gMixedTeamsAllowed);
    // The window shows a new entry with the count and the next number.
    QCOMPARE(w->findChild<QComboBox*>("Equipe")->currentText(), QStringLiteral("0004"));
    QCOMPARE(w->findChild<QComboBox*>("Equipe")->count(), 3);
    QVERIFY(w->findChild<QLineEdit*>("Société")->text().isEmpty());
}

void TestTeamImport::noToTheFirstQuestionAsksEachLine()
{
    const int c = InsertCompetition(1, "3 - Tête à tête");
    registerPlayer(1, "R1", "Martin", "Anne", "Club 1");
    registerPlayer(2, "R2", "Petit", "Marc", "Club 2");
    registerPlayer(3, "R3", "Roux", "Eve", "Club 3");
    const QStringList lines{"x|a|b|R1|", "x|a|b|R2|", "x|a|b|R3|"};

    ImportSettings s{c, 1, true, true, false};
    int calls = 0;
    struct Asker : ScriptedAsker {
        int* calls;
        bool askSaveLine(const TeamForm&) override { return ++*calls != 2; }   // No to the second line
    } a;
    a.calls = &calls;
    addClub("Club 1", 1);
    addClub("Club 2", 2);
    a.createClub = true;
    const ImportPlan plan = PlanTeamImport(lines, s, a);
    QCOMPARE(calls, 3);
    QCOMPARE(a.asked, QStringList{"club Club 3"});   // the club check runs before the question
    QCOMPARE(plan.teams.size(), 2);
    QCOMPARE(plan.teams.at(0).form.team, 1);
    QCOMPARE(plan.teams.at(1).form.team, 2);          // the unsaved line leaves its number to the next
    QCOMPARE(plan.teams.at(1).form.club, QStringLiteral("Club 3"));
    QCOMPARE(plan.newClubs, QStringList{"Club 3"});
    QCOMPARE(num("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 0);   // planning writes nothing

    const ImportResult r = CommitTeamImport(plan);
    QVERIFY(r.committed);
    QCOMPARE(r.saved, 2);
    QCOMPARE(text("SELECT group_concat(licence, ',') FROM (SELECT licence FROM equipes WHERE concours = ?"
                  " ORDER BY equipe)", {c}), QStringLiteral("R1,R3"));
    QVERIFY(scalar("SELECT 1 FROM societes WHERE societe = 'Club 3'").isValid());
}

void TestTeamImport::importingTheSameFileTwiceRefusesEveryLicence()
{
    const int c = InsertCompetition(1, "1 - Doublettes");
    addClub("Club 1", 1);
    registerPlayer(1, "R1", "Martin", "Anne", "Club 1");
    registerPlayer(2, "R2", "Petit", "Marc", "Club 1");
    const QStringList lines{"Club 1|Martin|Anne|R1|Petit|Marc|R2|"};
    ImportSettings s{c, 2, true, true, true};
    ScriptedAsker first;
    QVERIFY(CommitTeamImport(PlanTeamImport(lines, s, first)).committed);
    QVERIFY(first.told.isEmpty());
    QCOMPARE(num("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 2);

    ScriptedAsker again;
    const ImportPlan plan = PlanTeamImport(lines, s, again);
    // Both licences are taken: each is reported, and no team of empty rows is saved.
    QCOMPARE(again.told.size(), 2);
    QVERIFY(again.told.at(0).contains(msg(104) + " " + msg(17) + " 1"));
    QVERIFY(again.asked.isEmpty());
    QVERIFY(plan.teams.isEmpty());

    // Within one file too: the second line's licence is held by the first line's team.
    ScriptedAsker inFile;
    const ImportPlan twice = PlanTeamImport({"Club 1|A|a|X1|B|b|X2|", "Club 1|C|c|X1|D|d|X3|"},
                                            ImportSettings{c, 2, true, true, true}, inFile);
    QCOMPARE(inFile.told.size(), 1);
    QVERIFY(inFile.told.value(0).startsWith(msg(103) + " : X1"));
    QCOMPARE(twice.teams.size(), 2);   // its other player still makes a team
    QVERIFY(twice.teams.at(1).form.players.at(0).licence.isEmpty());
    QCOMPARE(twice.teams.at(1).form.players.at(1).licence, QStringLiteral("X3"));
}

void TestTeamImport::lateEntriesShareTheFreePlaces()
{
    const int c = InsertCompetition(1, "3 - Tête à tête");
    addClub("Club 1", 1);
    InsertTeams(c, 3, 1, 1);
    // Round 1 of table A drawn: 1-2 and a bye for team 3.
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 1, 1, 1, 2)", {c});
    exec("INSERT INTO scores (concours, tableau, tour, rencontre, Equipe_1, Equipe_2) VALUES (?, 1, 1, 2, 3, 0)", {c});
    registerPlayer(1, "R1", "A", "a", "Club 1");
    registerPlayer(2, "R2", "B", "b", "Club 1");
    registerPlayer(3, "R3", "C", "c", "Club 1");

    ScriptedAsker asker;
    const ImportPlan plan = PlanTeamImport({"Club 1|A|a|R1|", "Club 1|B|b|R2|", "Club 1|C|c|R3|"},
                                           ImportSettings{c, 1, true, false, true}, asker);
    // The first takes the bye, the second gets a match of its own (asked), the third meets it.
    QCOMPARE(asker.asked, QStringList{"new match 1"});
    QCOMPARE(plan.teams.size(), 3);
    const ImportResult r = CommitTeamImport(plan);
    QVERIFY2(r.committed, qPrintable(r.error));
    QCOMPARE(r.placed.size(), 2);
    QCOMPARE(r.placed.at(0).team, 4);
    QCOMPARE(r.placed.at(0).placement.opponent, 3);
    QCOMPARE(r.placed.at(1).team, 6);
    QCOMPARE(r.placed.at(1).placement.opponent, 5);
    QCOMPARE(num("SELECT COUNT(*) FROM scores WHERE concours = ? AND tableau = 1 AND tour = 1", {c}), 3);
    QCOMPARE(num("SELECT Equipe_2 FROM scores WHERE concours = ? AND Equipe_1 = 5", {c}), 6);

    // With a result in the table, every line entering it is refused (message 83).
    exec("UPDATE scores SET score_1 = 13, score_2 = 5 WHERE concours = ? AND rencontre = 1", {c});
    registerPlayer(4, "R4", "D", "d", "Club 1");
    ScriptedAsker refused;
    const ImportPlan none = PlanTeamImport({"Club 1|D|d|R4|"}, ImportSettings{c, 1, true, true, true}, refused);
    QVERIFY(none.teams.isEmpty());
    QCOMPARE(refused.told, QStringList{msg(83)});
}

void TestTeamImport::aPlanThatNoLongerFitsWritesNothing()
{
    const int c = InsertCompetition(1, "3 - Tête à tête");
    ScriptedAsker asker;
    const ImportPlan plan = PlanTeamImport({"Nouveau club|A|a|N1|", "Nouveau club|B|b|N2|"},
                                           ImportSettings{c, 1, true, true, true}, asker);
    QCOMPARE(plan.newClubs, QStringList{"Nouveau club"});   // asked once for both lines
    QCOMPARE(asker.asked, QStringList{"club Nouveau club"});
    QCOMPARE(plan.teams.size(), 2);
    // Team 2 is registered meanwhile: the second planned team can no longer be new.
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, societe) VALUES (?, 2, 0, 'X', 'C')", {c});
    const ImportResult r = CommitTeamImport(plan);
    QVERIFY(!r.committed);
    QVERIFY(r.error.contains("ligne 2"));
    QCOMPARE(num("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 1);
    QCOMPARE(num("SELECT COUNT(*) FROM evolution WHERE concours = ?", {c}), 0);
    QCOMPARE(num("SELECT COUNT(*) FROM societes"), 0);
}

void TestTeamImport::cancelledDialogOrCancelReadsNothing()
{
    const int c = InsertCompetition(1, "3 - Tête à tête");
    const QString path = writeFile(db_->folder(), "C|A|a|1|\r\n");
    QString chosen;
    setImportFileChooser([&](QWidget*, const QString& title) {
        chosen = title;
        return QString();
    });
    auto* w = qobject_cast<TeamRegistrationWindow*>(showWindow("Eequipes"));
    QVERIFY(w);
    {
        BoxScript boxes;
        QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);
        QVERIFY(boxes.texts.isEmpty());
        QCOMPARE(chosen, msg(22) + " - " + msg(2));
    }
    setImportFileChooser([&](QWidget*, const QString&) { return path; });
    {
        BoxScript boxes;
        boxes.answer(Answer::Cancel);
        QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);
        QCOMPARE(boxes.texts, QStringList{msg(100)});
    }
    QCOMPARE(num("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 0);
}

QTEST_MAIN(TestTeamImport)
#include "tst_teamimport.moc"
