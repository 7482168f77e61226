#include "main/controls/TrackChanges.h"
#include "main/common/ChangeTracking.h"
#include "main/controls/QXTextBox.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"

#include <QAbstractButton>

namespace TrackChanges {

void box(QObject *form, ChangeTracking &changes, QXTextBox *box, std::function<void()> followUp, Failure failed)
{
    QObject::connect(box, &QXTextBox::GotFocus, form, [&changes, box] {
        ErrorReporter::instance().Clear();
        changes.sbMemorizzaValore(box->text());
    });
    QObject::connect(box, &QXTextBox::LostFocus, form, [&changes, box, followUp, failed] {
        try {
            ErrorReporter::instance().Clear();
            changes.sbVerificaModifica(box->text());
            if (followUp)
                followUp();
        } catch (const KvError &error) {
            failed(error, box->objectName() + QStringLiteral("_LostFocus"));
        }
    });
}

void checkBox(QObject *form, ChangeTracking &changes, QAbstractButton *box)
{
    const auto value = [box] { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    // A check box changes only by the operator's press, so press and click stand for entry and exit.
    QObject::connect(box, &QAbstractButton::pressed, form, [&changes, value] {
        ErrorReporter::instance().Clear();
        changes.sbMemorizzaValore(value());
    });
    QObject::connect(box, &QAbstractButton::clicked, form, [&changes, value] {
        ErrorReporter::instance().Clear();
        changes.sbVerificaModifica(value());
    });
}

} // namespace TrackChanges
