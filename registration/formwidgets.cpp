/*
 * Creates the captions of the registration windows as plain-text labels placed in twips, in one of
 * two looks chosen by normalFont.
 */
#include "registration/formwidgets.h"
#include "platform/twips.h"

#include <QLabel>

QLabel* MakeFormLabel(QWidget* parent, const QString& name, const QString& text, int left, int top, int width,
                      int height, bool normalFont)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);   // places and names typed by the operator are never markup
    label->setObjectName(name);
    setTwipsGeometry(label, left, top, width, height);
    QPalette p = label->palette();
    if (normalFont) {
        p.setColor(QPalette::WindowText, QColor(255, 255, 225));
    } else {
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(8.25);
        f.setBold(true);
        label->setFont(f);
        // The bold caption takes the palette's highlighted-text colour for its text.
        p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
    }
    label->setPalette(p);
    return label;
}
