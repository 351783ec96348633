// Every window with markup typed into every text the operator stores (place,
// organiser, category, clubs, names, first names, licences): no label reads it as
// rich text, so "<b>x</b>" shows as typed, never in bold.
#include "app/programwindows.h"
#include "core/competitionstate.h"
#include "platform/database.h"
#include "platform/windows.h"
#include "results/resultentrywindow.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

namespace {
const QString kMarkup = QStringLiteral("<b>x</b>");

// The labels of a window that would draw their text as markup.
QStringList richLabels(QWidget* window)
{
    QStringList out;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->textFormat() != Qt::PlainText && Qt::mightBeRichText(l->text()))
            out << QStringLiteral("%1 \"%2\"").arg(l->objectName(), l->text());
    return out;
}
} // namespace

class TestPlainTextLabels : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterProgramWindows(); }
    void init();
    void cleanup();
    void labelsShowStoredTextAsTyped_data();
    void labelsShowStoredTextAsTyped();

private:
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<BoxScript> boxes_;
};

void TestPlainTextLabels::init()
{
    db_ = std::make_unique<TestDatabase>();
    boxes_ = std::make_unique<BoxScript>();
    exec("INSERT INTO concours (concours, date, lieu, organisateur, type, categorie, abc, tourpri, tourcom, zub)"
         " VALUES (7, '2026-12-16', ?, ?, '1 - Doublettes', ?, 2, 1, 1, 1)", {kMarkup, kMarkup, kMarkup});
    InsertTeams(7, 6, 3);
    exec("UPDATE equipes SET societe = ?, nom = ?, prenom = ?, licence = ? || equipe || doublon WHERE concours = 7",
         {kMarkup, kMarkup, kMarkup, kMarkup});
    exec("INSERT INTO societes (societe, codesoc) VALUES (?, 1)", {kMarkup});
    exec("INSERT INTO equipes (concours, equipe, doublon, nom, prenom, licence, societe) VALUES (0, 1, 0, ?, ?, ?, ?)",
         {kMarkup, kMarkup, kMarkup, kMarkup});
    AddMatch(7, Table::A, 1, 1, 1, 2, 13, 5, true);
    AddMatch(7, Table::A, 1, 2, 3, 4);
    AddMatch(7, Table::A, 1, 3, 5, 6);
    AddMatch(7, Table::B, 1, 1, 2, 0);
    CompetitionState::instance().load(7);
}

void TestPlainTextLabels::cleanup()
{
    CloseAllWindows();
    boxes_.reset();
    db_.reset();
}

void TestPlainTextLabels::labelsShowStoredTextAsTyped_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = registeredWindows();
    QVERIFY(names.size() > 10);
    for (const QString& n : names)
        QTest::newRow(qPrintable(n)) << n;
}

void TestPlainTextLabels::labelsShowStoredTextAsTyped()
{
    QFETCH(QString, name);
    // The windows that read the result entry's competition open beside it.
    QWidget* entry = showWindow(QStringLiteral("EResultats"));
    QVERIFY(entry);
    if (auto* e = qobject_cast<ResultEntryWindow*>(entry))
        e->showMatch(Table::A, 1, ResultEntryWindow::ScoreFill::TypedWords);
    QWidget* w = showWindow(name);
    QVERIFY(w);
    QCoreApplication::processEvents();
    for (QWidget* shown : {entry, w}) {
        const QStringList found = richLabels(shown);
        QVERIFY2(found.isEmpty(), qPrintable(shown->objectName() + ": " + found.join(QStringLiteral(", "))));
    }
    // The team window shows the place it read, as typed.
    if (name == QStringLiteral("Eequipes"))
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("Lieuc"))->text(), kMarkup);
}

QTEST_MAIN(TestPlainTextLabels)
#include "tst_plaintextlabels.moc"
