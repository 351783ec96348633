#include "draws/participationwindow.h"
#include "core/windowids.h"
#include "core/competitionstate.h"
#include "core/resizeform.h"
#include "core/resultevents.h"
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

namespace {
const QColor kTakesPart(0, 255, 0);
const QColor kLeftOut(255, 0, 0);
// The colour column: the two blanks of its heading give a sliver that is hard to
// tell at a glance; a band as wide as two rows are high reads from the desk.
constexpr int kColourColumnTwips = 480;

// The list keeps its colour column in sight: going to a team (the arrow keys, a
// click on a long text) scrolls up and down only. The scroll bar still shows the
// end of a text longer than the grid.
class ParticipationGrid : public Grid {
public:
    using Grid::Grid;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override
    {
        const int across = horizontalScrollBar()->value();
        Grid::scrollTo(index, hint);
        horizontalScrollBar()->setValue(across);
    }
};
}

ParticipationWindow::ParticipationWindow() : WorkWindow(WindowId::TableBParticipation)
{
    setWindowTitle(QStringLiteral("Equipes inscrites au tableau B"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);

    les_equipes = new ParticipationGrid(this);
    les_equipes->setObjectName(QStringLiteral("les_equipes"));
    les_equipes->setFixedCols(0);
    les_equipes->setFixedRows(1);
    les_equipes->setFormatString(QStringLiteral("<  |<Equipes") + QString(106, ' '));
    les_equipes->setRows(1);
    les_equipes->setColWidth(0, kColourColumnTwips);
    setTwipsGeometry(les_equipes, 0, 120, 3735, 6015);
    connect(les_equipes, &Grid::cellClicked, this, [this](int row, int) { guard([this, row] { ToggleRow(row); }); });

    imprimer = new QPushButton(this);
    imprimer->setObjectName(QStringLiteral("imprimer"));
    imprimer->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    imprimer->setToolTip(QStringLiteral("Imprimer la sélection"));
    setTwipsGeometry(imprimer, 2880, 6060, 615, 495);
    connect(imprimer, &QPushButton::clicked, this, [this] { guard([this] { PrintParticipation(); }); });

    setTwipsGeometry(this, 0, 0, 4050, 6570);
    // A saved result can send a team to table B or take it back (a corrected
    // table-A result): the list reads again, whether the window is active or not.
    connect(&ResultEvents::instance(), &ResultEvents::resultSaved, this,
            [this] { guard([this] { FillTableBParticipation(); }); });
}

void ParticipationWindow::onActivated() { FillTableBParticipation(); }

void ParticipationWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}

void ParticipationWindow::FillTableBParticipation()
{
    std::vector<ParticipationLine> lines;
    try {
        lines = ListTableBParticipation(CompetitionState::instance().competition());
    } catch (const DbError& e) {
        ShowDatabaseError(e);
    }
    std::vector<QStringList> texts;
    std::vector<QVariant> data;
    texts.reserve(lines.size());
    data.reserve(lines.size());
    for (const ParticipationLine& l : lines) {
        texts.push_back({QString(), l.text});
        data.push_back(l.team);
    }
    les_equipes->setAllRows(texts, data);
    for (size_t i = 0; i < lines.size(); ++i)
        les_equipes->setCellBackColor(int(i) + 1, 0, lines[i].takesPart ? kTakesPart : kLeftOut);
    // The team column as wide as its longest text: the 106 blanks of its heading made
    // it wider than the grid, so that scrolling to a team's text (the arrow keys, the
    // scroll bar) pushed the colour column out of sight.
    les_equipes->setColumnWidth(1, les_equipes->columnTextWidth(1));
    WidenToShowGrid(this, les_equipes);
}

void ParticipationWindow::ToggleRow(int row)
{
    if (row < les_equipes->fixedRows() || row >= les_equipes->rows())
        return;
    const QVariant team = les_equipes->rowData(row);
    if (!team.isValid())
        return;
    les_equipes->setRow(row);
    SwitchStep step;
    try {
        step = ToggleTableBParticipation(CompetitionState::instance().competition(), team.toInt());
    } catch (const DbError& e) {
        ShowDatabaseError(e);
        return;
    }
    switch (step) {
    case SwitchStep::NowTakesPart:
        les_equipes->setCellBackColor(row, 0, kTakesPart);
        break;
    case SwitchStep::NowLeftOut:
        les_equipes->setCellBackColor(row, 0, kLeftOut);
        break;
    case SwitchStep::TableBDrawn:
        messageBox(SwitchRefusedText(), Buttons::Ok, Icon::Exclamation);
        break;
    case SwitchStep::NotConcerned:
        FillTableBParticipation();   // the list was out of date
        break;
    }
    les_equipes->setTextMatrix(row, 0, QString());
}

std::vector<ParticipationPrintLine> ParticipationWindow::PrintLines() const
{
    std::vector<ParticipationPrintLine> lines;
    for (int r = les_equipes->fixedRows(); r < les_equipes->rows(); ++r) {
        const QColor colour = les_equipes->cellBackColor(r, 0);
        ParticipationPrintLine line;
        line.state = colour == kTakesPart ? ParticipationPrintLine::State::TakesPart
                   : colour == kLeftOut   ? ParticipationPrintLine::State::LeftOut
                                          : ParticipationPrintLine::State::Neither;
        line.text = les_equipes->textMatrix(r, 1);
        lines.push_back(std::move(line));
    }
    return lines;
}

void ParticipationWindow::PrintParticipation()
{
    PrintTableBParticipation(PrintLines());
    if (les_equipes->rows() > les_equipes->fixedRows())
        les_equipes->setRow(les_equipes->rows() - 1);
}

QWidget* CreateParticipationWindow() { return new ParticipationWindow; }
