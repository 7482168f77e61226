/*
 * Writes registration rows to the archive and changes the state of those already there, through
 * SQL templates whose placeholders Common fills. An insert takes number, year and fraction from
 * the object's members, which carry over from one call to the next, and the service's own data
 * from Common's working set. Marking needs no member: from one row's id it looks up number and
 * year, then updates the rows in force that share them. Failures in both paths go to the error
 * list instead of reaching the caller as exceptions, so a caller learns of them from that list or
 * from an id of 0.
 */
#include "archive_engine/Prestazioni_C.h"
#include "archive_engine/Common.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"

#include <limits>

namespace {

// Names that inserisci does not list, such as :Descrizione or :ImportoEuro, are left for Common to
// resolve. Multipla receives :idPrestazione, the id of the service being registered, so the rows
// written for the different persons of one service share it.
const QString kInsert = QStringLiteral(
    "INSERT INTO :otpregarchPrestazioni (Data, DataFinePrestazione, DataRettifica, Descrizione, Divisa, idCliente, "
    "idFrazione, idProgressivo, idProfessionista, idRettificato, idSoggetto, idStato, idStudio, Importo, "
    "TipoRegistrazione, CodiceLegame, Multipla, AnnoProgressivo) VALUES (@:DataRegistrazione@, @:DataFinePrestazione@, :DataRettifica, "
    "@:Descrizione@, @:idValute@, @:idCliente@, :idFrazione, @:pro@, :spc4, :idRettificato, @:idRappresentato@, "
    "@:idStato@, :spc11, :ImportoEuro, @:TipoRegistrazione@, @:Codice@, :idPrestazione, :AnnoProgressivo)");

// A person's id as the archive writes it: one blank for none.
QString personCode(const QString &token)
{
    // The test is on the numeric value, so a code of "0" is stored as a blank, while "17" is
    // stored as it stands.
    const QString code = Common::value(token);
    return Common::Val(code) == 0 ? QStringLiteral(" ") : code;
}

} // namespace

int Prestazioni_C::inserisci(int idRettificato, const QString &dataRettifica)
{
    try {
        if (m_frazionata) {
            // Checked before the increment, because a qint16 ends at 32767 and has no room for one
            // more. With the flag on the counter grows by one per row, the persons of one service
            // included; a call with the flag off puts it back to 0.
            if (m_frazione == std::numeric_limits<qint16>::max())
                throw KvError(6, QStringLiteral("Overflow"));
            ++m_frazione;
        } else {
            m_frazione = 0;
        }
        int tipo = 0;
        // The later test wins: three persons on an unsplit service give 2, but the same three
        // inside a split group give 1, because their fraction is above 0.
        if (Common::workingSet && Common::workingSet->recordCount() > 1)
            tipo = 2;
        if (m_frazione > 0)
            tipo = 1;

        // Only the engine's own sentinel of a never-rectified row is template text; a date from a caller stays a value.
        const bool nuova = dataRettifica == QLatin1String(":spc8");
        // State 0 goes with a new registration and 1 with a row that replaces idRettificato.
        // Divisa stores the currency's Sigla found through its id, and RecuperaPrestazione joins
        // on that Sigla to get the id back.
        Common::Placeholders placeholders{
            {QStringLiteral(":DataRettifica"), dataRettifica, nuova ? Common::Placeholder::Token : Common::Placeholder::Text},
            {QStringLiteral(":idValute"),
             Common::lookup(QStringLiteral("lckValute"), QStringLiteral("idValute"), QStringLiteral("Sigla")).toString()},
            {QStringLiteral(":idFrazione"), QString::number(m_frazione)},
            {QStringLiteral(":idRettificato"), QString::number(idRettificato)},
            {QStringLiteral(":idStato"), idRettificato == 0 ? QStringLiteral("0") : QStringLiteral("1")},
            {QStringLiteral(":TipoRegistrazione"), QString::number(tipo)},
            {QStringLiteral(":idCliente"), personCode(QStringLiteral("idCliente"))},
            {QStringLiteral(":idRappresentato"), personCode(QStringLiteral("idRappresentato"))},
        };
        // A changed registration keeps the number of the row the change names, and its year
        // even when the change moves its date.
        if (idRettificato != 0) {
            const Registrazione named = registrazione(idRettificato);
            m_idProgressivo = named.numero;
            m_annoProgressivo = named.anno;
        }
        // Added last because the block above may have replaced both members; in the initial list
        // they would carry the number held before the change.
        placeholders.append({QStringLiteral(":pro"), m_idProgressivo});
        placeholders.append({QStringLiteral(":AnnoProgressivo"), QString::number(m_annoProgressivo)});
        try {
            Common::executeArchive(kInsert, placeholders);
        } catch (const KvError &error) {
            // The archive's unique row refuses the same person twice under the same link; any
            // other failure is reported as what it is.
            if (!Common::databaseError(error).isUniqueViolation())
                throw;
            throw KvError(error.number(), QStringLiteral("Non è possile inserire lo stesso soggetto con lo stesso incarico!\r\n"
                                                         "Prestazione n.: ")
                                              + Common::value(QStringLiteral("NumeroRegistrazione")));
        }
        // Read straight after the insert, since a further insert would replace the value.
        return Common::identity();
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Prestazioni_C.inserisci"));
        return 0;
    }
}

void Prestazioni_C::modifica(int idPrestazione, const QString &dataRettifica)
{
    marca(idPrestazione, dataRettifica, 3, QStringLiteral(".Prestazioni_C.modifica"));
}

void Prestazioni_C::elimina(int idPrestazione, const QString &dataRettifica)
{
    marca(idPrestazione, dataRettifica, 2, QStringLiteral(".Prestazioni_C.elimina"));
}

// A missing row gives an empty number and year 0 without an error; an existing row with year 0
// throws.
Prestazioni_C::Registrazione Prestazioni_C::registrazione(int idPrestazione)
{
    auto riga = Common::openArchive(
        QStringLiteral("SELECT idProgressivo, AnnoProgressivo FROM :otpregarchPrestazioni WHERE idPrestazione=:idPrestazione"),
        {{QStringLiteral(":idPrestazione"), QString::number(idPrestazione)}});
    if (riga->eof())
        return {};
    const Registrazione trovata{riga->field(0).value().toString(), riga->field(1).value().toInt()};
    if (trovata.anno == 0)
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("La registrazione n. %1 non indica l'anno del suo numero: l'archivio non è stato aggiornato. "
                                     "Eseguire l'aggiornamento dei database e ripetere l'operazione.")
                          .arg(trovata.numero.trimmed()));
    return trovata;
}

// One id reaches the whole registration: with three rows in force under number 12 of 2023, the id
// of one of them changes all 3. A second call finds none in force, so changed is 0 and the failure
// is reported under the suffix of the public method.
void Prestazioni_C::marca(int idPrestazione, const QString &dataRettifica, int stato, const QString &suffix)
{
    try {
        const Registrazione marcata = registrazione(idPrestazione);
        const int changed = Common::executeArchive(
            QStringLiteral(" UPDATE :otpregarchPrestazioni SET idStato=@:idStato@, DataRettifica=@:DataRettifica@"
                           " WHERE idProgressivo=@:pro@ AND AnnoProgressivo=:AnnoProgressivo"
                           " AND idStato IN(@:TSt_Nuovo@,@:TSt_VariatoNuovo@,@:TSt_VariatoNuovoRagSoc@)"),
            {{QStringLiteral(":idStato"), QString::number(stato)},
             {QStringLiteral(":DataRettifica"), dataRettifica},
             {QStringLiteral(":pro"), marcata.numero},
             {QStringLiteral(":AnnoProgressivo"), QString::number(marcata.anno)}});
        if (changed == 0)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La modifica dell'archivio non è riuscita!"));
    } catch (...) {
        Common::reportCurrent(suffix);
    }
}
