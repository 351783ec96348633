// Every window read with the longest texts the program allows (six-digit numbers,
// 30-character places and clubs, long names and first names, the special-result
// words, the bye text, the final's rows) in this machine's fonts, on a laptop's
// screen of 1366 x 768, with few lines and with enough lines for the grids' vertical
// scroll bars: no caption is cut, no control stands outside its window, every grid
// column holds its cells, a grid scrolls sideways only in a window as wide as the
// screen allows, no window is wider than the screen, and labels drawn on a window's
// own surface stand out from it. With VARLUNE_SHOTS set to a folder, each window is
// also saved as a PNG.
#include "app/programwindows.h"
#include "core/competitionstate.h"
#include "core/messages.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "results/resultentrywindow.h"
#include "tests/support/laptopscreen.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

const QString kPlace = QStringLiteral("Boulodrome Saint-Barthélemy-XX");      // 30 characters
const QString kClub = QStringLiteral("Amicale Bouliste des Ménestrels");      // 30 characters
const QString kName = QStringLiteral("Bérengère-Maximilienne");
const QString kFirstName = QStringLiteral("Marie-Wilhelmine-Ève");

// Contrast of two colours (WCAG): 1 for the same colour, 21 for black on white.
double contrast(const QColor& a, const QColor& b)
{
    auto lum = [](const QColor& c) {
        auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
    };
    const double la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What does not fit in a window, one line per fault; *bars tells whether one of its
// grids shows its vertical scroll bar.
QStringList faults(QWidget* window, bool* bars)
{
    QStringList out;
    const QRect inside = window->rect();
    const QRect screen = window->screen()->availableGeometry();
    if (window->frameGeometry().width() > screen.width())
        out << QStringLiteral("window %1 px wide on a screen of %2").arg(window->frameGeometry().width()).arg(screen.width());
    // The screen's usable width less a window manager's frame, which a window that
    // widens to the screen gives up.
    const int screenRoom = screen.width() - 12;
    *bars = false;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        const QString name = QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
        // Direct controls of the window stand inside it (pictures and bands drawn
        // behind the others may reach past its edges).
        const auto* picture = qobject_cast<QLabel*>(w);
        const bool decoration = picture && picture->text().isEmpty();
        // The side windows of the result entry take the screen's width right of it,
        // which a test screen may not have.
        const bool screenWide = window->objectName() == QStringLiteral("valresu")
                             || window->objectName() == QStringLiteral("manqres");
        const bool pastScreen = screenWide && w->geometry().right() > inside.right();
        if (w->parentWidget() == window && !decoration && !pastScreen && !inside.contains(w->geometry())
            && w->geometry().left() >= 0)
            out << QStringLiteral("%1 outside the window (%2,%3 %4x%5 in %6x%7)")
                       .arg(name).arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height())
                       .arg(inside.width()).arg(inside.height());
        const QFontMetrics fm(w->font());
        int need = 0;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty() && !l->wordWrap()) {
            text = l->text();
            for (const QString& line : text.split(QLatin1Char('\n')))
                need = std::max(need, fm.horizontalAdvance(line));
            need += 2 * l->margin() + 2 * l->frameWidth();
            if (l->parentWidget() == window && l->autoFillBackground() == false) {
                const QColor fg = l->palette().color(QPalette::WindowText);
                const QColor bg = window->palette().color(QPalette::Window);
                if (contrast(fg, bg) < 3.0)
                    out << QStringLiteral("%1 \"%2\" hard to read (contrast %3)").arg(name, text).arg(contrast(fg, bg), 0, 'f', 1);
            }
        } else if (auto* b = qobject_cast<QRadioButton*>(w); b && !b->text().isEmpty()) {
            text = b->text();
            need = b->sizeHint().width();
        } else if (auto* b = qobject_cast<QCheckBox*>(w); b && !b->text().isEmpty()) {
            text = b->text();
            need = b->sizeHint().width();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            text = b->text();
            need = fm.horizontalAdvance(text) + 8;
        } else if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->text().isEmpty() && !e->parentWidget()->inherits("QComboBox")) {
            text = e->text();
            need = fm.horizontalAdvance(text) + 6;
        } else if (auto* c = qobject_cast<QComboBox*>(w); c && !c->currentText().isEmpty()) {
            text = c->currentText();
            need = fm.horizontalAdvance(text) + 24;
        }
        if (need > w->width())
            out << QStringLiteral("%1 \"%2\" cut: needs %3 px, has %4").arg(name, text).arg(need).arg(w->width());
        if (auto* g = qobject_cast<Grid*>(w)) {
            const QFontMetrics gm(g->font());
            if (g->verticalScrollBar()->isVisible())
                *bars = true;
            int columns = 0;
            for (int c = 0; c < g->cols(); ++c)
                columns += g->columnWidth(c);
            if (columns > g->viewport()->width() && window->width() < screenRoom)
                out << QStringLiteral("%1 scrolls sideways (columns %2 px, shows %3) in a window %4 px wide")
                           .arg(name).arg(columns).arg(g->viewport()->width()).arg(window->width());
            for (int c = 0; c < g->cols(); ++c) {
                const int width = g->columnWidth(c);
                if (width <= 0)
                    continue;
                for (int r = 0; r < g->rows(); ++r) {
                    // The text, the cell's margins and its grid line.
                    const QString cell = g->textMatrix(r, c).trimmed();
                    if (!cell.isEmpty() && gm.horizontalAdvance(cell) + 7 > width) {
                        out << QStringLiteral("%1 column %2 cuts \"%3\" (%4 px, needs %5)")
                                   .arg(name).arg(c).arg(cell).arg(width).arg(gm.horizontalAdvance(cell) + 7);
                        break;
                    }
                }
            }
        }
    }
    return out;
}

void shoot(QWidget* w, const QString& name)
{
    const QString folder = qEnvironmentVariable("VARLUNE_SHOTS");
    if (!folder.isEmpty())
        w->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestReadability : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowsShowTheirTexts_data();
    void windowsShowTheirTexts();

private:
    void store(bool many);
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<BoxScript> boxes_;
    int c_ = 0;
};

void TestReadability::initTestCase()
{
    RegisterProgramWindows();
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 768));
}

void TestReadability::init()
{
    db_ = std::make_unique<TestDatabase>();
    boxes_ = std::make_unique<BoxScript>();
}

// Competition 123456, both tables, long place, clubs, names and first names. Table A
// is a whole bracket played to its final, with typed figures and the special
// results (the final won 13 to a disqualified team), so that its finalist and winner
// rows show; table B has a result, a bye and matches to play. With many lines, every
// list overflows its grid: 64 teams, 40 registered players, 40 clubs, 30 competitions.
void TestReadability::store(bool many)
{
    exec("INSERT INTO concours (concours, date, lieu, organisateur, type, categorie, abc, tourpri, tourcom, zub)"
         " VALUES (123456, '2026-12-16', ?, ?, '1 - Doublettes', 'Vétérans', 2, 1, 1, 1)", {kPlace, kClub});
    c_ = 123456;
    const int teams = many ? 64 : 8;
    InsertTeams(c_, teams, 3);
    exec("UPDATE equipes SET societe = ?, nom = ?, prenom = ? WHERE concours = ?", {kClub, kName, kFirstName, c_});

    const int losers[] = {7, -1, -2, -3, 12};
    std::vector<int> alive;
    for (int t = 1; t <= teams; ++t)
        alive.push_back(t);
    int round = 0, match = 0, line = 0;
    while (alive.size() > 1) {
        ++round;
        exec("INSERT INTO tnequipes (concours, tableau, tour, nbequipes) VALUES (?, 1, ?, ?)",
             {c_, round, double(alive.size())});
        std::vector<int> next;
        for (size_t i = 0; i + 1 < alive.size(); i += 2) {
            const int loser = alive.size() == 2 ? -3 : losers[line++ % 5];
            AddMatch(c_, Table::A, round, ++match, alive[i], alive[i + 1], 13, loser, true);
            next.push_back(alive[i]);
        }
        alive = next;
    }
    exec("INSERT INTO tnequipes (concours, tableau, tour, nbequipes) VALUES (?, 1, ?, 1)", {c_, round + 1});
    exec("UPDATE concours SET tourpri = ? WHERE concours = ?", {round, c_});

    AddMatch(c_, Table::B, 1, 1, 1, 2, 13, -2, true);
    AddMatch(c_, Table::B, 1, 2, 3, 0);
    for (int t = 4, m = 3; t + 1 <= teams; t += 2)
        AddMatch(c_, Table::B, 1, m++, t, t + 1);

    const int registered = many ? 40 : 3;
    for (int p = 1; p <= registered; ++p)
        exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe, sexe)"
             " VALUES (0, ?, 0, ?, ?, ?, ?, 'F')",
             {p, kName, kFirstName, QStringLiteral("WW%1").arg(p, 13, 10, QLatin1Char('0')), kClub});
    const int clubs = many ? 40 : 3;
    for (int k = 1; k <= clubs; ++k)
        exec("INSERT INTO societes (societe, codesoc) VALUES (?, ?)",
             {kClub.left(28) + QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')), k});
    for (int k = 1; k <= (many ? 30 : 0); ++k)
        exec("INSERT INTO concours (concours, date, lieu, organisateur, type, categorie, abc, tourpri, tourcom, zub)"
             " VALUES (?, '2026-12-17', ?, ?, '3 - Triplettes', 'Vétérans', 2, 0, 0, 1)",
             {900000 + k, kPlace, kClub});
    CompetitionState::instance().load(c_);
}

void TestReadability::cleanup()
{
    CloseAllWindows();
    boxes_.reset();
    db_.reset();
}

void TestReadability::windowsShowTheirTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("many");
    for (bool many : {false, true})
        for (const char* n : {"EResultats", "manqres", "valresu", "listequipe", "palmares", "Accueil", "Econcours",
                              "Listco", "Eequipes", "Listesoc", "Ejoueurs", "listeq", "listjo", "Tirages", "TableauB",
                              "FrmHorloge"})
            QTest::addRow("%s %s", n, many ? "many lines" : "few lines") << QString::fromLatin1(n) << many;
}

void TestReadability::windowsShowTheirTexts()
{
    QFETCH(QString, name);
    QFETCH(bool, many);
    store(many);
    const bool besideEntry = name == QStringLiteral("manqres") || name == QStringLiteral("valresu")
                          || name == QStringLiteral("listequipe") || name == QStringLiteral("palmares");
    if (besideEntry)
        QVERIFY(showWindow(QStringLiteral("EResultats")));
    QWidget* w = showWindow(name);
    QVERIFY(w);
    if (auto* entry = qobject_cast<ResultEntryWindow*>(w)) {
        // A match shown, with a special result's word.
        entry->showMatch(Table::A, 4, ResultEntryWindow::ScoreFill::TypedWords);
    }
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    shoot(w, QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    bool bars = false;
    const QStringList found = faults(w, &bars);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    // With many lines, a window that lists them shows them beside a scroll bar.
    if (many && !w->findChildren<Grid*>().isEmpty())
        QVERIFY2(bars, "no grid shows its vertical scroll bar");
}

LAPTOP_SCREEN_TEST_MAIN(TestReadability)

#include "tst_readability.moc"
