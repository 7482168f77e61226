#pragma once

#include "main/common/FormHelpers.h"

#include <QString>
#include <functional>
#include <memory>

class ChangeTracking;
class FormBase;
class FormControlsManager;
class KvError;
class QWidget;
class QXTextBox;
class TableRecord;

// What the natural-person and the legal-person forms do alike around a save: the
// differences handed in by the imported-clients grid, the refusals before validation,
// the decision on the checks' codes, the questions before an archive change and the
// statements after the save.
namespace ModuloSoggetti {

// What a client form hands the save that both forms share.
struct FormSoggetto
{
    QWidget *form = nullptr;
    FormBase *base = nullptr;
    TableRecord *record = nullptr;
    FormControlsManager *controls = nullptr;
    ChangeTracking *modifiche = nullptr;
    // Enabled again for the next client.
    QXTextBox *codiceFiscale = nullptr;
    // The rectification date is not before it.
    QXTextBox *dataIdentificazione = nullptr;
    std::function<int()> fnValidazioneDati;
    // The check for the same client already in the register (10 when it is), asked again
    // under the write lock: another workstation may have saved it since.
    std::function<int()> fnVerificaGiàPresente;
    // The columns without a control, set before anything is asked or written.
    std::function<void()> sbAssociazioneCampiSganciati;
    // For a client the archive holds: the change must reach the archive.
    std::function<bool()> verificaSeSalvare;
    // Inside both transactions after the row and the archive; may be empty.
    std::function<void()> sbAggiornaCollegati;
    std::function<void()> sbClearFields;
    // Records a failure under the form's name and the procedure's.
    std::function<void(const KvError &error, const QString &procedure)> report;
};

// The form's save: the two refusals, the validators, the checks, then the row (and the
// archive, after PIN and date asked before both transactions begin), the form emptied
// for a new client and, after modifying one, its state. True when the client was saved.
bool fnSalva(const FormSoggetto &form);

// The form was opened from the imported-clients grid (the parameter is there, with a
// dictionary or with nothing).
bool fnApertoDaOmnigest(const FormBase *base);
// The differences handed in; none when there are no parameters, no key or no dictionary.
std::shared_ptr<ModuloMain::Differences> differenze(const FormBase *base);
// False when the differences change the tax code of a client that the archive holds
// under its stored code (the key field idFiscale); then shows why.
bool fnCodiceFiscaleModificabile(const FormBase *base);
// Asks whether to recover a binned client; Yes sets its state 2 in the record.
bool fnRecuperaDalCestino(TableRecord &record);
// The checks' combined code decides: throws "already reported" on a blocking error,
// asks once about the warnings, throws "abandoned" when no check passed or the
// operator declined. The reporter is quiet and empty afterwards.
void fnDecidiControlli(int flags);
// The firm's PIN, then the rectification date not before the identification date (as
// shown); False when either was refused.
bool fnChiediRettifica(QWidget *owner, const QString &dataIdentificazione, QString &dataRettifica);
// A new client's own archive link: minus its id.
void fnSegnaNonConsolidato(qint64 idSoggetto);
// The state after a save: 2 or 4 (in the archive) when the link finds the data complete, else 3.
void sbAggiornaStatoOmnigest(int idSoggetto);
// The description of an identification kind of the archive; "" when there is none.
QString fnRestituisciAcquisiteDa(int idIdentificazione);

} // namespace ModuloSoggetti
