#pragma once
// A text box that holds at most a number of UTF-16 units, as a stored field does,
// and never half a character: what does not fit is cut at the end of what was
// typed or pasted, whole characters only (QLineEdit's own maxLength can keep half
// of a surrogate pair or a letter without its accents).
class QLineEdit;

void LimitTextBox(QLineEdit* box, int units);
