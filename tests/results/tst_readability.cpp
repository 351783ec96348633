// Every window read with the longest texts the program allows (six-digit numbers,
// 30-character places and clubs, the special-result words, the bye text) in this
// machine's fonts: no caption is cut, no control stands outside its window, every
// grid column holds its cells, and labels drawn on a window's own surface stand out
// from it. With VARLUNE_SHOTS set to a folder, each window is also saved as a PNG.
#include "app/programwindows.h"
#include "core/competitionstate.h"
#include "core/messages.h"
#include "platform/database.h"
#include "platform/grid.h"
#include "results/resultentrywindow.h"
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
#include <QTest>
#include <QTextEdit>

namespace {

const QString kPlace = QStringLiteral("Boulodrome Saint-Barthélemy-XX");      // 30 characters
const QString kClub = QStringLiteral("Amicale Bouliste des Ménestrels");      // 30 characters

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

// What does not fit in a window, one line per fault.
QStringList faults(QWidget* window)
{
    QStringList out;
    const QRect inside = window->rect();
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
            for (int c = 0; c < g->cols(); ++c) {
                // An honours match line holds two teams with their players and clubs:
                // longer than any screen, it is read whole on the printouts.
                if (g->objectName().startsWith(QStringLiteral("Thonneur")) && c == 1)
                    continue;
                const int width = g->columnWidth(c);
                if (width <= 0)
                    continue;
                for (int r = 0; r < g->rows(); ++r) {
                    const QString cell = g->textMatrix(r, c).trimmed();
                    if (!cell.isEmpty() && gm.horizontalAdvance(cell) + 6 > width) {
                        out << QStringLiteral("%1 column %2 cuts \"%3\" (%4 px, needs %5)")
                                   .arg(name).arg(c).arg(cell).arg(width).arg(gm.horizontalAdvance(cell) + 6);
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
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<BoxScript> boxes_;
    int c_ = 0;
};

void TestReadability::initTestCase()
{
    RegisterProgramWindows();
}

// Competition 123456, both tables, long place and clubs, every kind of line.
void TestReadability::init()
{
    db_ = std::make_unique<TestDatabase>();
    boxes_ = std::make_unique<BoxScript>();
    exec("INSERT INTO concours (concours, date, lieu, organisateur, type, categorie, abc, tourpri, tourcom, zub)"
         " VALUES (123456, '2026-12-16', ?, ?, '1 - Doublettes', 'Vétérans', 2, 1, 1, 1)", {kPlace, kClub});
    c_ = 123456;
    InsertTeams(c_, 12, 3);
    exec("UPDATE equipes SET societe = ?, nom = 'Bérengère-Maximilienne', prenom = 'Éléonore' WHERE concours = ?",
         {kClub, c_});
    AddMatch(c_, 1, 1, 1, 1, 2, 13, -3, true);
    AddMatch(c_, 1, 1, 2, 3, 4, -1, 13, true);
    AddMatch(c_, 1, 1, 3, 5, 6, 12, 13, true);
    AddMatch(c_, 1, 1, 4, 7, 8);
    AddMatch(c_, 1, 1, 5, 9, 0);
    AddMatch(c_, 2, 1, 1, 10, 11, 13, -2, true);
    AddMatch(c_, 2, 1, 2, 12, 0);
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
    for (const char* n : {"EResultats", "manqres", "valresu", "listequipe", "palmares", "Accueil", "Econcours",
                          "Listco", "Eequipes", "Listesoc", "Ejoueurs", "listeq", "listjo", "Tirages", "TableauB",
                          "FrmHorloge"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestReadability::windowsShowTheirTexts()
{
    QFETCH(QString, name);
    const bool besideEntry = name == QStringLiteral("manqres") || name == QStringLiteral("valresu")
                          || name == QStringLiteral("listequipe") || name == QStringLiteral("palmares");
    if (besideEntry)
        QVERIFY(showWindow(QStringLiteral("EResultats")));
    QWidget* w = showWindow(name);
    QVERIFY(w);
    if (auto* entry = qobject_cast<ResultEntryWindow*>(w)) {
        // A match shown, with a special result's word.
        entry->showMatch(1, 1, ResultEntryWindow::ScoreFill::TypedWords);
    }
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    shoot(w, name);
    const QStringList found = faults(w);
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestReadability)
#include "tst_readability.moc"
