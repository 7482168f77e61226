#pragma once

#include <QString>
#include <functional>

class ChangeTracking;
class KvError;
class QAbstractButton;
class QObject;
class QXTextBox;

// Ties a data-entry form's controls to its change tracking: entering a box remembers its
// text, leaving it marks the form changed when the text differs and then runs the box's
// follow-up (proposals, look-ups); a check box's press and click stand for entry and exit.
// What a follow-up throws goes to the form's handler with the procedure's name.
namespace TrackChanges {

using Failure = std::function<void(const KvError &error, const QString &procedure)>;

void box(QObject *form, ChangeTracking &changes, QXTextBox *box, std::function<void()> followUp, Failure failed);
void checkBox(QObject *form, ChangeTracking &changes, QAbstractButton *box);

} // namespace TrackChanges
