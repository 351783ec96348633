/*
 * The draw window: the operator picks a competition, sees its date, discipline, category, place
 * and team counts, and launches or cancels the first-round draw of table A, and of table B when
 * the competition has both tables. Each activation runs InitDrawWindow. It makes sure competitions
 * exist, makes the shared CompetitionState hold an existing one, fills the chooser and calls
 * RefreshDrawWindow, which reads the facts and sets the labels and buttons. LaunchTableDraw calls
 * LaunchDraw again after each confirmation it asks for. CancelTableDraw runs on a right click on a
 * table's status label. Table-B switches committed elsewhere for the shown competition refresh the
 * window.
 */
#include "draws/drawwindow.h"
#include "core/changeevents.h"
#include "core/codes.h"
#include "core/competitionchooser.h"
#include "core/competitions.h"
#include "core/windowids.h"
#include "core/windowplacement.h"
#include "core/competitionstate.h"
#include "core/messages.h"
#include "core/navigation.h"
#include "core/resizeform.h"
#include "core/state.h"
#include "draws/tabledraw.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace {

// The main window's outer rectangle in twips (an empty one when it is not loaded).
QRect mainWindowTwips()
{
    QWidget* w = findWindow(WindowId::Main);
    if (!w)
        return {};
    const QRect r = w->frameGeometry();
    // Converted to twips so that it can be combined with the form's twips layout and with
    // screenHeightTwips when the window is placed.
    return {pixelsToTwips(r.x()), pixelsToTwips(r.y()), pixelsToTwips(r.width()), pixelsToTwips(r.height())};
}

QFont boldFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    f.setBold(true);
    return f;
}

void showBox(const QString& text, Buttons b = Buttons::Ok, Icon i = Icon::None)
{
    messageBox(text, b, i);
}

// The draw print box, its top-left corner on the draw window's. When it is open
// already it moves and comes back with the operator's choices.
void OpenDrawPrintBox(QWidget* drawWindow)
{
    // A null box leaves the print button without effect.
    QWidget* box = loadWindow(WindowId::DrawPrintBox);
    if (!box)
        return;
    // Moved before it is shown, so that it appears at the draw window's corner.
    box->move(drawWindow->frameGeometry().topLeft());
    showWindow(WindowId::DrawPrintBox);
}

} // namespace

QString CountLabel(int value, const QString& word)
{
    // Only language 1 gets the counted word, with an "s" when more than one; other languages get
    // the empty text, so the status line shows only the table's message and colon. With 3 and "
    // équipe" the result is "3  équipes", two blanks since the word starts with one; 1 gives "1
    // équipe".
    if (Texts::instance().language() != 1)
        return QString();
    return QString::number(value) + ' ' + word + (value > 1 ? QStringLiteral("s") : QString());
}

void TranslateDraws(DrawWindow* w)
{
    if (!w)
        return;
    w->setWindowTitle(msg(3));
    w->label1_->setText(msg(1));
    // Both tables' boxes share message 39, and both launch buttons share tooltip 38.
    w->cadrage_[TableIndex(Table::A)]->setText(msg(39));
    w->cadrage_[TableIndex(Table::B)]->setText(msg(39));
    w->hit_->setToolTip(msg(33));
    w->command1_->setToolTip(msg(38));
    w->command2_->setToolTip(msg(38));
}

DrawWindow::DrawWindow() : WorkWindow(WindowId::Draw)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x1f, 0x4e, 0x3d));
    setPalette(pal);
    setAutoFillBackground(true);

    const QColor strong = QColor(Qt::white);                 // the bold labels
    const QColor soft = QColor(0xff, 0xff, 0xe1);            // date, discipline, category, place
    // Positions and sizes are in twips. Bold labels get white text and the bold font, the others
    // pale yellow. Word wrap lets a status text run onto its second line within the label's
    // height.
    auto label = [&](const char* name, int x, int y, int wd, int h, bool bold, Qt::Alignment align = {}) {
        auto* l = new QLabel(this);
        l->setTextFormat(Qt::PlainText);   // places and names typed by the operator are never markup
        l->setObjectName(QString::fromLatin1(name));
        setTwipsGeometry(l, x, y, wd, h);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, bold ? strong : soft);
        l->setPalette(p);
        if (bold)
            l->setFont(boldFont());
        l->setAlignment(align | Qt::AlignTop);
        l->setWordWrap(true);
        return l;
    };
    auto button = [&](const char* name, int x, int y, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        setTwipsGeometry(b, x, y, 615, 495);
        b->setIcon(style()->standardIcon(icon));
        return b;
    };

    label1_ = label("Label1", 240, 120, 1455, 375, true);
    label1_->setText(QStringLiteral("Concours"));
    listconcours_ = new CompetitionChooser(this);
    listconcours_->setObjectName(QStringLiteral("listconcours"));
    {
        // The font is fitted so that a six-digit sample fits the chooser's 1575-twip width.
        FitComboFont(listconcours_, QFont(QStringLiteral("MS Sans Serif")), 18, QStringLiteral("000000"), 1575);
        QPalette p = listconcours_->palette();
        p.setColor(QPalette::Text, Qt::red);
        listconcours_->setPalette(p);
    }
    setTwipsGeometry(listconcours_, 1920, 0, 1575, 555);
    // A chosen and a picked number both lead to the same selection.
    on(listconcours_, &CompetitionChooser::chosen, [this] { SelectDrawCompetition(); });
    on(listconcours_, &CompetitionChooser::picked, [this] { SelectDrawCompetition(); });

    datet_ = label("datet", 4080, 0, 1455, 240, false, Qt::AlignRight);
    typet_ = label("typet", 4080, 240, 1455, 240, false, Qt::AlignRight);
    categorie_ = label("categorie", 240, 360, 1575, 240, false);
    lieut_ = label("Lieut", 2520, 555, 3015, 240, false, Qt::AlignRight);
    label2_ = label("Label2", 240, 1200, 3015, 375, true);

    imprimer_ = button("imprimer", 3480, 1140, QStyle::SP_FileDialogContentsView);
    imprimer_->setToolTip(QStringLiteral("Imprimer le tirage"));
    on(imprimer_, &QPushButton::clicked, [this] { OpenDrawPrintBox(this); });
    voirb_ = new QPushButton(QStringLiteral("B"), this);
    voirb_->setObjectName(QStringLiteral("voirb"));
    setTwipsGeometry(voirb_, 4200, 1140, 615, 495);
    voirb_->setToolTip(QStringLiteral("inscrits B"));
    voirb_->setStyleSheet(QStringLiteral("background-color: #ff8000;"));
    on(voirb_, &QPushButton::clicked, [this] { OpenTableB(); });
    hit_ = button("hit", 4965, 1140, QStyle::SP_FileDialogDetailedView);
    on(hit_, &QPushButton::clicked, [] { showWindow(WindowId::Honours); });

    tourP_ = label("Tour_P", 120, 1680, 3615, 630, true);
    // The filter catches right clicks on both status labels; a right click cancels that table's
    // draw (see filterEvent).
    tourP_->installEventFilter(this);
    tourC_ = label("Tour_C", 120, 2400, 3735, 615, true);
    tourC_->installEventFilter(this);
    for (Table t : {Table::A, Table::B}) {
        QCheckBox*& box = cadrage_[TableIndex(t)];
        box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("cadrage"));
        box->setProperty("controlIndex", TableCode(t));   // the form's cadrage(1) and cadrage(2)
        setTwipsGeometry(box, 3720, t == Table::A ? 1920 : 2520, 135, 195);
        // The boxes and their labels start hidden; CancelTableDraw shows a table's again.
        box->hide();
    }
    label3_ = label("Label3", 3960, 1920, 975, 255, true);
    label3_->setText(QStringLiteral("Cadrage"));
    label3_->hide();
    label4_ = label("Label4", 3960, 2520, 975, 255, true);
    label4_->setText(QStringLiteral("Cadrage"));
    label4_->hide();
    command1_ = button("Command1", 4965, 1770, QStyle::SP_MediaPlay);
    command2_ = button("Command2", 4965, 2370, QStyle::SP_MediaPlay);
    on(command1_, &QPushButton::clicked, [this] { LaunchTableDraw(Table::A); });
    on(command2_, &QPushButton::clicked, [this] { LaunchTableDraw(Table::B); });

    int index = 0;
    // Four sunken separators, each 30 twips high and centred on these y values, each carrying its
    // own index.
    for (int y : {1080, 1680, 2280, 3120}) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line"));
        line->setProperty("controlIndex", index++);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        setTwipsGeometry(line, 0, y - 15, 5040, 30);
    }

    setTwipsGeometry(this, 0, 0, 5640, 4050);
    TranslateDraws(this);

    // The window reads its competition again each time the operator comes back to
    // it, after a write made elsewhere; the table-B list it opens writes while this
    // window stands beside it, and its switches change table B's count and button.
    on(&ChangeEvents::instance(), &ChangeEvents::committed, [this](const Changes& changes) {
        // The competition is read when the event arrives, so a switch made in another competition
        // is ignored.
        const int shown = CompetitionState::instance().competition();
        if (std::any_of(changes.begin(), changes.end(), [shown](const Change& c) {
                return c.kind == Change::Kind::TableBSwitch && c.competition == shown;
            }))
            RefreshDrawWindow();
    });
}

// Every activation reads everything again and places the window anew.
void DrawWindow::onActivated() { InitDrawWindow(); }

void DrawWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}

bool DrawWindow::filterEvent(QObject* watched, QEvent* e)
{
    // Only a right press on one of the two status labels cancels, and it is consumed there. Every
    // other event goes to the base filter.
    if ((watched == tourP_ || watched == tourC_) && e->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            CancelTableDraw(watched == tourP_ ? Table::A : Table::B);
            return true;
        }
    }
    return WorkWindow::filterEvent(watched, e);
}

void DrawWindow::InitDrawWindow()
{
    try {
        const std::vector<int> numbers = AllCompetitionNumbers();
        // With no competition at all the window closes and the competition record window opens in
        // its place.
        if (numbers.empty()) {
            close();
            showWindow(WindowId::CompetitionRecord);
            return;
        }
        CompetitionState& state = CompetitionState::instance();
        // A current number of 0, or one whose row is gone, is replaced by loading 0.
        if (state.competition() == 0 || !CompetitionExists(state.competition()))
            state.load(0);
        listconcours_->setNumbers(numbers);
        RefreshDrawWindow();
    } catch (const DbError& e) {
        ShowDatabaseError(e);   // not left to the guard: the window is placed all the same
    }
    const QRect main = mainWindowTwips();
    // Centred vertically on the screen (never above 0), with its left edge 1500 twips right of the
    // main window's middle: a main window at x 0 and 12000 twips wide gives a left of 7500.
    // PlaceWindow then keeps it below the toolbar and on the screen.
    const int top = (screenHeightTwips() - pixelsToTwips(frameGeometry().height())) / 2;
    const int left = main.x() + main.width() / 2 + 1500;
    PlaceWindow(this, QPoint(twipsToPixels(left), twipsToPixels(std::max(0, top))));
}

void DrawWindow::RefreshDrawWindow()
{
    CompetitionState& state = CompetitionState::instance();
    const DrawWindowFacts f = ReadDrawWindowFacts(state.competition());
    // When no row is found the four labels keep their former texts, and the state is reloaded only
    // for a found competition.
    if (f.found) {
        datet_->setText(f.date);
        typet_->setText(f.discipline);
        categorie_->setText(f.category);
        lieut_->setText(f.place);
        state.load(state.competition());
    }
    listconcours_->showNumber(state.competition());
    // The honours button and table A's box are hidden before the team check, so a competition
    // without teams shows only its count line.
    hit_->hide();
    label2_->setText(QString::number(f.teams) + ' ' + msg(74));
    cadrage_[TableIndex(Table::A)]->hide();
    if (f.teams == 0)
        return;

    hit_->show();
    tourP_->clear();
    // A table needs at least two teams to be drawn; a drawn table gets message 59 on a second
    // line.
    if (f.teamsA > 1) {
        QString text = msg(15) + QStringLiteral(": ") + CountLabel(f.teamsA, QStringLiteral(" équipe"));
        if (f.drawnA) {
            text += '\n' + msg(59);
            label3_->hide();
        }
        tourP_->setText(text);
        command1_->show();
    }
    // With fewer than both tables, table B's launch button, box and label are hidden.
    if (state.tables() < TablesAAndB) {
        command2_->hide();
        cadrage_[TableIndex(Table::B)]->hide();
        label4_->hide();
    } else {
        tourC_->clear();
        if (f.teamsB > 1) {
            QString text = msg(16) + QStringLiteral(": ") + CountLabel(f.teamsB, QStringLiteral(" équipe"));
            if (f.drawnB)
                text += '\n' + msg(59);
            tourC_->setText(text);
            command2_->show();
        } else {
            command2_->hide();
            cadrage_[TableIndex(Table::B)]->hide();
            label4_->hide();
        }
    }
}

void DrawWindow::SelectDrawCompetition()
{
    const std::optional<int> typed = listconcours_->number();
    // An empty or unreadable entry clears the chooser's text and changes nothing else.
    if (!typed) {
        listconcours_->clearText();
        return;
    }
    if (!listconcours_->exists()) {
        // The competition being worked on stays the current one.
        showBox(msg(91));
        listconcours_->showNumber(CompetitionState::instance().competition());
        return;
    }
    // The former competition's windows are closed only when the number really changes; choosing
    // the same one again keeps them open.
    if (*typed != CompetitionState::instance().competition())
        CloseWindowsOfFormerCompetition();
    CompetitionState::instance().load(*typed);
    tourP_->clear();
    tourC_->clear();
    RefreshDrawWindow();
}

void DrawWindow::LaunchTableDraw(Table table)
{
    QLabel* status = statusLabel(table);
    // Kept because message 79 replaces the status text while the launch works; the kept text comes
    // back when the launch stops to ask, refuses or fails.
    const QString kept = status->text();
    LaunchRequest request;
    request.competition = CompetitionState::instance().competition();
    request.table = table;
    request.cadrage = cadrageBox(table)->isChecked();
    LaunchOutcome out;
    try {
        // Each pass calls LaunchDraw again with the answers gathered so far. Yes to the left-out
        // warning or a confirmed redraw sets its flag and loops; a refusal returns with the former
        // text already back.
        for (;;) {
            status->setText(msg(79));
            status->repaint();
            out = LaunchDraw(CompetitionState::instance(), request);
            if (out.step == LaunchStep::AskLeftOut || out.step == LaunchStep::AskRedraw
                || out.step == LaunchStep::HasResults)
                status->setText(kept);
            if (out.step == LaunchStep::AskLeftOut) {
                if (messageBox(LeftOutWarningText(out.leftOut), Buttons::YesNo, Icon::Critical) != Answer::Yes)
                    return;
                request.leftOutAccepted = true;
                continue;
            }
            if (out.step == LaunchStep::AskRedraw) {
                if (!confirmDestruction(RedrawQuestionText(), Icon::Exclamation))
                    return;
                request.redrawAccepted = true;
                continue;
            }
            break;
        }
    } catch (const DbError& e) {
        status->setText(kept);   // not left to the guard: the line shows again what it showed
        ShowDatabaseError(e);
        return;
    }

    switch (out.step) {
    case LaunchStep::HasResults:
        showBox(DrawRefusedText());
        return;
    case LaunchStep::Drawn: {
        // The line says "drawn" once: in place of "cancelled", after a redraw as before it.
        const int cancelled = msg(60).isEmpty() ? -1 : kept.indexOf(msg(60));
        const int drawn = msg(59).isEmpty() ? -1 : kept.indexOf(msg(59));
        if (cancelled >= 0)
            status->setText(kept.left(cancelled) + msg(59));
        else if (drawn >= 0)
            status->setText(kept.left(drawn) + msg(59));
        else
            status->setText(kept + '\n' + msg(59));
        // The drawn table's launch controls are hidden until a cancel shows them again.
        drawButton(table)->hide();
        cadrageBox(table)->hide();
        cadrageLabel(table)->hide();
        break;
    }
    case LaunchStep::AlreadyDrawn:
        status->setText(kept);
        showBox(AlreadyDrawnText(table));
        break;
    default:
        // Nothing drawn (fewer than two teams): the line shows what it showed.
        status->setText(kept);
        break;
    }
    // Both status labels are shown and pending events processed, so the new text appears before
    // the method returns.
    tourP_->show();
    tourC_->show();
    update();
    processPendingEvents();
}

void DrawWindow::CancelTableDraw(Table table)
{
    // Asked before anything is read; a refusal changes nothing.
    if (!confirmDestruction(msg(62)))
        return;
    QLabel* status = statusLabel(table);
    CompetitionState& state = CompetitionState::instance();
    switch (CancelFirstRound(state, state.competition(), table)) {
    case CancelStep::NotDrawn:
        showBox(msg(61));
        return;
    case CancelStep::HasResults:
        showBox(CancelRefusedText());
        return;
    case CancelStep::Cancelled:
        break;
    }
    const QString text = status->text();
    const int drawn = msg(59).isEmpty() ? -1 : text.indexOf(msg(59));
    // The drawn message is replaced by the cancelled one, or the cancelled one is added on a new
    // line; the table's launch controls come back.
    status->setText(drawn >= 0 ? text.left(drawn) + msg(60) : text + '\n' + msg(60));
    drawButton(table)->show();
    cadrageBox(table)->show();
    cadrageLabel(table)->show();
}

void DrawWindow::OpenTableB()
{
    QWidget* w = loadWindow(WindowId::TableBParticipation);
    if (!w)
        return;
    const QRect main = mainWindowTwips();
    const QRect own = twipsGeometry(this);
    // The participation window goes under the main window, keeping its own height. Its width is
    // the draw window's left position when that is at least 2000 twips, otherwise 4050.
    const int width = own.x() >= 2000 ? own.x() : 4050;
    const QRect at = twipsGeometry(w);
    setTwipsGeometry(w, main.x(), main.y() + main.height(), width, at.height());
    showWindow(WindowId::TableBParticipation);
    // After the window took its size, so that its own resizing does not undo it.
    if (auto* grid = w->findChild<Grid*>(QStringLiteral("les_equipes"))) {
        grid->setGridWidth(4000);
        WidenToShowGrid(w, grid);   // and wider where the teams' texts need it
    }
}

QWidget* CreateDrawWindow()
{
    try {
        // Checked before building: with no competitions the record window opens and no draw window
        // is created.
        if (AllCompetitionNumbers().empty()) {
            showWindow(WindowId::CompetitionRecord);
            return nullptr;
        }
    } catch (const DbError& e) {
        ShowDatabaseError(e);   // not left to the guard: a factory answers nullptr, its callers go on
        return nullptr;
    }
    return new DrawWindow;
}
