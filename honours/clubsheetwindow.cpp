#include "honours/clubsheetwindow.h"
#include "core/codes.h"
#include "core/windowids.h"

#include "core/messages.h"
#include "core/resizeform.h"
#include "platform/twips.h"

#include <QShortcut>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {
const QString kMixedClub = QString::fromUtf8("*Panachée");
constexpr int kDesignWidth = 5820;   // twips
constexpr int kDesignHeight = 3015;

// The options' places in twips: the two teams on the left, their clubs on the right.
struct Place {
    int left, top, width, height;
};
constexpr Place kOptionPlaces[4] = {{240, 1200, 2800, 255}, {240, 1800, 2800, 255}, {3360, 1200, 2200, 255},
                                    {3360, 1800, 2200, 375}};

// An option answers a click anywhere on its place, not only on its caption: widened
// for the longest caption, a short one leaves most of the place blank.
class OptionButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// The designation as the chooser shows it: without its leading blanks, one blank after.
QString optionCaption(const QString& designation)
{
    QString text = designation;
    while (text.startsWith(QLatin1Char(' ')))
        text.remove(0, 1);
    return text + QLatin1Char(' ');
}
}

ClubSheetWindow::ClubSheetWindow() : WorkWindow(WindowId::SheetChooser)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));
    // Escape closes the chooser, wherever the focus stands in it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    on(escape, &QShortcut::activated, [this] { close(); });

    titre_ = new QLabel(this);
    titre_->setTextFormat(Qt::PlainText);   // places and names typed by the operator are never markup
    titre_->setObjectName(QStringLiteral("titre"));
    titre_->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("MS Sans Serif"));
    titleFont.setPointSizeF(9.75);
    titleFont.setBold(true);
    titre_->setFont(titleFont);
    setTwipsGeometry(titre_, 360, 120, 5055, 375);

    label1_ = new QLabel(QStringLiteral("Equipe"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    setTwipsGeometry(label1_, 240, 720, 2805, 255);
    label2_ = new QLabel(QString::fromUtf8("Société"), this);
    label2_->setObjectName(QStringLiteral("Label2"));
    setTwipsGeometry(label2_, 3240, 720, 2205, 255);

    for (int i = 0; i < 4; ++i) {
        const Place& place = kOptionPlaces[i];
        options_[i] = new OptionButton(this);
        options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        setTwipsGeometry(options_[i], place.left, place.top, place.width, place.height);
        options_[i]->setEnabled(false);   // until the honours window fills the chooser
    }

    tableau_ = new QLineEdit(this);
    tableau_->setObjectName(QStringLiteral("tableau"));
    setTwipsGeometry(tableau_, 3240, 2520, 1095, 285);
    tableau_->hide();

    imprimer_ = new QPushButton(this);
    imprimer_->setObjectName(QStringLiteral("imprimer"));
    setTwipsGeometry(imprimer_, 4680, 2400, 975, 495);
    const QIcon printIcon = QIcon::fromTheme(QStringLiteral("document-print"));
    if (printIcon.isNull())
        imprimer_->setText(QStringLiteral("Imprimer"));
    else
        imprimer_->setIcon(printIcon);
    on(imprimer_, &QPushButton::clicked, [this] { print(); });

    translate();
    // The design places are recorded now, so that a widening for long captions
    // (fill) moves and scales the controls from them.
    ResizeForm(this);
}

void ClubSheetWindow::translate()
{
    setWindowTitle(msg(35));
    label1_->setText(msg(36));
    label2_->setText(msg(18));
    imprimer_->setToolTip(msg(37));
}

void ClubSheetWindow::fill(int competition, Table table, const HonoursSide& first, const HonoursSide& second,
                           const CompetitionPrintHeader& header, HonoursRowsSource rows)
{
    competition_ = competition;
    table_ = table;
    sides_[0] = first;
    sides_[1] = second;
    header_ = header;
    rows_ = std::move(rows);
    options_[0]->setText(optionCaption(first.designation));
    options_[1]->setText(optionCaption(second.designation));
    options_[2]->setText(first.club);
    options_[3]->setText(second.club);
    options_[0]->setEnabled(first.team > 0);
    options_[1]->setEnabled(second.team > 0);
    // A mixed-club team has no club of its own to print.
    options_[2]->setEnabled(first.team > 0 && !first.club.isEmpty() && first.club != kMixedClub);
    options_[3]->setEnabled(second.team > 0 && !second.club.isEmpty() && second.club != kMixedClub);
    tableau_->setText(QString::number(TableCode(table)));
    titre_->setText((table == Table::A ? msg(15) : msg(16)).toUpper());
    fitCaptions();
}

// A long designation or club (30 characters) is wider than its option's design
// width: the window widens, its controls following it in proportion, until every
// caption shows whole.
void ClubSheetWindow::fitCaptions()
{
    int percent = 100;
    for (int i = 0; i < 4; ++i) {
        const int design = twipsToPixels(kOptionPlaces[i].width);
        percent = std::max(percent, (100 * options_[i]->sizeHint().width() + design - 1) / design);
    }
    const int needed = (twipsToPixels(kDesignWidth) * percent + 99) / 100;
    if (needed > width())
        resize(needed, height());
}

bool ClubSheetWindow::chosenSubject(SheetSubject* subject) const
{
    for (int i = 0; i < 4; ++i) {
        if (!options_[i]->isChecked() || !options_[i]->isEnabled())
            continue;
        SheetSubject s;
        s.club = i >= 2;
        s.team = sides_[i % 2].team;
        s.clubName = sides_[i % 2].club;
        *subject = s;
        return true;
    }
    return false;
}

void ClubSheetWindow::print()
{
    SheetSubject subject;
    if (!table_ || !chosenSubject(&subject))
        return;
    const Table table = *table_;
    // The lines of the window that shows this competition; otherwise the list is read
    // again, names shown, as the honours window shows it when it opens.
    std::vector<HonoursRow> fresh;
    const std::vector<HonoursRow>* rows = rows_ ? rows_(competition_, table) : nullptr;
    if (!rows) {
        fresh = FillHonoursRows(competition_, table, true);
        rows = &fresh;
    }
    PrintTeamOrClubSheet(competition_, table, subject, *rows, header_);
}

void ClubSheetWindow::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    ResizeForm(this);
}

void TranslateClubResults()
{
    if (auto* w = qobject_cast<ClubSheetWindow*>(findWindow(WindowId::SheetChooser)))
        w->translate();
}

QWidget* CreateClubSheetWindow()
{
    return new ClubSheetWindow();
}
