#include "main/archive/ModificaEliminaRegarchGrid_F.h"
#include "archive_engine/Regarch.h"
#include "main/controls/QXTextBox.h"
#include "main/controls/Richiesta_F.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DataFields.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"

#include <QLabel>

namespace {

// The engine's call failed or was abandoned: its reasons are in the error list.
void esito(const _RegarchManager_C &engine)
{
    if (engine.lastCallFailed())
        throw KvError(ErrorNumbers::AlreadyReported, QString());
}

} // namespace

ModificaEliminaRegarchGrid_F::ModificaEliminaRegarchGrid_F(QWidget *parent) : GrigliaRegarch_F(parent)
{
    setObjectName(QStringLiteral("ModificaEliminaRegarchGrid_F"));
    LblHeaders->setText(QStringLiteral("Modifica/Elimina registrazione"));
}

void ModificaEliminaRegarchGrid_F::modifica()
{
    const qint32 id = idCorrente();
    IGridClass *gridClass = m_base->gridClass();
    gridClass->parametersClass()->item(QStringLiteral("IDPrestazioneRegarch")).setValue(id);
    // The engine's errors of this call only.
    ErrorReporter::instance().Clear();
    auto engine = Regarch::createManager();
    const int copia = engine->RecuperaPrestazione(id);
    esito(*engine);
    if (copia == 0)
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La registrazione non è stata recuperata dall'archivio."));
    gridClass->fieldsClass()->item(QStringLiteral("IDPrestazione")).setValue(copia);
    Navigator::current()->RunDataEntryForm(1, gridClass);
}

void ModificaEliminaRegarchGrid_F::BtnElimina_Click()
{
    esegui(QStringLiteral("BtnElimina_Click"), [this] {
        const qint32 id = idCorrente();
        const QString numero = valore(QStringLiteral("Numero"), rigaCorrente()).toString().trimmed();
        ErrorReporter &errors = ErrorReporter::instance();
        errors.Clear();
        if (!Utility::VerificaPIN()) {
            // A PIN that cannot be verified is told; a cancelled box ends quietly.
            if (errors.errorCount() > 0)
                throw KvError(ErrorNumbers::AlreadyReported, QString());
            return;
        }
        Richiesta_F dialog(this);
        dialog.setScopo(Richiesta_F::Scopo::Eliminazione);
        dialog.exec();
        const QString data = dialog.Data_T->text();
        if (data.trimmed().isEmpty())
            return;
        errors.Clear();
        auto engine = Regarch::createManager();
        engine->EliminaPrestazione(id, CommonApplication::instance().utility().DateToStorage(data));
        // A failed cancellation leaves the row listed, as a declined question does.
        esito(*engine);
        m_base->Refresh();
        Navigator::current()->showStatus(QStringLiteral("Registrazione %1 annullata.").arg(numero));
    });
}
