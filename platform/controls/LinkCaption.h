#pragma once

class QLabel;

// A caption that opens a list or a form when clicked is drawn as the desktop draws links
// (its link colour, underlined, a pointing hand), so that it does not pass for a disabled
// label; Enter or Space on it acts as a click. A tab stop unless the form's tab order is
// designed without it (the box beside it opening the same list by F3 or F4).
namespace LinkCaption {

void apply(QLabel *label, bool tabStop = true);

}
