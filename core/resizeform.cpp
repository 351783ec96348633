#include "core/resizeform.h"

#include "platform/grid.h"
#include "platform/twips.h"
#include "platform/windows.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <vector>

// Everything here works in the window's pixels; the twips of the windows'
// geometry are a fixed multiple of them.
namespace {

constexpr int kParkOffset = kParkOffsetTwips / kTwipsPerPixel;   // pixels
constexpr int kLeaveAloneTop = 30000 / kTwipsPerPixel;            // pixels

struct Geometry {
    QString Name;
    int Index = 0;
    QString FormName;
    int Top = 0, Left = 0, Height = 0, Width = 0;
    int ScaleHeight = 0, ScaleWidth = 0;
};

std::vector<Geometry> gFormGeom;
std::vector<Geometry> gCtlGeom;
bool gResizing = false;

QString formName(const QWidget* form)
{
    return form->objectName().isEmpty() ? QString::fromLatin1(form->metaObject()->className())
                                         : form->objectName();
}

bool isLine(const QWidget* w, Qt::Orientation* orientation = nullptr)
{
    const auto* f = qobject_cast<const QFrame*>(w);
    if (!f) return false;
    if (f->frameShape() == QFrame::HLine) { if (orientation) *orientation = Qt::Horizontal; return true; }
    if (f->frameShape() == QFrame::VLine) { if (orientation) *orientation = Qt::Vertical; return true; }
    return false;
}

// A plain container whose children are controls of the window too.
bool isContainer(const QWidget* w)
{
    if (isLine(w)) return false;
    const QMetaObject* m = w->metaObject();
    return m == &QWidget::staticMetaObject || m == &QFrame::staticMetaObject
        || m == &QGroupBox::staticMetaObject;
}

struct Control {
    QWidget* widget;
    QString name;
    int index;
};

void collectControls(QWidget* parent, std::vector<Control>& out)
{
    if (parent->layout()) return;   // a layout places them itself
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow()) continue;
        const int position = int(out.size());
        QString name = w->objectName();
        if (name.isEmpty()) name = QStringLiteral("#%1").arg(position);
        bool ok = false;
        int index = w->property("controlIndex").toInt(&ok);
        if (!ok) index = 0;
        out.push_back({w, name, index});
        if (isContainer(w)) collectControls(w, out);
    }
}

int findFormRecord(const QString& name)
{
    for (size_t i = 0; i < gFormGeom.size(); ++i)
        if (gFormGeom[i].Name == name) return int(i);
    return -1;
}

int findControlRecord(const Control& c, const QString& form)
{
    for (size_t i = 0; i < gCtlGeom.size(); ++i) {
        const Geometry& g = gCtlGeom[i];
        if (g.FormName == form && g.Name == c.name && g.Index == c.index) return int(i);
    }
    return -1;
}

// The control's geometry as recorded: top, left, height, width; for a line
// Y1, X1, Y2, X2.
void currentGeometry(const QWidget* w, int& top, int& left, int& height, int& width)
{
    const QRect r = w->geometry();
    Qt::Orientation o;
    if (isLine(w, &o)) {
        if (o == Qt::Horizontal) {
            left = r.x(); width = r.x() + r.width();
            top = height = r.y() + r.height() / 2;
        } else {
            top = r.y(); height = r.y() + r.height();
            left = width = r.x() + r.width() / 2;
        }
    } else {
        top = r.y(); left = r.x(); height = r.height(); width = r.width();
    }
}

// Records a control; wPct / hPct are the window's current percentages, so a
// control that appears after the window was recorded is stored unscaled.
void registerControl(const Control& c, const QString& form, int wPct, int hPct)
{
    Geometry g;
    g.Name = c.name;
    g.Index = c.index;
    g.FormName = form;
    currentGeometry(c.widget, g.Top, g.Left, g.Height, g.Width);
    g.Left = NormaliseLeft(g.Left);
    g.Width = isLine(c.widget) ? NormaliseLeft(g.Width) : g.Width;
    if (wPct != 100 && wPct > 0) { g.Left = g.Left * 100 / wPct; g.Width = g.Width * 100 / wPct; }
    if (hPct != 100 && hPct > 0) { g.Top = g.Top * 100 / hPct; g.Height = g.Height * 100 / hPct; }
    gCtlGeom.push_back(g);
}

int registerForm(QWidget* form)
{
    Geometry g;
    g.Name = formName(form);
    g.ScaleHeight = form->height();
    g.ScaleWidth = form->width();
    gFormGeom.push_back(g);
    std::vector<Control> controls;
    collectControls(form, controls);
    for (const Control& c : controls)
        if (findControlRecord(c, g.Name) < 0) registerControl(c, g.Name, 100, 100);
    return int(gFormGeom.size()) - 1;
}

int percent(int current, int recorded)
{
    if (recorded <= 0) return 100;
    return int((qint64(current) * 100) / recorded);
}

void resizeControl(const Control& c, const QString& form, int w, int h)
{
    int r = findControlRecord(c, form);
    if (r < 0) {
        registerControl(c, form, w, h);
        r = int(gCtlGeom.size()) - 1;
    }
    const Geometry& g = gCtlGeom[size_t(r)];
    QWidget* widget = c.widget;
    const QRect cur = widget->geometry();
    Qt::Orientation o;
    if (isLine(widget, &o)) {
        int x1 = w * g.Left / 100;
        int y1 = h * g.Top / 100;
        int x2 = w * g.Width / 100;
        int y2 = h * g.Height / 100;
        if (o == Qt::Horizontal) {
            if (cur.x() < 0) { x1 -= kParkOffset; x2 -= kParkOffset; }
            widget->setGeometry(x1, y1 - cur.height() / 2, qMax(0, x2 - x1), cur.height());
        } else {
            if (cur.x() < 0) x1 -= kParkOffset;
            widget->setGeometry(x1 - cur.width() / 2, y1, cur.width(), qMax(0, y2 - y1));
        }
        return;
    }
    int left = w * g.Left / 100;
    if (cur.x() < 0) left -= kParkOffset;
    const int top = h * g.Top / 100;
    const int width = w * g.Width / 100;
    int height = h * g.Height / 100;
    if (qobject_cast<QComboBox*>(widget)) height = cur.height();   // a combo box keeps its height
    widget->setGeometry(left, top, width, height);
}

} // namespace

int NormaliseLeft(int x)
{
    return x < 0 ? x + kParkOffset : x;
}

int WidthPercent(QWidget* form)
{
    int i = findFormRecord(formName(form));
    if (i < 0) i = registerForm(form);
    return percent(form->width(), gFormGeom[size_t(i)].ScaleWidth);
}

int HeightPercent(QWidget* form)
{
    int i = findFormRecord(formName(form));
    if (i < 0) i = registerForm(form);
    return percent(form->height(), gFormGeom[size_t(i)].ScaleHeight);
}

void ResetResizeRecords()
{
    gFormGeom.clear();
    gCtlGeom.clear();
}

void ResizeForm(QWidget* form)
{
    if (!form || gResizing) return;
    // A window with no inner size yet (minimised, not laid out) would record nonsense.
    if (form->width() <= 0 || form->height() <= 0) return;
    gResizing = true;
    // The top of the window itself, also when the form is its inner surface.
    const int top = form->window()->geometry().y();
    if (top < kLeaveAloneTop) {
        const QString name = formName(form);
        const int h = HeightPercent(form);
        const int w = WidthPercent(form);
        std::vector<Control> controls;
        collectControls(form, controls);
        for (const Control& c : controls) resizeControl(c, name, w, h);
    }
    gResizing = false;
}

void WidenToShowGrid(QWidget* form, Grid* grid)
{
    if (!form->isVisible())
        return;   // its first showing records the layout the resizes scale
    const int room = usableScreenWidth(form);
    for (int pass = 0; pass < 3; ++pass) {
        const int need = grid->widthShowingColumns();
        const int shown = grid->width();
        if (need <= shown || form->width() >= room || shown <= 0)
            return;
        // The grid keeps its share of the window's width (rounded down to whole
        // percent): ask a little more than the share would give.
        const int wanted = form->width() + (need - shown) * form->width() / shown + form->width() / 100 + 1;
        form->resize(std::min(wanted, room), form->height());
        if (grid->width() == shown)
            return;
    }
}
