/*
 * Asks for the PIN in a modal window, once for a known PIN and twice for a new one. Both functions
 * hand back the plain text and store nothing; an empty string stands for cancel, mismatch and
 * error alike, so a caller must test for it before using the result.
 */
#include "main/firm/PinRequest.h"
#include "main/firm/CodicePIN_f.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QLabel>
#include <memory>

namespace ModuloMain {

namespace {

// Turns a caught KvError into a collected failure entry, so that no KvError leaves the two
// functions below.
void report(const KvError &error, const QString &procedure)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".ModuloMain.") + procedure,
                                     ErrorEntry::Failure, true, 0);
}

} // namespace

QString fnRequestPIN(const QString &caption)
{
    try {
        auto dialog = std::make_unique<CodicePIN_f>();
        dialog->lbl_Firmatario->setText(caption);
        // Blocks until the operator closes the window; the dialog outlives the call, so its answer
        // can still be read on the next line.
        dialog->exec();
        return dialog->Confermato ? dialog->CodicePIN() : QString();
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnRequestPIN"));
        return QString();
    }
}

// Since annullato is never reset here, the caller must pass it in as false to learn anything from
// it.
QString RequestInsertPIN(bool nuovoCodice, bool &annullato)
{
    try {
        const QString primo =
            fnRequestPIN(nuovoCodice ? QStringLiteral("Inserimento Nuovo Codice") : QStringLiteral("Inserimento Codice"));
        if (primo.isEmpty()) {
            annullato = true;
            return QString();
        }
        const QString conferma = fnRequestPIN(QStringLiteral("Conferma Codice"));
        if (conferma.isEmpty()) {
            annullato = true;
            return QString();
        }
        // The comparison is exact: 1234 followed by 1243 ends here with a message and an empty
        // result, and annullato keeps its value, which tells a mismatch from a cancel.
        if (primo != conferma) {
            Interaction::instance().msgBox(QStringLiteral("I codici digitati non corrispondono. Ripetere l'operazione."),
                                           Interaction::Exclamation);
            return QString();
        }
        Interaction::instance().msgBox(QStringLiteral("Codice PIN assegnato correttamente"), Interaction::Information);
        return primo;
    } catch (const KvError &error) {
        report(error, QStringLiteral("RequestInsertPIN"));
        return QString();
    }
}

} // namespace ModuloMain
