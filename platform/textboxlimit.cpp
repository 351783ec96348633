#include "platform/textboxlimit.h"
#include "platform/textclean.h"

#include <QLineEdit>
#include <QValidator>

namespace {
class WholeCharacterLimit : public QValidator {
public:
    WholeCharacterLimit(int units, QObject* parent) : QValidator(parent), units_(units) {}

    State validate(QString& input, int& pos) const override
    {
        const qsizetype excess = input.size() - units_;
        if (excess <= 0)
            return Acceptable;
        // The text just typed or pasted stands before the cursor: its end goes, as
        // much as needed, in whole characters.
        const qsizetype cursor = std::clamp<qsizetype>(pos, 0, input.size());
        const QString before = input.left(cursor);
        if (before.size() >= excess) {
            const QString kept = CutText(before, int(before.size() - excess));
            input = kept + input.mid(cursor);
            pos = int(kept.size());
        }
        if (input.size() > units_) {
            input = CutText(input, units_);
            pos = std::min(pos, int(input.size()));
        }
        return Acceptable;
    }

private:
    int units_;
};
} // namespace

void LimitTextBox(QLineEdit* box, int units)
{
    box->setMaxLength(32767);   // the box's own limit would cut inside a character
    box->setValidator(new WholeCharacterLimit(units, box));
}
