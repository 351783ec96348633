// The grid's cells as the windows address them: texts, the values kept beside the rows,
// the format string, colours and bold, and the sizes that follow the texts. The view's
// layout, cursor, mouse and keys are in grid.cpp.
#include "platform/grid.h"

#include "platform/gridinternal.h"
#include "platform/gridmodel.h"
#include "platform/twips.h"

#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

QString Grid::textMatrix(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return {};
    return model_->rows_[size_t(r)].texts.at(c);
}

void Grid::setTextMatrix(int r, int c, const QString& text)
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols()) {
        qWarning("Grid::setTextMatrix: cell %d,%d outside a %dx%d grid", r, c, rows(), cols());
        return;
    }
    QString& cell = model_->rows_[size_t(r)].texts[c];
    if (cell == text)
        return;
    cell = text;
    model_->cellChanged(r, c);
}

QString Grid::textArray(int index) const
{
    if (cols() == 0 || index < 0)
        return {};
    return textMatrix(index / cols(), index % cols());
}

void Grid::setTextArray(int index, const QString& text)
{
    if (cols() == 0 || index < 0)
        return;
    setTextMatrix(index / cols(), index % cols(), text);
}

QString Grid::text() const { return textMatrix(row_, col_); }

void Grid::setText(const QString& text) { setTextMatrix(row_, col_, text); }

QVariant Grid::rowData(int r) const
{
    if (r < 0 || r >= rows())
        return {};
    return model_->rows_[size_t(r)].data;
}

const QVariant& Grid::rowValue(int r) const
{
    static const QVariant none;
    if (r < 0 || r >= rows())
        return none;
    return model_->rows_[size_t(r)].data;
}

int Grid::findRow(const std::function<bool(const QVariant& value)>& matches) const
{
    for (int r = fixedRows(); r < rows(); ++r)
        if (matches(model_->rows_[size_t(r)].data))
            return r;
    return -1;
}

void Grid::setRowData(int r, const QVariant& v)
{
    if (r < 0 || r >= rows())
        return;
    model_->rows_[size_t(r)].data = v;
}

void Grid::setFormatString(const QString& format)
{
    const int semi = format.indexOf(QLatin1Char(';'));
    const QString colPart = semi < 0 ? format : format.left(semi);
    const QString rowPart = semi < 0 ? QString() : format.mid(semi + 1);

    std::vector<GridAlign> aligns;
    QStringList heads;
    if (!colPart.isEmpty() || semi < 0) {
        for (QString h : colPart.split(QLatin1Char('|'))) {
            GridAlign a = GridAlign::General;
            if (h.startsWith(QLatin1Char('<'))) a = GridAlign::Left;
            else if (h.startsWith(QLatin1Char('^'))) a = GridAlign::Centre;
            else if (h.startsWith(QLatin1Char('>'))) a = GridAlign::Right;
            if (a != GridAlign::General)
                h.remove(0, 1);
            aligns.push_back(a);
            heads << h;
        }
    }
    QStringList rowHeads;
    if (!rowPart.isEmpty()) {
        for (QString h : rowPart.split(QLatin1Char('|'))) {
            if (h.startsWith(QLatin1Char('<')) || h.startsWith(QLatin1Char('^')) || h.startsWith(QLatin1Char('>')))
                h.remove(0, 1);
            rowHeads << h;
        }
    }

    if (!heads.isEmpty())
        setCols(int(heads.size()));
    if (rowHeads.size() > rows())
        setRows(int(rowHeads.size()));
    if (rows() == 0 && !heads.isEmpty())
        setRows(1);

    const QFontMetrics fm(font());
    const int pad = 8;
    for (int c = 0; c < int(heads.size()); ++c) {
        model_->align_[size_t(c)] = aligns[size_t(c)];
        if (rows() > 0)
            model_->rows_[0].texts[c] = heads[c];
        setColumnWidth(c, fm.horizontalAdvance(heads[c]) + pad);
    }
    if (!rowHeads.isEmpty() && cols() > 0) {
        int widest = 0;
        for (int r = 0; r < int(rowHeads.size()); ++r) {
            if (r == 0 && !heads.isEmpty())
                continue;   // the corner keeps the first column's header
            model_->rows_[size_t(r)].texts[0] = rowHeads[r];
            widest = std::max(widest, fm.horizontalAdvance(rowHeads[r]));
        }
        setColumnWidth(0, std::max(columnWidth(0), widest + pad));
    }
    format_ = format;
    emit model_->dataChanged(model_->index(0, 0), model_->index(std::max(0, rows() - 1), std::max(0, cols() - 1)));
}

QString Grid::formatString() const { return format_; }

int Grid::colWidth(int c) const
{
    return c >= 0 && c < cols() ? pixelsToTwips(columnWidth(c)) : 0;
}

void Grid::setColWidth(int c, int twips)
{
    if (c < 0 || c >= cols())
        return;
    setColumnWidth(c, twips < 0 ? twipsToPixels(GridInternal::kDefaultColWidthTwips) : twipsToPixels(twips));
}

int Grid::rowHeight(int r) const
{
    return r >= 0 && r < rows() ? pixelsToTwips(QTableView::rowHeight(r)) : 0;
}

QColor Grid::cellBackColor(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return {};
    return model_->backColor(r, c);
}

void Grid::setCellBackColor(int r, int c, const QColor& color)
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return;
    model_->styleFor(r, c).back = color;
    model_->cellChanged(r, c);
}

void Grid::setColumnBackColors(int c, const std::vector<QColor>& colors)
{
    const int first = fixedRows();
    const int last = std::min(rows(), first + int(colors.size())) - 1;
    if (c < 0 || c >= cols() || last < first)
        return;
    for (int r = first; r <= last; ++r)
        if (colors[size_t(r - first)].isValid())
            model_->styleFor(r, c).back = colors[size_t(r - first)];
    emit model_->dataChanged(model_->index(first, c), model_->index(last, c));
}

QColor Grid::cellForeColor(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return {};
    return model_->foreColor(r, c);
}

void Grid::setCellForeColor(int r, int c, const QColor& color)
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return;
    model_->styleFor(r, c).fore = color;
    model_->cellChanged(r, c);
}

void Grid::setCellBold(int r, int c, bool bold)
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return;
    model_->styleFor(r, c).bold = bold;
    model_->cellChanged(r, c);
}

bool Grid::cellBold(int r, int c) const
{
    if (r < 0 || r >= rows() || c < 0 || c >= cols())
        return false;
    const GridCellStyle* s = model_->style(r, c);
    return s && s->bold;
}

int Grid::cellTextWidth(const QString& text, bool bold) const
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return 0;
    QFont f = font();
    if (bold)
        f.setBold(true);
    // The delegate's margin on both sides, and the grid line at the cell's right.
    const int margin = GridInternal::cellTextMargin(style(), this);
    return QFontMetrics(f).horizontalAdvance(text.left(end)) + 2 * margin + (showGrid() ? 1 : 0);
}

namespace {

// A text's width from the advances of its characters, each measured once: shaping
// (kerning, ligatures) moves a string's real width a little away from it, so it only
// tells which texts are worth measuring whole.
class AdvanceEstimate {
public:
    explicit AdvanceEstimate(const QFont& font) : metrics_(font) { std::fill(std::begin(direct_), std::end(direct_), -1); }
    AdvanceEstimate(const AdvanceEstimate&) = delete;
    AdvanceEstimate& operator=(const AdvanceEstimate&) = delete;

    qreal of(QStringView text)
    {
        qreal sum = 0;
        for (QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u < kDirect) {
                if (direct_[u] < 0)
                    direct_[u] = metrics_.horizontalAdvance(ch);
                sum += direct_[u];
            } else {
                auto at = others_.find(u);
                if (at == others_.end())
                    at = others_.insert(u, metrics_.horizontalAdvance(ch));
                sum += *at;
            }
        }
        return sum;
    }
    qreal widestCharacter() const
    {
        qreal w = 0;
        for (qreal a : direct_)
            w = std::max(w, a);
        for (qreal a : others_)
            w = std::max(w, a);
        return w;
    }
private:
    static constexpr char16_t kDirect = 0x250;   // Latin letters and their accents
    QFontMetricsF metrics_;
    qreal direct_[kDirect];
    QHash<char16_t, qreal> others_;
};

} // namespace

int Grid::columnTextWidth(int c) const
{
    if (c < 0 || c >= cols())
        return 0;
    const int margin = GridInternal::cellTextMargin(style(), this);
    const int extra = 2 * margin + (showGrid() ? 1 : 0);
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics plain(font()), bold(boldFont);
    AdvanceEstimate plainEstimate(font()), boldEstimate(boldFont);

    // Measuring every text whole costs a shaping pass each (some 6 µs): the honours
    // list's thousands of lines took a tenth of a second. Each text is estimated from
    // its characters' advances, then measured whole from the widest estimate down, until
    // no text left can be wider than the widest measured. Shaping narrows a text
    // (kerning, ligatures) far more often than it widens it, and by less than a pixel
    // (half a pixel of rounding at most was seen, over every line of a 4,096-team
    // honours list): a quarter of the widest character is the margin kept. Lines of one
    // pattern (the honours lines, the lists of numbers) have estimates that all fall
    // within that margin: after kMostMeasured of them, the column takes the widest
    // estimate left with its margin, so it is never narrower than a text, and at most
    // the margin wider.
    constexpr size_t kMostMeasured = 64;
    struct Candidate {
        qreal estimate;
        int row;
        qsizetype length;
        bool bold;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(size_t(rows()));
    for (int r = 0; r < rows(); ++r) {
        const QString& text = model_->rows_[size_t(r)].texts.at(c);
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1).isSpace())
            --end;
        if (end == 0)
            continue;
        const GridCellStyle* st = model_->style(r, c);
        const bool isBold = st && st->bold;
        AdvanceEstimate& e = isBold ? boldEstimate : plainEstimate;
        candidates.push_back({e.of(QStringView(text).left(end)), r, end, isBold});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.estimate > b.estimate; });
    const qreal slack = std::max(plainEstimate.widestCharacter(), boldEstimate.widestCharacter()) / 4;
    int widest = -1;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& k = candidates[i];
        if (k.estimate + slack < widest)
            break;
        if (i == kMostMeasured) {
            widest = std::max(widest, int(std::ceil(k.estimate + slack)));
            break;
        }
        const QString& text = model_->rows_[size_t(k.row)].texts.at(c);
        const QFontMetrics& fm = k.bold ? bold : plain;
        widest = std::max(widest, fm.horizontalAdvance(k.length == text.size() ? text : text.left(k.length)));
    }
    return widest < 0 ? 0 : widest + extra;
}

void Grid::fitColumnsToTexts()
{
    for (int c = 0; c < cols(); ++c) {
        const int need = columnTextWidth(c);
        if (need > columnWidth(c))
            setColumnWidth(c, need);
    }
}

bool Grid::rowsOverflow(int height) const
{
    const int h = (height < 0 ? this->height() : height) - 2 * frameWidth();
    return verticalHeader()->length() > h;
}

int Grid::widthShowingColumns(int height) const
{
    return horizontalHeader()->length() + 2 * frameWidth()
         + (rowsOverflow(height) ? verticalScrollBar()->sizeHint().width() : 0);
}

int Grid::gridLeft() const { return pixelsToTwips(x()); }

void Grid::setGridLeft(int twips) { move(twipsToPixels(twips), y()); }

int Grid::gridWidth() const { return pixelsToTwips(width()); }

void Grid::setGridWidth(int twips) { resize(twipsToPixels(twips), height()); }
