/*
 * Sizes line edits and combo boxes to a given number of characters in their own font.
 */
#include "contacts/widgets/FieldWidth.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// QLineEdit's own size hint leaves room for 17 times the width of 'x'.
constexpr int kHintCharacters = 17;

} // namespace

void showCharacters(QLineEdit* edit, int characters)
{
    // A null field or a count of zero or less is left untouched.
    if (!edit || characters <= 0)
        return;
    const QFontMetrics metrics = edit->fontMetrics();
    // What remains after the 17 'x' widths is the frame and margins, e.g. a hint of 150 with 'x' 7
    // wide gives 150 − 119 = 31.
    const int frame = edit->sizeHint().width() - metrics.horizontalAdvance(QLatin1Char('x')) * kHintCharacters;
    edit->setMinimumWidth(frame + metrics.averageCharWidth() * characters);
}

void showCharacters(QComboBox* combo, int characters)
{
    if (!combo || characters <= 0)
        return;
    combo->setMinimumContentsLength(characters);
    // The combo box sizes itself from the minimum contents length, with room for an icon.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}
