// The pictures of the organiser's guide. Plays one small Saturday competition
// through the program's real windows only (keys and clicks on the controls found
// by name, real message boxes answered by a timer) on a new database in the
// folder it is given, and saves each window (QWidget::grab) and the first page of
// each printout (the PDF written when no printer is installed, through pdftoppm)
// as PNG files into the pictures folder.
//
//   varlune-guidepictures <program folder> <pictures folder>
//
// The program folder must be empty or new: the database and the PDF files go
// there. Exit code 0 when every step ran; 1 with a message when a window or a
// control could not be found.
#include "app/programwindows.h"
#include "core/codes.h"
#include "core/mainwindow.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "platform/random.h"
#include "platform/windows.h"
#include "tests/support/windowdriver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>

namespace {

QString gOut;        // pictures folder
QString gFolder;     // program folder (database, PDF files)
QStringList gMade;   // pictures written, in order
QTextStream gLog(stdout);

[[noreturn]] void fail(const QString& what)
{
    gLog << "guidepictures: " << what << Qt::endl;
    std::fflush(stdout);
    std::_Exit(1);
}

// Saves an image as a compact PNG.
void saveImage(const QImage& image, const QString& name)
{
    const QString path = QDir(gOut).filePath(name + QStringLiteral(".png"));
    QImageWriter writer(path, "png");
    // Quality 0 is the PNG writer's strongest compression.
    writer.setQuality(0);
    const QImage img = image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_RGB888);
    if (!writer.write(img))
        fail(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
    gMade << name;
    gLog << "picture " << name << " (" << img.width() << "x" << img.height() << ")" << Qt::endl;
}

void shot(QWidget* w, const QString& name)
{
    if (!w)
        fail(QStringLiteral("no window for picture %1").arg(name));
    Settle(60);
    w->repaint();
    saveImage(w->grab().toImage(), name);
}

// ---------------------------------------------------------------------------
// Message boxes, input boxes and the file dialog: answered by a timer, as the
// operator would, each optionally photographed first.

struct Rule {
    QString contains;                 // part of the box's text (empty: any box)
    QMessageBox::StandardButton button = QMessageBox::Ok;
    QString picture;                  // photographed before the answer
    bool once = true;
};

std::deque<Rule> gRules;              // one-shot answers in order, then standing rules
QList<Rule> gStanding;
QString gImportFile;                  // what the file dialog chooses
QPointer<QWidget> gSeen;              // the dialog seen at the previous tick
QStringList gBoxTexts;                // every box text, in order
QStringList gUnexpected;

void expect(const QString& contains, QMessageBox::StandardButton b, const QString& picture = QString())
{
    gRules.push_back(Rule{contains, b, picture, true});
}
// After a step: the boxes it expected and did not meet are forgotten (and said).
void endOfStep(const char* step)
{
    for (const Rule& r : gRules)
        gLog << "note: " << step << ": no box \"" << r.contains << "\" came" << Qt::endl;
    gRules.clear();
}
void standing(const QString& contains, QMessageBox::StandardButton b)
{
    gStanding.push_back(Rule{contains, b, QString(), false});
}

void pressButton(QMessageBox* box, QMessageBox::StandardButton b)
{
    QAbstractButton* button = box->button(b);
    if (!button) {
        // The box has no such button: the harmless one.
        for (auto other : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Ok})
            if ((button = box->button(other)))
                break;
    }
    if (!button)
        fail(QStringLiteral("a box without buttons: %1").arg(box->text()));
    button->click();
}

void answerDialogs()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (qEnvironmentVariableIsSet("GUIDEPICTURES_TRACE") && modal)
        gLog << "modal " << modal->metaObject()->className() << " visible " << modal->isVisible() << Qt::endl;
    if (!modal || !modal->isVisible()) {
        gSeen = nullptr;
        return;
    }
    // Answer at the second sight, once the box is laid out and painted.
    if (gSeen != modal) {
        gSeen = modal;
        return;
    }
    gSeen = nullptr;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        const QString text = box->text();
        gBoxTexts << text;
        gLog << "box: " << QString(text).replace(QLatin1Char('\n'), QStringLiteral(" | ")) << Qt::endl;
        for (auto it = gRules.begin(); it != gRules.end(); ++it) {
            if (!text.contains(it->contains))
                continue;
            const Rule r = *it;
            gRules.erase(it);
            if (!r.picture.isEmpty())
                saveImage(box->grab().toImage(), r.picture);
            pressButton(box, r.button);
            return;
        }
        for (const Rule& r : std::as_const(gStanding)) {
            if (text.contains(r.contains)) {
                pressButton(box, r.button);
                return;
            }
        }
        gUnexpected << text;
        gLog << "  (unexpected: answered with the harmless button)" << Qt::endl;
        pressButton(box, QMessageBox::NoButton);
        return;
    }
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        // The file's whole name typed in the name box, then Enter.
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
            fail(QStringLiteral("the file dialog has no name box"));
        name->setFocus();
        name->setText(gImportFile);
        QTest::keyClick(name, Qt::Key_Return);
        return;
    }
    if (auto* input = qobject_cast<QInputDialog*>(modal)) {
        input->reject();
        return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        gLog << "dialog closed: " << dialog->windowTitle() << Qt::endl;
        dialog->reject();
    }
}

// ---------------------------------------------------------------------------
// Windows and controls by name.

QWidget* window(const QString& name, int waitMs = 3000)
{
    if (QWidget* w = WaitForWindow(name, waitMs))
        return w;
    fail(QStringLiteral("window %1 did not open").arg(name));
}

template <class T> T* child(QWidget* w, const QString& name)
{
    if (T* t = FindControl<T>(w, name))
        return t;
    fail(QStringLiteral("no control %1 in window %2").arg(name, w->objectName()));
}

void trigger(QWidget* w, const QString& actionName)
{
    auto* a = w->findChild<QAction*>(actionName);
    if (!a)
        fail(QStringLiteral("no command %1").arg(actionName));
    ActivateWindowOf(w);
    a->trigger();
    Settle(40);
}

// The first PDF written since the last call, made into a picture of its first page.
QSet<QString> gPdfSeen;
void pictureOfPrintout(const QString& name)
{
    Settle(100);
    QString newest;
    QDateTime when;
    for (const QFileInfo& f : QDir(gFolder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
        const QString key = f.fileName() + QString::number(f.lastModified().toMSecsSinceEpoch())
                          + QString::number(f.size());
        if (gPdfSeen.contains(key))
            continue;
        if (newest.isEmpty() || f.lastModified() > when) {
            newest = f.filePath();
            when = f.lastModified();
        }
        gPdfSeen.insert(key);
    }
    if (newest.isEmpty())
        fail(QStringLiteral("no PDF written for %1").arg(name));
    gLog << "printout " << QFileInfo(newest).fileName() << Qt::endl;
    const QString base = QDir(gOut).filePath(name + QStringLiteral("-page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("70"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), newest, base});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        fail(QStringLiteral("pdftoppm failed on %1: %2").arg(newest, QString::fromLocal8Bit(p.readAllStandardError())));
    QImage page(base + QStringLiteral(".png"));
    QFile::remove(base + QStringLiteral(".png"));
    if (page.isNull())
        fail(QStringLiteral("no page image for %1").arg(name));
    saveImage(page.convertToFormat(QImage::Format_Grayscale8), name);
}

// ---------------------------------------------------------------------------
// The competition.

struct Player {
    const char* licence;
    const char* name;
    const char* firstName;
};

std::mt19937 gDice(2026);

void mainWindowStep(QWidget* main)
{
    shot(main, QStringLiteral("fenetre-principale"));
}

void competitionStep(QWidget* main)
{
    ClickOn(child<QWidget>(main, QStringLiteral("f_concours")));
    QWidget* w = window(QStringLiteral("Econcours"));
    shot(w, QStringLiteral("concours-vide"));
    TypeInto(child<QLineEdit>(w, QStringLiteral("Text2")), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    TypeInto(child<QLineEdit>(w, QStringLiteral("Text3")), QStringLiteral("Boulodrome de Varennes"));
    TypeInto(child<QLineEdit>(w, QStringLiteral("Text4")), QStringLiteral("Boule d'Or"));
    TypeInto(child<QComboBox>(w, QStringLiteral("Combo1")), QStringLiteral("1"));
    TypeInto(child<QComboBox>(w, QStringLiteral("text1")), QStringLiteral("Open"), Qt::Key_unknown);
    ClickOn(child<QCheckBox>(w, QStringLiteral("Check2")));
    shot(w, QStringLiteral("concours-rempli"));
    expect(QStringLiteral("Concours créé"), QMessageBox::Ok, QStringLiteral("concours-cree"));
    ClickOn(child<QWidget>(w, QStringLiteral("ok")));
    Settle(100);
    ClickOn(child<QWidget>(w, QStringLiteral("Command1")));
    shot(window(QStringLiteral("Listco")), QStringLiteral("liste-des-concours"));
    closeWindow(QStringLiteral("Listco"));
    Settle();
}

// The guide says where the cursor is when a window opens: the box of that name.
void expectCursorIn(QWidget* w, const QString& box)
{
    Settle(60);
    QWidget* focus = QApplication::focusWidget();
    if (focus != child<QWidget>(w, box))
        fail(QStringLiteral("the cursor is not in %1 of %2 but in %3")
                 .arg(box, w->objectName(), focus ? focus->window()->objectName() + '/' + focus->objectName()
                                                  : QStringLiteral("no box")));
}

void registerPlayer(QWidget* w, const QString& club, const Player& p, bool female)
{
    TypeInto(child<QLineEdit>(w, QStringLiteral("Société")), club);
    TypeInto(child<QLineEdit>(w, QStringLiteral("LicenceJ(0)")), QString::fromUtf8(p.licence));
    TypeInto(child<QLineEdit>(w, QStringLiteral("NomJ(0)")), QString::fromUtf8(p.name));
    TypeInto(child<QLineEdit>(w, QStringLiteral("PrénomJ(0)")), QString::fromUtf8(p.firstName));
    ClickOn(child<QRadioButton>(w, female ? QStringLiteral("Feminin") : QStringLiteral("Masculin")));
    ClickOn(child<QWidget>(w, QStringLiteral("Okc")));
    Settle(60);
}

// The club's regular players, registered once: their licence then fills a team.
void playersStep(QWidget* main)
{
    trigger(main, QStringLiteral("mnu_joueurs"));
    QWidget* w = window(QStringLiteral("Ejoueurs"));
    expectCursorIn(w, QStringLiteral("Société"));
    expect(QStringLiteral("Cette société n'existe pas"), QMessageBox::Yes, QStringLiteral("club-a-creer"));
    registerPlayer(w, QString::fromUtf8("Boule d'Or"), {"0412345", "Martin", "Jeanne"}, true);
    TypeInto(child<QLineEdit>(w, QStringLiteral("Société")), QString::fromUtf8("Boule d'Or"));
    TypeInto(child<QLineEdit>(w, QStringLiteral("LicenceJ(0)")), QStringLiteral("0412346"));
    TypeInto(child<QLineEdit>(w, QStringLiteral("NomJ(0)")), QStringLiteral("Martin"));
    TypeInto(child<QLineEdit>(w, QStringLiteral("PrénomJ(0)")), QStringLiteral("Paul"));
    shot(w, QStringLiteral("joueurs-saisie"));
    ClickOn(child<QWidget>(w, QStringLiteral("Okc")));
    Settle(60);
    ClickOn(child<QWidget>(w, QStringLiteral("Command1")));
    QWidget* list = window(QStringLiteral("listjo"));
    shot(list, QStringLiteral("liste-des-joueurs"));
    ClickOn(child<QWidget>(list, QStringLiteral("imprimer")));
    pictureOfPrintout(QStringLiteral("impression-liste-des-joueurs"));
    closeWindow(QStringLiteral("listjo"));
    closeWindow(QStringLiteral("Ejoueurs"));
    Settle();
}

// The window ticks both table boxes again for each new team (and for an import);
// the demonstration teams play table A only, the losers of table A feeding table B,
// so Complémentaire is unticked by a click each time, as the secretary does.
void untickComplement(QWidget* w)
{
    auto* a = child<QCheckBox>(w, QStringLiteral("niveau(0)"));
    auto* b = child<QCheckBox>(w, QStringLiteral("niveau(1)"));
    if (!a->isChecked() || !b->isChecked())
        fail(QStringLiteral("the table boxes are not both ticked for a new team"));
    ClickOn(b);
    if (b->isChecked() || !a->isChecked())
        fail(QStringLiteral("the click did not untick Complémentaire alone"));
}

void registerTeam(QWidget* w, const QList<Player>& players, const QString& club, const QString& picture = {})
{
    untickComplement(w);
    for (int i = 0; i < players.size(); ++i) {
        TypeInto(child<QLineEdit>(w, QStringLiteral("LicenceJ(%1)").arg(i)), QString::fromUtf8(players[i].licence));
        TypeInto(child<QLineEdit>(w, QStringLiteral("NomJ(%1)").arg(i)), QString::fromUtf8(players[i].name));
        TypeInto(child<QLineEdit>(w, QStringLiteral("PrénomJ(%1)").arg(i)), QString::fromUtf8(players[i].firstName));
    }
    TypeInto(child<QLineEdit>(w, QStringLiteral("Société")), club);
    Settle(60);
    if (!picture.isEmpty())
        shot(w, picture);
    ClickOn(child<QWidget>(w, QStringLiteral("Okc")));
    Settle(60);
}

void registrationStep(QWidget* main)
{
    ClickOn(child<QWidget>(main, QStringLiteral("f_equipes")));
    QWidget* w = window(QStringLiteral("Eequipes"));
    window(QStringLiteral("Listesoc"));
    expectCursorIn(w, QStringLiteral("LicenceJ(0)"));
    shot(w, QStringLiteral("equipes-vide"));

    // The licences of pre-registered players bring their names and club.
    TypeInto(child<QLineEdit>(w, QStringLiteral("LicenceJ(0)")), QStringLiteral("0412345"));
    TypeInto(child<QLineEdit>(w, QStringLiteral("LicenceJ(1)")), QStringLiteral("0412346"));
    shot(w, QStringLiteral("equipes-licences-connues"));
    registerTeam(w, {{"0412345", "Martin", "Jeanne"}, {"0412346", "Martin", "Paul"}}, QString::fromUtf8("Boule d'Or"));
    // A club that does not exist yet is created on the way.
    expect(QStringLiteral("Cette société n'existe pas"), QMessageBox::Yes, QStringLiteral("club-a-creer-equipe"));
    registerTeam(w, {{"0412400", "Garcia", "Lucas"}, {"0412401", "Fabre", "Hugo"}},
                 QString::fromUtf8("La Pétanque Joyeuse"), QStringLiteral("equipes-saisie"));
    shot(window(QStringLiteral("Listesoc")), QStringLiteral("liste-des-societes"));

    // The other teams come from a text file.
    QFile f(QDir(gFolder).filePath(QStringLiteral("inscriptions.dat")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail(QStringLiteral("cannot write the import file"));
    f.write(QStringLiteral("Boule d'Or|Roux|Emma|0412350|Roux|Louis|0412351\n"
                           "Boule d'Or|Blanc|Chloé|0412352|Girard|Léo|0412353\n"
                           "La Pétanque Joyeuse|Faure|Manon|0412402|André|Noah|0412403\n"
                           "La Pétanque Joyeuse|Mercier|Inès|0412404|Dupont|Jules|0412405\n"
                           "Les Amis du Cochonnet|Lambert|Léa|0412500|Bonnet|Gabriel|0412501\n"
                           "Les Amis du Cochonnet|François|Zoé|0412502|Rousseau|Arthur|0412503\n"
                           "Les Amis du Cochonnet|Vincent|Alice|0412504|Muller|Adam|0412505\n"
                           "Club Bouliste Saint-Jean|Lefèvre|Camille|0412600|Morel|Nathan|0412601\n")
                .toUtf8());
    f.close();
    gImportFile = f.fileName();
    // The boxes' choice holds for every line of the file.
    untickComplement(w);
    expect(QStringLiteral("Enregistrer toutes les équipes"), QMessageBox::Yes, QStringLiteral("import-question"));
    expect(QStringLiteral("enregistrée"), QMessageBox::Ok, QStringLiteral("import-bilan"));
    ClickOn(child<QWidget>(w, QStringLiteral("cImport")));
    Settle(200);
    shot(w, QStringLiteral("equipes-apres-import"));

    ClickOn(child<QWidget>(w, QStringLiteral("Command1")));
    QWidget* list = window(QStringLiteral("listeq"));
    shot(list, QStringLiteral("liste-des-equipes"));
    expect(QStringLiteral("imprimante"), QMessageBox::Ok, QStringLiteral("pdf-enregistre"));
    ClickOn(child<QWidget>(list, QStringLiteral("imprimer")));
    pictureOfPrintout(QStringLiteral("impression-liste-des-equipes"));
    closeWindow(QStringLiteral("listeq"));
    Settle();
}

void printDraw(QWidget* draws, Table table, const QString& picture, const QString& boxPicture = {})
{
    ClickOn(child<QWidget>(draws, QStringLiteral("imprimer")));
    QWidget* box = window(QStringLiteral("I_tirage"));
    ClickOn(child<QRadioButton>(box, table == Table::A ? QStringLiteral("Option1") : QStringLiteral("Option2")));
    TypeInto(child<QLineEdit>(box, QStringLiteral("Tour")), QStringLiteral("1"), Qt::Key_unknown);
    if (!boxPicture.isEmpty())
        shot(box, boxPicture);
    ClickOn(child<QWidget>(box, QStringLiteral("imprime")));
    pictureOfPrintout(picture);
    if (findWindow(QStringLiteral("I_tirage")))
        closeWindow(QStringLiteral("I_tirage"));
    Settle();
}

QWidget* drawStepA(QWidget* main)
{
    ClickOn(child<QWidget>(main, QStringLiteral("f_tirages")));
    QWidget* w = window(QStringLiteral("Tirages"));
    shot(w, QStringLiteral("tirages-avant"));
    ClickOn(child<QWidget>(w, QStringLiteral("Command1")));
    Settle(100);
    shot(w, QStringLiteral("tirages-a-effectue"));
    printDraw(w, Table::A, QStringLiteral("impression-tirage-a"), QStringLiteral("boite-impression-tirage"));
    return w;
}

QWidget* openMissing(QWidget* entry)
{
    ClickOn(child<QWidget>(entry, QStringLiteral("manquants")));
    return window(QStringLiteral("manqres"));
}

// Shows a team's match in the entry window (its number and Enter).
void lookUp(QWidget* entry, int team)
{
    TypeInto(child<QLineEdit>(entry, QStringLiteral("Equipe1")), QString::number(team));
}

int boxNumber(QWidget* entry, const char* name)
{
    return child<QLineEdit>(entry, QString::fromLatin1(name))->text().trimmed().toInt();
}

// Types the loser's points (or a word) into the loser's score box; optionally a
// picture before Enter.
void typeLoser(QWidget* entry, int loser, const QString& points, const QString& picture = {})
{
    const bool first = boxNumber(entry, "Equipe1") == loser;
    QLineEdit* box = child<QLineEdit>(entry, first ? QStringLiteral("Score1") : QStringLiteral("Score2"));
    TypeInto(box, points, Qt::Key_unknown);
    if (!picture.isEmpty())
        shot(entry, picture);
    FocusControl(box);
    QTest::keyClick(box, Qt::Key_Return);
    Settle(60);
}

// One result: the team's match looked up, the loser's points typed.
void playMatch(QWidget* entry, const PendingMatch& m)
{
    lookUp(entry, m.team1);
    if (boxNumber(entry, "Equipe2") <= 0)
        return;
    const int loser = (gDice() % 2) ? boxNumber(entry, "Equipe1") : boxNumber(entry, "Equipe2");
    typeLoser(entry, loser, QString::number(int(gDice() % 13)));
}

void resultsRoundOne(QWidget* main)
{
    ClickOn(child<QWidget>(main, QStringLiteral("f_resultats")));
    QWidget* entry = window(QStringLiteral("EResultats"));
    shot(entry, QStringLiteral("resultats-vide"));
    QWidget* missing = openMissing(entry);
    shot(missing, QStringLiteral("resultats-manquants"));
    QList<PendingMatch> todo = PendingMatches(missing);
    if (todo.size() < 5)
        fail(QStringLiteral("table A round 1 shows %1 matches").arg(todo.size()));

    // 1. The loser's points only: the winner's 13 comes by itself.
    lookUp(entry, todo[0].team1);
    shot(entry, QStringLiteral("resultats-rencontre-trouvee"));
    typeLoser(entry, boxNumber(entry, "Equipe2"), QStringLiteral("7"), QStringLiteral("resultats-points-du-perdant"));
    shot(entry, QStringLiteral("resultats-apres-saisie"));

    // 2. A double-click on a team: that team wins 13 to 9.
    lookUp(entry, todo[1].team1);
    QTest::mouseDClick(child<QLineEdit>(entry, QStringLiteral("Equipe1")), Qt::LeftButton);
    Settle(60);

    // 3. A special result typed as its word.
    lookUp(entry, todo[2].team1);
    typeLoser(entry, boxNumber(entry, "Equipe1"), QStringLiteral("forfait"), QStringLiteral("resultats-forfait"));

    // 4. A word written without its accent is not recognised: the box is emptied.
    lookUp(entry, todo[3].team1);
    typeLoser(entry, boxNumber(entry, "Equipe2"), QStringLiteral("disqualifie"));
    shot(entry, QStringLiteral("resultats-mot-efface"));
    typeLoser(entry, boxNumber(entry, "Equipe2"), QStringLiteral("11"));

    // 5. The B key in the missing results marks a match called to play.
    missing = openMissing(entry);
    QList<PendingMatch> left = PendingMatches(missing);
    if (left.isEmpty())
        fail(QStringLiteral("no match left in table A round 1"));
    Grid* grid = nullptr;
    for (Grid* g : missing->findChildren<Grid*>())
        if (g->rows() > left[0].row && g->textMatrix(left[0].row, 1).trimmed().toInt() == left[0].team1)
            grid = g;
    if (!grid)
        fail(QStringLiteral("missing-results grid not found"));
    ClickCell(grid, left[0].row, 1);
    ActivateWindowOf(entry);
    missing = window(QStringLiteral("manqres"));
    FocusControl(grid);
    QTest::keyClick(grid, Qt::Key_B);
    Settle(60);
    shot(missing, QStringLiteral("resultats-rencontre-lancee"));

    // 6. Shift+click on a team box opens the team picker.
    QLineEdit* team1 = child<QLineEdit>(entry, QStringLiteral("Equipe1"));
    team1->clear();
    ClickOn(team1, Qt::LeftButton, Qt::ShiftModifier);
    QWidget* picker = window(QStringLiteral("listequipe"));
    shot(picker, QStringLiteral("choix-equipe"));
    Grid* teams = child<Grid>(picker, QStringLiteral("Les_équipes"));
    int pickRow = -1;
    for (int r = teams->fixedRows(); r < teams->rows(); ++r)
        if (teams->textMatrix(r, 0).trimmed().toInt() == left[0].team1)
            pickRow = r;
    if (pickRow < 0)
        fail(QStringLiteral("team %1 not in the picker").arg(left[0].team1));
    ClickCell(teams, pickRow, 1);
    Settle(100);
    shot(entry, QStringLiteral("resultats-apres-choix"));
    if (boxNumber(entry, "Equipe2") > 0)
        typeLoser(entry, boxNumber(entry, "Equipe2"), QStringLiteral("4"));

    // 7. A correction: the recorded result loaded from its line, the new figure typed.
    ClickOn(child<QWidget>(entry, QStringLiteral("VALIDATION")));
    QWidget* recorded = window(QStringLiteral("valresu"));
    shot(recorded, QStringLiteral("resultats-enregistres"));
    Grid* first = nullptr;
    for (Grid* g : recorded->findChildren<Grid*>())
        if (!first || g->x() < first->x())
            first = g;
    int lineRow = -1;
    for (int r = first->fixedRows(); r < first->rows(); ++r) {
        const QString a = first->textMatrix(r, 1), b = first->textMatrix(r, 2);
        if (a.contains(QString::number(todo[0].team1)) || b.contains(QString::number(todo[0].team1)))
            lineRow = r;
    }
    if (lineRow < 0)
        lineRow = first->fixedRows();
    ClickCell(first, lineRow, 1);
    Settle(60);
    shot(entry, QStringLiteral("correction-chargee"));
    const bool firstLost = child<QLineEdit>(entry, QStringLiteral("Score1"))->text().trimmed() != QStringLiteral("13");
    expect(QStringLiteral("déjà un résultat"), QMessageBox::Yes, QStringLiteral("correction-question"));
    typeLoser(entry, boxNumber(entry, firstLost ? "Equipe1" : "Equipe2"), QStringLiteral("10"));
    endOfStep("correction");

    // Anything left of round 1.
    missing = openMissing(entry);
    for (const PendingMatch& m : PendingMatches(missing))
        if (m.table == Table::A)
            playMatch(entry, m);
}

void tableBStep(QWidget* main)
{
    // The table-A losers wait, left out (red), until they are switched in.
    QWidget* entry = window(QStringLiteral("EResultats"));
    ClickOn(child<QWidget>(entry, QStringLiteral("voirb")));
    QWidget* part = window(QStringLiteral("TableauB"));
    Grid* g = child<Grid>(part, QStringLiteral("les_equipes"));
    const int lines = g->rows() - g->fixedRows();
    for (int r = g->fixedRows(); r < g->rows() - (lines > 2 ? 1 : 0); ++r)
        ClickCell(g, r, 1);
    shot(part, QStringLiteral("tableau-b-participation"));
    ClickOn(child<QWidget>(part, QStringLiteral("imprimer")));
    pictureOfPrintout(QStringLiteral("impression-participation-b"));

    ClickOn(child<QWidget>(main, QStringLiteral("f_tirages")));
    QWidget* draws = window(QStringLiteral("Tirages"));
    expect(QStringLiteral("en rouge"), QMessageBox::Yes, QStringLiteral("tirage-b-laisses-de-cote"));
    ClickOn(child<QWidget>(draws, QStringLiteral("Command2")));
    Settle(100);
    shot(draws, QStringLiteral("tirages-b-effectue"));

    // A right-click on the status line cancels that draw.
    expect(QStringLiteral("annuler le tirage"), QMessageBox::Yes, QStringLiteral("tirage-annuler-question"));
    ClickOn(child<QLabel>(draws, QStringLiteral("Tour_C")), Qt::RightButton);
    Settle(100);
    shot(draws, QStringLiteral("tirages-b-annule"));
    expect(QStringLiteral("en rouge"), QMessageBox::Yes);
    ClickOn(child<QWidget>(draws, QStringLiteral("Command2")));
    Settle(100);
    printDraw(draws, Table::B, QStringLiteral("impression-tirage-b"));
}

void playToTheEnd(QWidget* main)
{
    ClickOn(child<QWidget>(main, QStringLiteral("f_resultats")));
    QWidget* entry = window(QStringLiteral("EResultats"));
    QWidget* missing = openMissing(entry);
    shot(missing, QStringLiteral("resultats-manquants-a-et-b"));

    // The next table-A loser may still join the drawn table B.
    bool asked = false;
    for (const PendingMatch& m : PendingMatches(missing)) {
        if (m.table != Table::A)
            continue;
        expect(QStringLiteral("tableau B a déjà été effectué"), QMessageBox::Yes, QStringLiteral("perdant-vers-tableau-b"));
        playMatch(entry, m);
        asked = gRules.empty();
        endOfStep("table-B question");
        break;
    }
    if (!asked)
        gLog << "note: no table-B question came" << Qt::endl;

    // Then every match until both finals are played.
    for (int guard = 0; guard < 200; ++guard) {
        missing = openMissing(entry);
        const QList<PendingMatch> todo = PendingMatches(missing);
        if (todo.isEmpty())
            break;
        // Table B first: from its first result on, table-A losers no longer join it.
        PendingMatch next = todo.front();
        for (const PendingMatch& m : todo)
            if (m.table == Table::B) {
                next = m;
                break;
            }
        playMatch(entry, next);
    }
    shot(entry, QStringLiteral("resultats-fin"));
}

Grid* honoursGrid(QWidget* w, Table table)
{
    return child<Grid>(w, QStringLiteral("Thonneur%1").arg(TableCode(table)));
}

void selectAllLines(Grid* g)
{
    ClickCell(g, g->fixedRows(), 1);
    FocusControl(g);
    QTest::keyClick(g, Qt::Key_End, Qt::ShiftModifier);
    Settle(40);
}

void honoursStep()
{
    QWidget* entry = window(QStringLiteral("EResultats"));
    ClickOn(child<QWidget>(entry, QStringLiteral("hit")));
    QWidget* w = window(QStringLiteral("palmares"));
    shot(w, QStringLiteral("palmares"));

    // Printing asks for a selection first.
    expect(QStringLiteral("sélectionner"), QMessageBox::Ok, QStringLiteral("palmares-selection-demandee"));
    ClickOn(child<QWidget>(w, QStringLiteral("imprimer")));

    Grid* a = honoursGrid(w, Table::A);
    selectAllLines(a);
    shot(w, QStringLiteral("palmares-selection"));
    ClickOn(child<QWidget>(w, QStringLiteral("imprimer")));
    pictureOfPrintout(QStringLiteral("impression-palmares-simple"));

    ClickOn(child<QRadioButton>(w, QStringLiteral("detail")));
    ClickOn(child<QCheckBox>(w, QStringLiteral("detail_gagnant")));
    selectAllLines(honoursGrid(w, Table::B));
    shot(w, QStringLiteral("palmares-detaille"));
    ClickOn(child<QWidget>(w, QStringLiteral("imprimer")));
    pictureOfPrintout(QStringLiteral("impression-palmares-detaille"));

    // Ctrl+click on a match line: the sheet of one of its teams or clubs.
    int line = -1;
    for (int r = a->fixedRows(); r < a->rows() && line < 0; ++r)
        if (a->textMatrix(r, 1).contains(QStringLiteral(" bat ")))
            line = r;
    if (line < 0)
        fail(QStringLiteral("no played match in the honours list"));
    ClickCell(a, line, 1);
    ClickCell(a, line, 1, Qt::ControlModifier);
    QWidget* sheet = window(QStringLiteral("Resusoc"));
    shot(sheet, QStringLiteral("fiche-equipe-club"));
    ClickOn(child<QRadioButton>(sheet, QStringLiteral("Option1")));
    ClickOn(child<QWidget>(sheet, QStringLiteral("imprimer")));
    pictureOfPrintout(QStringLiteral("impression-fiche-equipe"));
    ClickOn(child<QRadioButton>(sheet, QStringLiteral("Option3")));
    ClickOn(child<QWidget>(sheet, QStringLiteral("imprimer")));
    pictureOfPrintout(QStringLiteral("impression-fiche-club"));
    closeWindow(QStringLiteral("Resusoc"));
    Settle();
}

void clockStep(QWidget* main)
{
    ClickOn(child<QLabel>(main, QStringLiteral("chrono")));
    QWidget* w = window(QStringLiteral("FrmHorloge"));
    Settle(1200);
    shot(w, QStringLiteral("horloge"));
    ClickOn(child<QLabel>(main, QStringLiteral("chrono")));
}

void aboutStep(QWidget* main)
{
    ClickOn(child<QWidget>(main, QStringLiteral("f_accueil")));
    shot(window(QStringLiteral("Accueil")), QStringLiteral("a-propos"));
    hideWindow(QStringLiteral("Accueil"));
    Settle();
}

void resetStep(QWidget* main)
{
    expect(QStringLiteral("irréversible"), QMessageBox::Yes, QStringLiteral("raz-question"));
    expect(QStringLiteral("Opération réussie"), QMessageBox::Ok, QStringLiteral("raz-reussie"));
    trigger(main, QStringLiteral("mnu_base"));
    Settle(300);
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform's notes about raise() and size hints are no news.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtDebugMsg || text.contains(QStringLiteral("This plugin does not support"))
            || text.contains(QStringLiteral("XDG_RUNTIME_DIR")))
            return;
        std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    if (argc != 3) {
        std::fprintf(stderr, "usage: varlune-guidepictures <program folder> <pictures folder>\n");
        return 2;
    }
    gFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    gOut = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    if (!QDir().mkpath(gFolder) || !QDir().mkpath(gOut)) {
        std::fprintf(stderr, "guidepictures: cannot make the folders\n");
        return 1;
    }
    // An offscreen screen of a usual laptop's size, as the windows place themselves
    // by the screen.
    const QString screen = QDir(gFolder).filePath(QStringLiteral("ecran.json"));
    {
        QFile f(screen);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write("{ \"screens\": [ { \"name\": \"Ecran\", \"x\": 0, \"y\": 0, \"width\": 1366,"
                    " \"height\": 768, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }\n");
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(screen));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varlune"));
    if (QFileInfo::exists(QDir(gFolder).filePath(QStringLiteral("ConcoursZub.db"))))
        fail(QStringLiteral("the program folder already holds a database: give a new folder"));

    setProgramFolder(gFolder);
    seedRandom(20261219);
    RegisterProgramWindows();
    gWindowNotActive = [](QWidget* top) {
        gLog << "note: window " << top->objectName() << " not active" << Qt::endl;
    };

    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, &answerer, answerDialogs);
    answerer.start(25);
    // A step that hangs ends the run rather than the test's patience.
    QTimer::singleShot(120000, [] { fail(QStringLiteral("the run took more than two minutes")); });

    std::unique_ptr<MainWindow> main(MainWindow::start());
    if (!main)
        fail(QStringLiteral("the program did not start"));
    main->move(0, 0);
    main->show();
    if (!QTest::qWaitForWindowExposed(main.get()))
        fail(QStringLiteral("the main window did not show"));
    // The boxes that a step answers in passing.
    standing(QStringLiteral("imprimante"), QMessageBox::Ok);
    standing(QStringLiteral("peut"), QMessageBox::Ok);
    standing(QStringLiteral("Cette société n'existe pas"), QMessageBox::Yes);

    mainWindowStep(main.get());
    endOfStep("mainWindowStep");
    competitionStep(main.get());
    endOfStep("competitionStep");
    playersStep(main.get());
    endOfStep("playersStep");
    registrationStep(main.get());
    endOfStep("registrationStep");
    drawStepA(main.get());
    endOfStep("drawStepA");
    resultsRoundOne(main.get());
    endOfStep("resultsRoundOne");
    tableBStep(main.get());
    endOfStep("tableBStep");
    playToTheEnd(main.get());
    endOfStep("playToTheEnd");
    honoursStep();
    endOfStep("honoursStep");
    clockStep(main.get());
    endOfStep("clockStep");
    aboutStep(main.get());
    endOfStep("aboutStep");
    resetStep(main.get());
    endOfStep("resetStep");

    if (!gUnexpected.isEmpty())
        gLog << gUnexpected.size() << " box(es) answered without a rule" << Qt::endl;
    gLog << gMade.size() << " pictures in " << gOut << Qt::endl;
    main->close();
    main.reset();
    Database::close();
    return 0;
}
