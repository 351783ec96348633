// The file and print dialogs list the program's own folder without touching the
// database's locks: an outside reader afterwards finds the file in use, leaves
// its journal on disk, and what was shown as saved survives a kill -9.
#include "registration/registrationwindows.h"
#include "registration/teamimportflow.h"
#include "registration/teamregistrationwindow.h"
#include "core/messages.h"
#include "platform/database.h"
#include "platform/page.h"
#include "tests/support/outsideview.h"
#include "tests/support/testsupport.h"
#include "tests/support/windowcleanup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>

namespace {
// Asks the model for what a view shows of each entry of the folder: name, icon, type.
void readListing(QFileSystemModel* model, const QString& folder)
{
    const QModelIndex root = model->index(folder);
    QTRY_VERIFY(model->rowCount(root) >= 4);   // the file, its -wal and -shm, the .lock
    for (int row = 0; row < model->rowCount(root); ++row)
        for (int column = 0; column < model->columnCount(root); ++column) {
            const QModelIndex i = model->index(row, column, root);
            model->data(i, Qt::DisplayRole);
            model->data(i, Qt::DecorationRole);
        }
    QTest::qWait(500);   // the model's own gathering thread and the views' painting
}

// The program's file as another process finds it now, and what a kill -9 now keeps
// of the competitions saved so far.
void checkFromOutside(int competitions)
{
    const QString file = Database::path();
    const OutsideView view = LookFromOutside(file);
    QVERIFY(view.ran);
    QVERIFY2(view.fileLocked, "the program's lock on the file");
    QVERIFY2(view.indexLocked, "the program's lock on the -shm");
    QVERIFY(view.read);
    QVERIFY2(QFileInfo::exists(file + "-wal"), "the journal is on disk");
    QVERIFY2(QFileInfo::exists(file + "-shm"), "the -shm is on disk");

    // One more result is saved; a kill -9 then keeps it.
    {
        Transaction t;
        InsertCompetition();
        t.commit();
    }
    QCOMPARE(CompetitionsAfterKill(file), competitions + 1);
}
}

class TestDialogLocks : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { RegisterRegistrationWindows(); }
    void cleanup()
    {
        CloseAllWindows();
        setImportFileChooser({});
    }
    void dialogsOnTheProgramFolderKeepTheLocks_data();
    void dialogsOnTheProgramFolderKeepTheLocks();
    void aRealImportKeepsTheLocks();
};

void TestDialogLocks::dialogsOnTheProgramFolderKeepTheLocks_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("import dialog") << "import";
    QTest::newRow("print dialog") << "print";
    QTest::newRow("print dialog's file browser") << "print file browser";
}

void TestDialogLocks::dialogsOnTheProgramFolderKeepTheLocks()
{
    QFETCH(QString, dialog);
    TestDatabase db;
    {
        Transaction t;
        InsertCompetition();
        t.commit();
    }
    const OutsideView before = LookFromOutside(Database::path(), false);
    QVERIFY(before.ran && before.fileLocked && before.indexLocked);

    if (dialog == "import") {
        const std::unique_ptr<QFileDialog> files = NewImportFileDialog(nullptr, QStringLiteral("Importation"));
        files->selectNameFilter(files->nameFilters().constLast());   // every file, the database's among them
        files->setDirectory(db.folder());
        files->show();
        auto* model = files->findChild<QFileSystemModel*>();
        QVERIFY(model);
        readListing(model, db.folder());
        files->reject();
    } else if (dialog == "print file browser") {
        // "Imprimer dans un fichier (PDF)", then "...": Qt's own file dialog, opened by
        // the print dialog itself, with Qt's icons and types (none of ours reaches it).
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(db.folder() + "/liste.pdf");
        const std::unique_ptr<QPrintDialog> print = NewPrintDialog(&printer);
        print->show();
        auto* browse = print->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
        QVERIFY2(browse && browse->isVisible(), "the print dialog's button that browses for the output file");
        bool listed = false;
        QTimer::singleShot(0, [&] {
            auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!files)
                return;
            files->setDirectory(db.folder());
            if (auto* model = files->findChild<QFileSystemModel*>()) {
                readListing(model, db.folder());
                listed = true;
            }
            files->reject();
        });
        QTest::mouseClick(browse, Qt::LeftButton);
        QVERIFY2(listed, "Qt's file dialog listed the program's folder");
        print->reject();
    } else {
        QPrinter printer(QPrinter::HighResolution);
        const std::unique_ptr<QPrintDialog> print = NewPrintDialog(&printer);
        print->show();
        // The output file box completes names from the folder typed so far.
        auto* model = print->findChild<QFileSystemModel*>();
        QVERIFY2(model, "the print dialog's completer of file names");
        if (auto* name = print->findChild<QLineEdit*>(QStringLiteral("filename"))) {
            name->setFocus();
            name->setText(db.folder() + "/");
            QTest::keyClick(name, Qt::Key_C);
        }
        model->setRootPath(db.folder());
        readListing(model, db.folder());
        print->reject();
    }
    checkFromOutside(1);
}

void TestDialogLocks::aRealImportKeepsTheLocks()
{
    TestDatabase db;
    const int c = InsertCompetition(2, "1 - Doublettes");
    const QString path = db.folder() + "/equipes.dat";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Club 1|Martin|Anne|L1|Petit|Marc|L2|\r\n");
    }
    auto* w = qobject_cast<TeamRegistrationWindow*>(showWindow("Eequipes"));
    QVERIFY(w);

    // The real dialog: the operator goes to the program's folder, looks at every
    // file there, then types the file's name.
    bool answered = false;
    QTimer driver;
    driver.setInterval(50);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!files || answered)
            return;
        answered = true;
        files->selectNameFilter(files->nameFilters().constLast());
        files->setDirectory(db.folder());
        readListing(files->findChild<QFileSystemModel*>(), db.folder());
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    driver.start();
    BoxScript boxes;
    boxes.answer(Answer::Yes)    // save every line without asking
        .answer(Answer::Yes)     // the club is new: create it
        .answer(Answer::Ok)      // spare answers for the summary
        .answer(Answer::Ok);
    QTest::mouseClick(w->findChild<QPushButton*>("cImport"), Qt::LeftButton);
    driver.stop();
    QVERIFY(answered);
    QCOMPARE(ScalarInt("SELECT COUNT(DISTINCT equipe) FROM equipes WHERE concours = ?", {c}), 1);
    checkFromOutside(1);
}

QTEST_MAIN(TestDialogLocks)
#include "tst_dialoglocks.moc"
