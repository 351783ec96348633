#include "draws/participationwindow.h"
#include "core/windowids.h"
#include "core/competitionstate.h"
#include "core/resizeform.h"
#include "core/changeevents.h"
#include "core/state.h"
#include "draws/participation.h"
#include "draws/participationprint.h"
#include "platform/database.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/twips.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <utility>

namespace {
const QColor kTakesPart(0, 255, 0);
const QColor kLeftOut(255, 0, 0);
// The colour column: the two blanks of its heading give a sliver that is hard to
// tell at a glance; a band as wide as two rows are high reads from the desk.
constexpr int kColourColumnTwips = 480;

// The list keeps its colour column in sight: going to a team (the arrow keys, a
// click on a long text) scrolls up and down only. The scroll bar still shows the
// end of a text longer than the grid.
//
// It also knows whether the lines it holds have been painted: a press is taken on
// the lines the operator saw, never on lines put in while the press waited to be
// handled (the list read again as the press brings its window to the front).
class ParticipationGrid : public Grid {
public:
    using Grid::Grid;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        const int across = horizontalScrollBar()->value();
        Grid::scrollTo(index, hint);
        horizontalScrollBar()->setValue(across);
    }
    void linesReplaced() { unseen_ = true; }
    bool linesSeen() const { return !unseen_; }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        Grid::paintEvent(e);
        unseen_ = false;
    }

private:
    bool unseen_ = false;
};
}

ParticipationWindow::ParticipationWindow() : WorkWindow(WindowId::TableBParticipation)
{
    setWindowTitle(QStringLiteral("Equipes inscrites au tableau B"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    lesEquipes_ = new ParticipationGrid(this);
    lesEquipes_->setObjectName(QStringLiteral("les_equipes"));
    lesEquipes_->setFixedCols(0);
    lesEquipes_->setFixedRows(1);
    lesEquipes_->setFormatString(QStringLiteral("<  |<Equipes") + QString(106, ' '));
    lesEquipes_->setRows(1);
    lesEquipes_->setColWidth(0, kColourColumnTwips);
    setTwipsGeometry(lesEquipes_, 0, 120, 3735, 6015);
    // A click switches the team whose line was under the pointer at the press, and
    // nothing when other lines were shown before the button came up.
    on(lesEquipes_, &Grid::mousePressed, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int row, int) {
        press_.reset();
        if (button == Qt::LeftButton)
            notePress(row);
    });
    on(lesEquipes_, &Grid::cellDoubleClicked, [this](int row, int) { notePress(row); });   // its second press
    on(lesEquipes_, &Grid::cellClicked, [this](int row, int) { releaseClick(row); });

    imprimer_ = new QPushButton(this);
    imprimer_->setObjectName(QStringLiteral("imprimer"));
    imprimer_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    imprimer_->setToolTip(QStringLiteral("Imprimer la sélection"));
    setTwipsGeometry(imprimer_, 2880, 6060, 615, 495);
    on(imprimer_, &QPushButton::clicked, [this] { PrintParticipation(); });

    setTwipsGeometry(this, 0, 0, 4050, 6570);
    // The list shows the current competition, whether the window is active or not:
    // it reads again when another competition becomes current (chosen in any
    // window), and at each write of its competition that changes a team's
    // participation: a saved result can send a team to table B or take it back (a
    // corrected table-A result), a team saved or deleted enters or leaves the list,
    // a switch changes a team's colour.
    on(&CompetitionState::instance(), &CompetitionState::competitionChanged, [this] { FillTableBParticipation(); });
    on(&ChangeEvents::instance(), &ChangeEvents::committed, [this](const Changes& changes) {
        using Kind = Change::Kind;
        const int shown = shown_;
        const bool teams = std::any_of(changes.begin(), changes.end(), [shown](const Change& c) {
            return c.competition == shown
                && (c.kind == Kind::Result || c.kind == Kind::LateEntry || c.kind == Kind::TeamSaved
                    || c.kind == Kind::TeamDeleted || c.kind == Kind::TableBSwitch);
        });
        if (teams)
            FillTableBParticipation();
    });
}

void ParticipationWindow::onActivated() { FillTableBParticipation(); }

void ParticipationWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}

void ParticipationWindow::FillTableBParticipation()
{
    const int competition = CompetitionState::instance().competition();
    std::vector<ParticipationLine> lines;
    try {
        lines = ListTableBParticipation(competition);
    } catch (const DbError& e) {
        ShowDatabaseError(e);   // not left to the guard: the list is emptied, not left as it was
    }
    // The same lines of the same competition stay as they are, with the line pressed,
    // the selection and the scroll position.
    if (competition == shown_ && lines == lines_)
        return;
    shown_ = competition;
    lines_ = lines;
    ++fills_;
    static_cast<ParticipationGrid*>(lesEquipes_)->linesReplaced();
    std::vector<QStringList> texts;
    std::vector<QVariant> data;
    texts.reserve(lines.size());
    data.reserve(lines.size());
    for (const ParticipationLine& l : lines) {
        texts.push_back({QString(), l.text});
        data.push_back(l.team);
    }
    lesEquipes_->setAllRows(texts, data);
    for (size_t i = 0; i < lines.size(); ++i)
        lesEquipes_->setCellBackColor(int(i) + 1, 0, lines[i].takesPart ? kTakesPart : kLeftOut);
    // The team column as wide as its longest text: the 106 blanks of its heading made
    // it wider than the grid, so that scrolling to a team's text (the arrow keys, the
    // scroll bar) pushed the colour column out of sight.
    lesEquipes_->setColumnWidth(1, lesEquipes_->columnTextWidth(1));
    WidenToShowGrid(this, lesEquipes_);
}

void ParticipationWindow::notePress(int row)
{
    const int line = row - lesEquipes_->fixedRows();
    if (line < 0 || line >= int(lines_.size()) || !static_cast<ParticipationGrid*>(lesEquipes_)->linesSeen())
        return;
    press_ = Press{row, fills_};
}

void ParticipationWindow::releaseClick(int row)
{
    const std::optional<Press> press = std::exchange(press_, std::nullopt);
    if (!press || press->row != row || press->fill != fills_)
        return;   // the header, or the lines were read again since the press
    ToggleRow(row);
}

void ParticipationWindow::ToggleRow(int row)
{
    const int line = row - lesEquipes_->fixedRows();
    if (line < 0 || line >= int(lines_.size()))
        return;
    // The team and the competition of the line as shown, never read back from its text.
    const int team = lines_[size_t(line)].team;
    lesEquipes_->setRow(row);
    const SwitchStep step = ToggleTableBParticipation(shown_, team);
    // The switch's announcement has read the list again already; the line keeps
    // its new colour whether or not it came that way.
    auto colour = [&](bool takesPart) {
        if (size_t(line) >= lines_.size() || lines_[size_t(line)].team != team)
            return;
        lines_[size_t(line)].takesPart = takesPart;
        lesEquipes_->setCellBackColor(row, 0, takesPart ? kTakesPart : kLeftOut);
    };
    switch (step) {
    case SwitchStep::NowTakesPart:
        colour(true);
        break;
    case SwitchStep::NowLeftOut:
        colour(false);
        break;
    case SwitchStep::TableBDrawn:
        messageBox(SwitchRefusedText(), Buttons::Ok, Icon::Exclamation);
        break;
    case SwitchStep::NotConcerned:
        FillTableBParticipation();   // the list was out of date
        break;
    }
    lesEquipes_->setTextMatrix(row, 0, QString());
}

std::vector<ParticipationPrintLine> ParticipationWindow::PrintLines() const
{
    std::vector<ParticipationPrintLine> lines;
    for (int r = lesEquipes_->fixedRows(); r < lesEquipes_->rows(); ++r) {
        const QColor colour = lesEquipes_->cellBackColor(r, 0);
        ParticipationPrintLine line;
        line.state = colour == kTakesPart ? ParticipationPrintLine::State::TakesPart
                   : colour == kLeftOut   ? ParticipationPrintLine::State::LeftOut
                                          : ParticipationPrintLine::State::Neither;
        line.text = lesEquipes_->textMatrix(r, 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

void ParticipationWindow::PrintParticipation()
{
    PrintTableBParticipation(CompetitionState::instance(), PrintLines());
    if (lesEquipes_->rows() > lesEquipes_->fixedRows())
        lesEquipes_->setRow(lesEquipes_->rows() - 1);
}

QWidget* CreateParticipationWindow() { return new ParticipationWindow; }
