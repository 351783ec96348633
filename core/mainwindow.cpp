/*
 * Builds the main window: a surface holding a row of tool buttons and a clock image, under a menu
 * bar, where each button and entry calls a plain command function. start() opens the program
 * database and loads the language before building the window. TranslateMainWindow() then puts the
 * language's texts on the buttons and entries, finding them by the object names the constructor
 * gives, so both must keep the same names. A right-click on the bare surface hides or shows the
 * menus, and the reset entry empties the database after a confirmation. Closing the window closes
 * every other loaded window first and the database last.
 */
#include "core/mainwindow.h"
#include "core/windowids.h"
#include "core/databasereset.h"
#include "core/messages.h"
#include "core/navigation.h"
#include "core/resizeform.h"
#include "core/schema.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "platform/windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

namespace {

// The window's own surface, below the menu bar, on which the toolbar stands.
class Surface : public QWidget {
public:
    using QWidget::QWidget;
    // Called with the button of a press that landed on the surface itself; the window sets it to
    // ToggleMenuBar().
    std::function<void(Qt::MouseButton)> onPress;
protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // Presses that a control did not take come up here too: only the
        // surface itself counts.
        if (!childAt(e->position().toPoint()) && onPress)
            onPress(e->button());
        // The press is accepted in every case, so it does not travel on to the main window.
        e->accept();
    }
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        ResizeForm(this);
    }
};

// A small clock face for the image that opens the clock window.
QPixmap clockPicture(int size)
{
    // The transparent fill lets only the face show on the surface's colour. The 2-pixel inset
    // keeps the 2-pixel pen inside the pixmap: for size 32 the circle spans 2..30, and the hands
    // run from (16,16) up to y 6 and right to x 23.
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 2));
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    const QPointF c(size / 2.0, size / 2.0);
    g.drawLine(c, QPointF(c.x(), 6));
    g.drawLine(c, QPointF(size - 9, c.y()));
    return p;
}

// The confirmation asked before the database is emptied.
const QString kQuestion = QStringLiteral("Attention cette opération est irréversible\nVous allez supprimer des informations");

} // namespace

MainWindow* MainWindow::start()
{
    installDatabaseNoticeBoxes();
    QString error;
    const auto r = OpenProgramDatabase(&error);
    // Only Opened and Created go on; any other result shows the text filled into error, and no
    // window is built.
    if (r != Database::OpenResult::Opened && r != Database::OpenResult::Created) {
        messageBox(error, Buttons::Ok, Icon::Critical);
        return nullptr;
    }
    // A notice from the open is shown as information, and the start goes on.
    if (!Database::openNotice().isEmpty())
        messageBox(Database::openNotice(), Buttons::Ok, Icon::Information);
    try {
        LoadLanguage();
    } catch (const DbError& e) {
        ShowDatabaseError(e);   // not left to the guard: no start, and the database is closed
        Database::close();
        return nullptr;
    }
    // The window is built only once the language is loaded, because TranslateMainWindow() reads
    // its texts through msg().
    auto* w = new MainWindow();
    w->TranslateMainWindow();
    return w;
}

MainWindow::MainWindow()
{
    setObjectName(WindowId::Main);
    setWindowTitle(QStringLiteral("Varlune"));
    setContextMenuPolicy(Qt::NoContextMenu);

    auto* surface = new Surface(this);
    surface->setObjectName(QStringLiteral("VarluneSurface"));
    surface->onPress = [this](Qt::MouseButton b) { ToggleMenuBar(b); };
    surface->setAutoFillBackground(true);
    QPalette pal = surface->palette();
    // The surface takes the palette's tooltip background colour as its own.
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    surface->setPalette(pal);
    surface_ = surface;
    setCentralWidget(surface);

    // Left edges are in twips on the surface; each button is 600 twips wide, so 60 and 915 leave a
    // 255-twip gap between the first two.
    addToolButton("f_concours", 60, QStringLiteral("Concours"), ShowCompetitionRecord)
        ->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    addToolButton("f_equipes", 915, QStringLiteral("Equipes"), ShowTeamRegistration)
        ->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    addToolButton("f_tirages", 1680, QStringLiteral("Tirages"), ShowDrawWindow)
        ->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    addToolButton("f_resultats", 2400, QStringLiteral("Résultats"), ShowResultEntry)
        ->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    addToolButton("f_accueil", 3240, QStringLiteral("A propos"), ShowAboutBox)
        ->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));

    chrono_ = new QLabel(surface);
    chrono_->setObjectName(QStringLiteral("chrono"));
    // The geometry must be set before the picture, since clockPicture() draws at the smaller side
    // of the label in pixels.
    setTwipsGeometry(chrono_, 3960, 135, 480, 480);
    chrono_->setPixmap(clockPicture(qMin(chrono_->width(), chrono_->height())));
    chrono_->setToolTip(QStringLiteral("Chronomètre"));
    // Presses on the image go through eventFilter(), which keeps them from reaching the surface.
    chrono_->installEventFilter(this);

    QMenuBar* bar = menuBar();
    addCommand(bar, "Mnu_concours", QStringLiteral("&Concours"), ShowCompetitionRecord);
    QMenu* teams = bar->addMenu(QStringLiteral("&Equipes et Joueurs"));
    // The names go on the menus' entries: a named popup would count as a window.
    teams->menuAction()->setObjectName(QStringLiteral("Equipes"));
    addCommand(teams, "mnu_equipes", QStringLiteral("Equipes"), ShowTeamRegistration);
    addCommand(teams, "mnu_joueurs", QStringLiteral("Pré-enregistrement Joueurs"), OpenPlayerPreRegistration);
    addCommand(bar, "Mnu_tirages", QStringLiteral("&Tirages"), ShowDrawWindow);
    addCommand(bar, "Mnu_resultats", QStringLiteral("&Résultats"), ShowResultEntry);
    // The '?' menu holds About, the hidden Language and Import entries, and the reset command.
    QMenu* about = bar->addMenu(QStringLiteral("     ?"));
    about->menuAction()->setObjectName(QStringLiteral("Mnu_accueil"));
    // The language window and the imports are not part of the program: their
    // entries stay hidden and disabled.
    QAction* language = addCommand(about, "traduction", QStringLiteral("&Langue"), nullptr);
    language->setVisible(false);
    language->setEnabled(false);
    addCommand(about, "apropo", QStringLiteral("About"), ShowAboutBox);
    QMenu* import = about->addMenu(QStringLiteral("&Import"));
    import->menuAction()->setObjectName(QStringLiteral("mnu_import"));
    // These entries get no command: addCommand() connects nothing when it is given nullptr.
    addCommand(import, "mnu_iclub", QStringLiteral("clubs"), nullptr);
    addCommand(import, "mnu_ijoueur", QStringLiteral("joueurs"), nullptr);
    import->menuAction()->setVisible(false);
    import->menuAction()->setEnabled(false);
    // ResetDatabase() is a member function, which the plain function pointer that addCommand()
    // takes cannot hold, so it is connected through a lambda.
    auto* reset = new QAction(QStringLiteral("RAZ &Base"), this);
    reset->setObjectName(QStringLiteral("mnu_base"));
    about->addAction(reset);
    on(reset, &QAction::triggered, [this] { ResetDatabase(); });

    // The surface keeps the designed 5130 x 1050 twips; the menu bar comes above
    // it, and the window grows wider only when the menus would not fit in one line
    // (the last ones would otherwise be hidden behind an overflow arrow).
    const int menuHeight = pixelsToTwips(bar->sizeHint().height());
    // The width is the larger of 5130 twips and the bar's hint. A hint that converts to 6000 twips
    // gives a window 6000 wide; one of 4000 leaves it at 5130.
    const int width = qMax(5130, pixelsToTwips(bar->sizeHint().width()));
    setTwipsGeometry(this, 165, 675, width, 1050 + menuHeight);
}

MainWindow::~MainWindow() = default;

// Every button stands 135 twips from the top, at 600 x 590 twips, with a 480-twip square icon;
// clicked is connected through on() to command.
QToolButton* MainWindow::addToolButton(const char* name, int left, const QString& tooltip, void (*command)())
{
    auto* b = new QToolButton(surface_);
    b->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(b, left, 135, 600, 590);
    b->setIconSize(QSize(twipsToPixels(480), twipsToPixels(480)));
    b->setToolTip(tooltip);
    on(b, &QToolButton::clicked, command);
    return b;
}

// A null command leaves the action with no handler; the action is returned so that the caller can
// hide or disable it.
QAction* MainWindow::addCommand(QWidget* menu, const char* name, const QString& caption, void (*command)())
{
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    menu->addAction(a);
    if (command)
        on(a, &QAction::triggered, command);
    return a;
}

// Commands started from the event filter go through runGuarded().
void MainWindow::run(const std::function<void()>& command) { runGuarded(command); }

void MainWindow::TranslateMainWindow()
{
    // The lookup uses the constructor's name; a renamed button would come back null here.
    auto* aboutButton = findChild<QToolButton*>(QStringLiteral("f_accueil"));
    // The picture of the active language; no picture file at all is no error.
    QPixmap picture;
    const QString iconPath = Texts::instance().iconPath();
    // When the file is missing or does not load, the standard icon set in the constructor stays.
    if (QFileInfo(iconPath).isFile() && picture.load(iconPath))
        aboutButton->setIcon(QIcon(picture));
    aboutButton->setToolTip(msg(0));
    findChild<QToolButton*>(QStringLiteral("f_concours"))->setToolTip(msg(1));
    findChild<QToolButton*>(QStringLiteral("f_equipes"))->setToolTip(msg(2));
    findChild<QToolButton*>(QStringLiteral("f_resultats"))->setToolTip(msg(4));
    findChild<QToolButton*>(QStringLiteral("f_tirages"))->setToolTip(msg(3));
    setWindowTitle(QStringLiteral("Varlune Zub") + QStringLiteral("V1.1.0"));
    // Looks up actions by object name, including the menus' own actions named in the constructor,
    // such as Mnu_accueil.
    auto action = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };
    action("Mnu_concours")->setText(msg(1));
    action("apropo")->setText(msg(0));
    action("traduction")->setText(msg(94));
    action("mnu_equipes")->setText(msg(2));
    action("Mnu_tirages")->setText(msg(3));
    action("Mnu_resultats")->setText(msg(4));
    // Makes these entries, the '?' menu and the menu bar visible, whatever state they were left in
    // before.
    for (const char* name : {"Mnu_concours", "mnu_equipes", "Mnu_tirages", "Mnu_resultats"})
        action(name)->setVisible(true);
    action("Mnu_accueil")->setVisible(true);
    menuBar()->setVisible(true);
}

void MainWindow::ToggleMenuBar(Qt::MouseButton button)
{
    // Only a right-click toggles; other buttons on the surface do nothing.
    if (button != Qt::RightButton)
        return;
    const QList<QAction*> menus = {
        findChild<QAction*>(QStringLiteral("Mnu_concours")),
        findChild<QAction*>(QStringLiteral("Equipes")),
        findChild<QAction*>(QStringLiteral("Mnu_tirages")),
        findChild<QAction*>(QStringLiteral("Mnu_resultats")),
        findChild<QAction*>(QStringLiteral("Mnu_accueil")),
    };
    bool anyVisible = false;
    for (QAction* a : menus) {
        // Each menu flips on its own. With all five visible, all five are hidden, anyVisible stays
        // false and the bar hides; the next right-click shows all five again.
        a->setVisible(!a->isVisible());
        anyVisible = anyVisible || a->isVisible();
    }
    // A menu bar with no menu left takes no room.
    menuBar()->setVisible(anyVisible);
    update();
}

void MainWindow::ResetDatabase()
{
    // On refusal nothing is touched.
    if (!confirmDestruction(kQuestion, Icon::Exclamation))
        return;
    // The callback runs after the deletion commits and before the compaction, so no window still
    // holds a query while VACUUM runs.
    const ResetOutcome out = ResetDatabaseContents([] {
        // No window goes on with a competition that is gone; the closed windows
        // are destroyed now, with any query they still held.
        CloseWorkWindowsAndClearCompetition();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    // Each outcome has its own box: success plainly, nothing deleted as critical, deleted but not
    // compacted as a warning.
    switch (out.result) {
    case ResetOutcome::Result::Done:
        messageBox(QStringLiteral("Opération réussie"));
        break;
    case ResetOutcome::Result::NothingDeleted:
        messageBox(QCoreApplication::translate("MainWindow", "La remise à zéro de la base a échoué : "
                                                              "rien n'a été supprimé.\n%1").arg(out.error),
                   Buttons::Ok, Icon::Critical);
        break;
    case ResetOutcome::Result::NotCompacted:
        messageBox(QCoreApplication::translate("MainWindow", "Les concours ont été supprimés, mais la base "
                                                              "n'a pas pu être compactée. Elle reste utilisable.\n%1")
                       .arg(out.error),
                   Buttons::Ok, Icon::Exclamation);
        break;
    }
}

bool MainWindow::event(QEvent* e)
{
    // Activation marks the main window as the one being worked in, as for any other window.
    if (e->type() == QEvent::WindowActivate)
        markWorkedWindow(this);
    return QMainWindow::event(e);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e)
{
    // Only the clock image is filtered; every other object goes to the base handler.
    if (watched == chrono_) {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The image takes its presses: they never reach the surface.
            e->accept();
            return true;
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(e);
            // The clock opens on release, and only when the left button is let go over the image,
            // so a press dragged off it does nothing.
            if (m->button() == Qt::LeftButton && chrono_->rect().contains(m->position().toPoint()))
                run(ToggleClockWindow);
            return true;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    // Each loaded window but this one is asked to close, by name.
    for (const QString& name : loadedWindows())
        if (name != objectName())
            closeWindow(name);
    // The list is read again after the closings, because a window may refuse to close.
    QStringList left = loadedWindows();
    left.removeAll(objectName());
    if (!left.isEmpty()) {
        // A window kept itself open (the operator chose to stay in it): the
        // program goes on, with its database.
        e->ignore();
        return;
    }
    // The closed windows are destroyed before the connection they used goes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The database is closed only once no other window is left to use it.
    Database::close();
    e->accept();
}
