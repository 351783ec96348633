/*
 * Checks that text typed in the team and player windows, or read from an import file, is stored
 * cleaned. Line ends and controls become blanks, invisible format characters are removed, and
 * visible characters, combining accents and emoji included, are kept whole even when a text is cut
 * to its field's limit. Further tests cover import line ends, a file removed after it was chosen,
 * and the import summary for lines the licence look-up changed. Imports go through importFile,
 * which reads the file, plans with every question answered Yes, and commits.
 * VERIFY_CLEAN_FROM_OUTSIDE reads the database file from outside the program and fails on any
 * stored fault.
 */
#include "registration/players.h"
#include "registration/registrationwindows.h"
#include "registration/teamimport.h"
#include "registration/teamimportflow.h"
#include "registration/teams.h"
#include "core/messages.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/page.h"
#include "platform/textclean.h"
#include "tests/support/outsidetexts.h"
#include "tests/registration/importfile.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {
// Returns the scalar as text; a Null reads as an empty string.
QString text(const QString& sql, const QVariantList& v = {}) { return scalar(sql, v).toString(); }

// The import's questions all answered Yes.
class YesAsker : public ImportAsker {
public:
    bool askMixedTeams(int, const TeamForm&) override { return true; }
    bool askCreateClub(int, const QString&) override { return true; }
    bool askSaveLine(int, const TeamForm&) override { return true; }
    bool askNewMatch(int, const TeamForm&, Table) override { return true; }
};

// Reads the lines of the file and imports them into a competition of one player a team.
ImportPlan importFile(const QString& path, int competition, ImportResult* result = nullptr)
{
    QStringList lines;
    // A file that cannot be read gives an empty plan and leaves *result as the caller made it.
    if (ReadImportFile(path, lines) != ImportFileStatus::Read)
        return {};
    YesAsker asker;
    const ImportPlan plan = PlanTeamImport(lines, ImportSettings{competition, 1, true, true, true}, asker);
    // The plan is committed at once; the result goes back only to a caller that asked for it.
    const ImportResult r = CommitTeamImport(plan);
    if (result)
        *result = r;
    return plan;
}

// One character outside the basic plane, so it takes two UTF-16 units.
const QString kEmoji = QStringLiteral("\U0001F600");
// An e followed by a combining acute accent: two units shown as one letter.
const QString kAccent = QStringLiteral("e\u0301");

// Nothing stored holds invalid UTF-8, a control or an invisible format character.
#define VERIFY_CLEAN_FROM_OUTSIDE()                                                              \
    do {                                                                                         \
        const OutsideTexts outside = ReadTextsFromOutside(databasePath());                       \
        QVERIFY(outside.ran);                                                                    \
        QVERIFY(!outside.values.isEmpty());                                                      \
        QVERIFY2(outside.faults.isEmpty(), qPrintable(outside.faults.join(" | ")));              \
    } while (false)
} // namespace

class TestStoredText : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterRegistrationWindows(); }
    void init() { db_.emplace(); }
    void cleanup()
    {
        // The file chooser is reset so that one test's chooser does not reach the next test.
        setImportFileChooser({});
        CloseAllWindows();
        db_.reset();
    }

    void typedAndImportedTextsAreStoredClean_data();
    void typedAndImportedTextsAreStoredClean();
    void aLicenceWithAnInvisibleCharacterIsTaken_data();
    void aLicenceWithAnInvisibleCharacterIsTaken();
    void clubsThatLookTheSameAreOne();
    void cutsKeepWholeCharacters_data();
    void cutsKeepWholeCharacters();
    void importsEveryLineEnd_data();
    void importsEveryLineEnd();
    void aFileGoneBeforeItIsReadIsSaid();
    void theSummaryNamesTheLinesTheLookUpChanged();

private:
    QWidget* open(const char* name)
    {
        QWidget* w = showWindow(name);
        if (w) {
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                qWarning("window not active");
        }
        return w;
    }
    std::optional<TestDatabase> db_;
};

void TestStoredText::typedAndImportedTextsAreStoredClean_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // In a team file: "read", "not text" (the file is refused), or empty (a line end
    // cannot stand inside a line of the file).
    QTest::addColumn<QString>("inFile");
    const QString read = QStringLiteral("read");
    // A line end cannot stand inside a line of the file, so these rows skip the import.
    QTest::newRow("line feed") << "a\nb" << "a b" << QString();
    QTest::newRow("CR LF") << "a\r\nb" << "a b" << QString();
    // A tab becomes a blank and is still read from a file.
    QTest::newRow("tab") << "a\tb" << "a b" << read;
    // NUL and escape become blanks when typed, but make a file read as not text.
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << "a b" << QStringLiteral("not text");
    QTest::newRow("escape") << "a\x1b" "b" << "a b" << QStringLiteral("not text");
    // Invisible format characters are dropped with no blank in their place, giving "ab".
    QTest::newRow("right-to-left override") << "a\u202Eb" << "ab" << read;
    QTest::newRow("zero-width space") << "a\u200Bb" << "ab" << read;
    QTest::newRow("soft hyphen") << "a\u00ADb" << "ab" << read;
    QTest::newRow("Arabic letter mark") << "a\u061Cb" << "ab" << read;
    QTest::newRow("Mongolian vowel separator") << "a\u180Eb" << "ab" << read;
    QTest::newRow("word joiner") << "a\u2060b" << "ab" << read;
    QTest::newRow("variation selector") << "a\uFE0Fb" << "ab" << read;
    // The tag character lies outside the basic plane, so it is removed as a pair of units.
    QTest::newRow("tag character") << QString::fromUcs4(U"a\U000E0041b") << "ab" << read;
    QTest::newRow("visible characters as typed") << "Élise " + kAccent + kEmoji << "Élise " + kAccent + kEmoji
                                                 << read;
}

void TestStoredText::typedAndImportedTextsAreStoredClean()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, inFile);
    // A one-player-a-team competition for the team window.
    const int c = InsertCompetition(1, "3 - Tête à tête");
    // The club is stored in its cleaned form, so each typed form must match it instead of creating
    // a club; the count at the end checks this.
    exec("INSERT INTO societes (societe, codesoc) VALUES (?, 1)", {"C" + stored});
    BoxScript boxes;

    // The team window.
    QWidget* w = open("Eequipes");
    QVERIFY(w);
    auto edit = [&w](const char* name) { return w->findChild<QLineEdit*>(QString::fromUtf8(name)); };
    edit("LicenceJ(0)")->setFocus();
    edit("LicenceJ(0)")->setText("L" + typed);
    // Return on the licence box runs the look-up; the licence is unknown, so nothing is filled in.
    QTest::keyClick(edit("LicenceJ(0)"), Qt::Key_Return);
    edit("NomJ(0)")->setText("N" + typed);
    edit("PrénomJ(0)")->setText("P" + typed);
    edit("Société")->setText("C" + typed);
    QTest::mouseClick(w->findChild<QPushButton*>("Okc"), Qt::LeftButton);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(" | ")));
    QCOMPARE(TableRows("equipes", QString("concours = %1").arg(c)).size(), 1);
    QCOMPARE(text("SELECT nom || '/' || prenom || '/' || licence || '/' || societe FROM equipes WHERE concours = ?", {c}),
             "N" + stored + "/P" + stored + "/L" + stored + "/C" + stored);
    CloseAllWindows();

    // The players window, and the players list printed.
    w = open("Ejoueurs");
    QVERIFY(w);
    edit("Société")->setText("C" + typed);
    edit("LicenceJ(0)")->setText("Q" + typed);
    edit("NomJ(0)")->setText("N" + typed);
    edit("PrénomJ(0)")->setText("P" + typed);
    QTest::mouseClick(w->findChild<QPushButton*>("Okc"), Qt::LeftButton);
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(" | ")));
    QCOMPARE(text("SELECT nom || '/' || prenom || '/' || licence || '/' || societe FROM equipes WHERE concours = 0"),
             "N" + stored + "/P" + stored + "/Q" + stored + "/C" + stored);
    CloseAllWindows();
    {
        // The captured print lets the test read the printed texts; cleaning them again must change
        // nothing.
        PrintCapture capture;
        QWidget* list = showWindow("listjo");
        QVERIFY(list);
        QTest::mouseClick(list->findChild<QPushButton*>("imprimer"), Qt::LeftButton);
        QCOMPARE(int(capture.documents.size()), 1);
        QStringList printed;
        for (const RecordedText& t : capture.documents.front().page.texts)
            printed << t.text;
        QVERIFY2(printed.join('|').contains("N" + stored), qPrintable(printed.join('|')));
        QVERIFY2(printed.join('|').contains("C" + stored), qPrintable(printed.join('|')));
        QCOMPARE(CleanText(printed.join('|')), printed.join('|'));
    }

    // The import, into another competition.
    if (!inFile.isEmpty()) {
        const int c2 = InsertCompetition(1, "3 - Tête à tête");
        // A file line of club, name, first name and licence, with its own licence prefix.
        const QString line = "C" + typed + "|N" + typed + "|P" + typed + "|M" + typed + "|\r\n";
        const QString path = writeFile(db_->folder(), line.toUtf8());
        QStringList lines;
        if (inFile == "not text") {
            // A control no text file holds: the file is a program or a picture.
            QCOMPARE(ReadImportFile(path, lines), ImportFileStatus::NotText);
            QVERIFY(lines.isEmpty());
        } else {
            ImportResult r;
            importFile(path, c2, &r);
            QVERIFY2(r.committed, qPrintable(r.error));
            QCOMPARE(r.saved, 1);
            QCOMPARE(text("SELECT nom || '/' || prenom || '/' || licence || '/' || societe FROM equipes"
                          " WHERE concours = ?", {c2}),
                     "N" + stored + "/P" + stored + "/M" + stored + "/C" + stored);
        }
    }
    // Only one club exists: every typed or imported form matched the stored club.
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM societes"), 1);
    VERIFY_CLEAN_FROM_OUTSIDE();
}

void TestStoredText::aLicenceWithAnInvisibleCharacterIsTaken_data()
{
    QTest::addColumn<QString>("licence");
    QTest::newRow("zero-width space") << "DU\u200BPL1";
    QTest::newRow("soft hyphen") << "DU\u00ADPL1";
    QTest::newRow("word joiner") << "DUPL\u20601";
    QTest::newRow("byte-order mark") << "\uFEFFDUPL1";
    // Neither case nor a leading blank makes a licence new.
    QTest::newRow("case and a blank") << " dupl1";
}

void TestStoredText::aLicenceWithAnInvisibleCharacterIsTaken()
{
    QFETCH(QString, licence);
    const int c = InsertCompetition(1, "3 - Tête à tête");
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Nice', 1)");
    // An engaged team already holds DUPL1 in this competition.
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, engage)"
         " VALUES (?, 1, 0, 'Martin', 'Jean', 'DUPL1', 'Nice', 1)", {c});
    exec("INSERT INTO evolution (concours, equipe, principal) VALUES (?, 1, 1)", {c});

    // Typed: the look-up refuses it as taken, and so does the save.
    BoxScript boxes;
    // Ok is queued for the duplicate box the look-up shows.
    boxes.answer(Answer::Ok);
    QWidget* w = open("Eequipes");
    QVERIFY(w);
    auto* box = w->findChild<QLineEdit*>("LicenceJ(0)");
    box->setFocus();
    box->setText(licence);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(boxes.texts.size(), 1);
    // The box names the holder and its club, and the licence box is emptied.
    QVERIFY2(boxes.texts.at(0).contains("Martin Jean(Nice)"), qPrintable(boxes.texts.at(0)));
    QVERIFY(box->text().isEmpty());
    // The same licence is refused for team 2 by the save itself.
    const SaveOutcome out = SaveTeam({c, 2, "Nice", {{licence, "Autre", "a"}}, true, true});
    QCOMPARE(out.status, SaveStatus::DuplicateLicence);

    // Imported: the line is refused.
    const QString path = writeFile(db_->folder(), ("Nice|Autre|a|" + licence + "|\r\n").toUtf8());
    ImportResult r;
    const ImportPlan plan = importFile(path, c, &r);
    QCOMPARE(r.saved, 0);
    QCOMPARE(int(plan.skipped.size()), 1);
    QCOMPARE(plan.skipped.at(0).refusal, ImportRefusal::DuplicateLicence);
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes WHERE concours = ?", {c}), 1);

    // A licence made only of what is removed is no licence.
    QCOMPARE(SaveTeam({c, 2, "Nice", {{"\u200B\u00AD", "Autre", "a"}}, true, true}).status, SaveStatus::Saved);
    QCOMPARE(text("SELECT licence FROM equipes WHERE concours = ? AND equipe = 2", {c}), QString());
    // Each line has one field made only of removed characters, so each line is refused as an empty
    // field.
    const QString empty = writeFile(db_->folder(), "Nice|Autre|\xC2\xAD|L9|\r\nNice|Autre|b|\xE2\x81\xA0|\r\n");
    const ImportPlan refused = importFile(empty, c, &r);
    QCOMPARE(r.saved, 0);
    QCOMPARE(int(refused.skipped.size()), 2);
    for (const SkippedLine& l : refused.skipped)
        QCOMPARE(l.status, ImportLineStatus::EmptyField);
}

void TestStoredText::clubsThatLookTheSameAreOne()
{
    InsertCompetition(1, "3 - Tête à tête");
    QWidget* w = open("Eequipes");
    QVERIFY(w);
    auto* club = w->findChild<QLineEdit*>("Société");
    BoxScript boxes;
    boxes.answer(Answer::Yes);   // message 92: create the club
    // The three typings differ only by a line feed, a tab and a zero-width space before the blank;
    // cleaned, all three become "ab cd". Moving the focus to the licence box leaves the club box
    // and runs the club check.
    for (const QString& typed : {QStringLiteral("ab\ncd"), QStringLiteral("ab\tcd"), QStringLiteral("ab\u200B cd")}) {
        club->setFocus();
        club->setText(typed);
        w->findChild<QLineEdit*>("LicenceJ(0)")->setFocus();
    }
    // Only the first asked: the others are that same club.
    QCOMPARE(boxes.texts.size(), 1);
    QVERIFY(boxes.unexpected.isEmpty());
    // One club row, with code 1.
    QCOMPARE(TableRows("societes"), QStringList{"ab cd|1"});
}

void TestStoredText::cutsKeepWholeCharacters_data()
{
    QTest::addColumn<QString>("box");        // the players window's box
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("end");        // what ends the text at the limit
    // Each end is tried in each box at that box's limit, making eight rows.
    for (const char* end : {"emoji", "accent"}) {
        for (const auto& [box, limit] : {std::pair{"Société", 30}, std::pair{"NomJ(0)", 20}, std::pair{"PrénomJ(0)", 20},
                                         std::pair{"LicenceJ(0)", 15}})
            QTest::addRow("%s at %d in %s", end, limit, box) << QString::fromUtf8(box) << limit << QString(end);
    }
}

void TestStoredText::cutsKeepWholeCharacters()
{
    QFETCH(QString, box);
    QFETCH(int, limit);
    QFETCH(QString, end);
    const QString last = end == "emoji" ? kEmoji : kAccent;
    // Trace for limit 20 with the emoji: across is 19 D plus two units, 21 in all, and a cut at 20
    // would split the pair, so 19 D are kept. For the accent, a cut at 20 would keep the bare e,
    // and that is dropped too.
    const QString across = QString(limit - 1, 'D') + last;   // one unit over the limit
    const QString within = QString(limit - 2, 'D') + last;   // at the limit
    const QString fields[] = {"Société", "LicenceJ(0)", "NomJ(0)", "PrénomJ(0)"};
    // Both cut results are stored as clubs, so a save of either finds a known club and asks
    // nothing.
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Nice', 1), (?, 2), (?, 3)",
         {QString(limit - 1, 'D'), within});
    BoxScript boxes;

    // Typed through the players window, a new player of each text.
    QWidget* w = open("Ejoueurs");
    QVERIFY(w);
    int n = 0;
    for (const QString& typed : {across, within}) {
        ++n;
        for (const QString& f : fields)
            w->findChild<QLineEdit*>(f)->setText(f == "Société" ? "Nice" : f == "LicenceJ(0)" ? "L" + QString::number(n) : "N");
        auto* edit = w->findChild<QLineEdit*>(box);
        edit->clear();
        edit->setFocus();
        QTest::keyClicks(edit, typed.left(limit - 2));
        // The last two units go in one key event, so the surrogate pair or the combining mark
        // arrives whole.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, typed.mid(limit - 2), Qt::NoModifier);
        QVERIFY(edit->text().isValidUtf16());
        // The club box holds a club name's length; the others hold what is typed, and the save cuts.
        if (box == "Société")
            QCOMPARE(edit->text(), typed == across ? QString(limit - 1, 'D') : within);
        QTest::mouseClick(w->findChild<QPushButton*>("Okc"), Qt::LeftButton);
    }
    QVERIFY2(boxes.texts.isEmpty(), qPrintable(boxes.texts.join(" | ")));
    const QString column = box == "Société" ? "societe" : box == "LicenceJ(0)" ? "licence" : box == "NomJ(0)" ? "nom" : "prenom";
    // Player 1 was saved from across and player 2 from within.
    QCOMPARE(text("SELECT " + column + " FROM equipes WHERE concours = 0 AND equipe = 1"), QString(limit - 1, 'D'));
    QCOMPARE(text("SELECT " + column + " FROM equipes WHERE concours = 0 AND equipe = 2"), within);

    // And past the box, in the logic: a text given whole is cut the same way.
    PlayerForm p{3, "Nice", "L3", "N", "N", QString(), true};
    // Binds to the form field that matches the box under test.
    QString& field = box == "Société" ? p.club : box == "LicenceJ(0)" ? p.licence : box == "NomJ(0)" ? p.nom : p.prenom;
    // limit - 1 E's, the two-unit ending and "xyz": the cut at the limit drops the ending whole
    // along with the rest.
    field = QString(limit - 1, 'E') + last + "xyz";
    QCOMPARE(SavePlayer(p).status, PlayerSaveStatus::Saved);
    QCOMPARE(text("SELECT " + column + " FROM equipes WHERE concours = 0 AND equipe = 3"), QString(limit - 1, 'E'));

    // A club of the import file at its limit.
    if (box == "Société") {
        const int c = InsertCompetition(1, "3 - Tête à tête");
        ImportResult r;
        // Two import lines, one club at each length; both are saved with their clubs cut the same
        // way.
        importFile(writeFile(db_->folder(), (across + "|A|a|I1|\r\n" + within + "|B|b|I2|\r\n").toUtf8()), c, &r);
        QCOMPARE(r.saved, 2);
        QCOMPARE(text("SELECT group_concat(societe, '/') FROM (SELECT societe FROM equipes WHERE concours = ?"
                      " ORDER BY equipe)", {c}),
                 QString(limit - 1, 'D') + "/" + within);
    }
    VERIFY_CLEAN_FROM_OUTSIDE();
}

void TestStoredText::importsEveryLineEnd_data()
{
    QTest::addColumn<QByteArray>("ends");   // the end of each line in turn
    QTest::newRow("CR") << QByteArray("\r");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF CR") << QByteArray("\n\r");
    QTest::newRow("mixed") << QByteArray("M");
}

void TestStoredText::importsEveryLineEnd()
{
    QFETCH(QByteArray, ends);
    // The mixed case takes i % 4 as the index, so the ends cycle through all four kinds.
    const QList<QByteArray> mixed{"\r\n", "\r", "\n", "\n\r"};
    const int c = InsertCompetition(1, "3 - Tête à tête");
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Club X', 1)");
    QByteArray file;
    for (int i = 1; i <= 10; ++i)
        file += QString("Club X|Nom%1|Prénom%1|LX%1").arg(i).toUtf8() + (ends == "M" ? mixed.at(i % 4) : ends);
    // The last line without its line end reads as well.
    file += "Club X|Nom11|Prénom11|LX11";
    ImportResult r;
    const ImportPlan plan = importFile(writeFile(db_->folder(), file), c, &r);
    QVERIFY(plan.skipped.isEmpty());
    QCOMPARE(r.saved, 11);
    for (int i = 1; i <= 11; ++i)
        QCOMPARE(text("SELECT nom || '|' || prenom || '|' || licence || '|' || societe FROM equipes"
                      " WHERE concours = ? AND equipe = ?", {c, i}),
                 QString("Nom%1|Prénom%1|LX%1|Club X").arg(i));
    // The summary counts all 11 lines, the unfinished last one included.
    QCOMPARE(ImportSummaryText(plan, r), QStringLiteral("11 équipes enregistrées."));
}

void TestStoredText::aFileGoneBeforeItIsReadIsSaid()
{
    InsertCompetition(1, "3 - Tête à tête");
    const QString path = writeFile(db_->folder(), "Club X|A|a|L1|\r\n");
    // The chooser returns the path without showing a dialog.
    setImportFileChooser([&](QWidget*, const QString&) { return path; });
    QWidget* w = open("Eequipes");
    QVERIFY(w);
    QStringList said;
    // The file is removed while the first question is asked.
    setBoxAnswerer([&](const BoxRequest& r) {
        said << r.text;
        if (said.size() == 1)
            QFile::remove(path);
        return BoxReply{said.size() == 1 ? Answer::Yes : Answer::Ok, QString()};
    });
    QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);
    // The answerer is reset so no later box in this run uses it.
    setBoxAnswerer({});
    QCOMPARE(said.size(), 2);
    QCOMPARE(said.at(0), msg(100));
    QCOMPARE(said.at(1), "Le fichier " + path + " est introuvable : il a été renommé, déplacé ou supprimé depuis "
                         "qu'il a été choisi. Rien n'a été importé.");
    QCOMPARE(ScalarInt("SELECT COUNT(*) FROM equipes"), 0);
}

void TestStoredText::theSummaryNamesTheLinesTheLookUpChanged()
{
    // An older competition and concours 0 hold the known licences: K1 as a player, K2 as a team of
    // the old competition.
    const int old = InsertCompetition(1, "3 - Tête à tête");
    const int c = InsertCompetition(2, "1 - Doublettes");
    exec("INSERT INTO societes (societe, codesoc) VALUES ('Club X', 1), ('Club Y', 2)");
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe) VALUES"
         " (0, 1, 0, 'Dupont', 'Jean', 'K1', 'Club Y'), (?, 1, 0, 'Durand', 'Paul', 'K2', 'Club Y')", {old});
    const QString path = writeFile(db_->folder(),
                                   "Club X|Dupond|Jean|K1|Martin|Luc|N1|\r\n"   // K1 known: names and club
                                   "Club X|Roux|Eve|N2|Blanc|Léa|N3|\r\n"       // nobody known: as the file says
                                   "Club Y|Durand|Paul|K2|Noir|Tom|N4|\r\n");  // K2 known, as the file says
    ImportResult r;
    const ImportPlan plan = importFile(path, c, &r);
    QCOMPARE(r.saved, 3);
    // The K1 line was stored with the names and club already known, not those the file gave.
    QCOMPARE(text("SELECT nom || ' ' || prenom || ' ' || societe FROM equipes WHERE concours = ? AND licence = 'K1'", {c}),
             QStringLiteral("Dupont Jean Club Y"));
    const QString summary = ImportSummaryText(plan, r);
    const QStringList lines = summary.split("\r\n");
    QVERIFY2(lines.contains("1 ligne enregistrée avec les noms ou la société déjà connus sous ses licences :"),
             qPrintable(summary));
    QVERIFY2(lines.contains("ligne 1 : licence K1 enregistrée au nom de Dupont Jean au lieu de Dupond Jean ; "
                            "société Club Y au lieu de Club X"),
             qPrintable(summary));
    QVERIFY(!summary.contains("ligne 2"));
    QVERIFY(!summary.contains("ligne 3"));
}

QTEST_MAIN(TestStoredText)
#include "tst_storedtext.moc"
