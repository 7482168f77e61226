/*
 * Keeps the subjects of the archive as a chain of versions: a changed subject is not overwritten,
 * its row is closed and a new row pointing back to it is inserted. The entry point for saving is
 * inserisci, which looks for the stored row with esiste, compares it with the working data through
 * modificato, and only on a difference closes the old row and writes the next one. The row found
 * is shared through m_trovato, so esiste has to succeed before modificato or any read of the old
 * ids. The new id is then written back to the working subject, which lets the next save find its
 * row by id. Failures are caught and reported inside the methods, which then return 0 or false
 * where they have a result.
 */
#include "archive_engine/Soggetti_C.h"
#include "archive_engine/Common.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"

namespace {

// Thrown when an update touches no row, which the methods below treat as a failure and not as
// nothing to do.
const QString kUpdateFailed = QStringLiteral("La modifica dell'archivio non è riuscita!");
// Starts with AND, so it can only be appended to a statement that already has a WHERE, and any OR
// before it must be in parentheses.
const QString kInForce = QStringLiteral(" AND idStato IN(@:TSt_Nuovo@,@:TSt_VariatoNuovo@,@:TSt_VariatoNuovoRagSoc@)");

// Used both for the insert and for the comparison in modificato, so the code compared is the one
// that would be stored; the same holds for the two lookups that follow.
KvValue documento()
{
    return Common::lookup(QStringLiteral("regarchlckDocumento"), QStringLiteral("CL.lnkTipoDocumento"), QStringLiteral("Codice"));
}

KvValue identificazione()
{
    return Common::lookup(QStringLiteral("regarchlckIdentificazione"), QStringLiteral("CL.TipoIdentificazione"),
                          QStringLiteral("Codice"));
}

// Reads CodiceRegarch, unlike the two lookups above, which take Codice.
KvValue sesso()
{
    return Common::lookup(QStringLiteral("regarchlckSesso"), QStringLiteral("CL.Sesso"), QStringLiteral("CodiceRegarch"));
}

} // namespace

// Builds the name in the form the archive stores: surname and first name for TipoSoggetto 1,
// otherwise the company name followed by its legal form. The result is cut to 70 characters and
// put in upper case, so "Rossi" and "ROSSI" give the same name and a change beyond the cut does
// not count as one.
QString Soggetti_C::denominazione()
{
    QString name;
    if (Common::Val(Common::value(QStringLiteral("CL.TipoSoggetto"))) == 1)
        name = Common::value(QStringLiteral("CL.Cognome")) + QLatin1Char(' ') + Common::value(QStringLiteral("CL.Nome"));
    else
        name = Common::value(QStringLiteral("CL.Denominazione")) + QLatin1Char(' ')
               + Common::lookup(QStringLiteral("lckNaturaGiuridica"), QStringLiteral("CL.lnkNaturaGiuridica"),
                                QStringLiteral("SpecieGiuridica"))
                     .toString();
    return Common::Apici(name).left(70).toUpper();
}

// Returns the id of the row written, or 0 when there is no subject, when nothing changed or after
// a reported failure; the result alone does not tell these apart. Example: working subject 12 is
// stored as row 40 and then changes. Row 40 goes to idStato 3, and the new row, say 57, gets
// idCodice 12, idRettificato 40 and idStato 1. A first version has idRettificato 0 and idStato 0.
int Soggetti_C::inserisci(const QString &dataRettifica)
{
    try {
        // Every row gets its own date: a change found here never dates the caller's next row.
        QString data = dataRettifica;
        if (Common::Val(Common::value(QStringLiteral("CL.idSoggetto"))) == 0)
            return 0;
        const bool trovato = esiste();
        int vecchio = 0;
        QString codice;
        if (trovato) {
            vecchio = m_trovato->value(QStringLiteral("idSoggetto")).toInt();
            // idSoggetto differs for each version, while idCodice holds the working subject's id;
            // the services refer to the latter, so both are kept for the updates below.
            codice = m_trovato->value(QStringLiteral("idCodice")).toString();
            if (!m_sgnSoggetti)
                m_sgnSoggetti = std::make_unique<sgnSoggetti_C>();
            if (!modificato()) {
                // With no new version, the same id is passed as both new and old.
                m_sgnSoggetti->modifica(vecchio, vecchio);
                return 0;
            }
            // The marker is turned into the registration date here because the same date goes both
            // on the row being closed and on its successor.
            if (data == QLatin1String(":spc8"))
                data = Common::value(QStringLiteral("DataRegistrazione"));
            modifica(data, vecchio);
        }
        // A new version carries the date just written on the old row, passed as text. A first
        // version passes the :spc8 marker as a token instead, whatever dataRettifica the caller
        // gave.
        Common::executeArchive(
            QStringLiteral("INSERT INTO :otpregarchSoggetti (AttivitaLavorativa, AutoritaRilascioDocumento, Cap, CodiceFiscale, "
                           "Comune, ComuneNascita, DataIdentificazione, DataDocumento, DataNascita, DataRettifica, Denominazione, "
                           "idDocumento, idIdentificazione, idProfessionista, idRettificato, idSesso, idCodice, idStato, idStudio, "
                           "Indirizzo, NumeroDocumento, PaeseEstero, Provincia) VALUES (@:CL.AttivitaLavorativa@, "
                           "@:CL.AutoritàRilascio@, @:CL.CapResidenza@, @:CL.CodiceFiscale@, @:CL.ComuneResidenza@, "
                           "@:CL.ComuneNascita@, @:CL.DataIdentificazione@, @:CL.DataRilascio@, @:CL.DataNascita@, "
                           ":CL.DataRettifica, @:CL.Denominazione@, @:CL.idDocumento@, @:CL.idIdentificazione@, :spc4, "
                           ":CL.idRettificato, @:CL.Sesso@, @:CL.idSoggetto@, @:CL.idStato@, :spc11, @:CL.IndirizzoResidenza@, "
                           "@:CL.NumeroDocumento@, @:CL.PaeseEsteroResidenza@, @:CL.ProvinciaResidenza@)"),
            {{QStringLiteral(":CL.Denominazione"), denominazione()},
             {QStringLiteral(":CL.idDocumento"), documento().toString()},
             {QStringLiteral(":CL.idIdentificazione"), identificazione().toString()},
             {QStringLiteral(":CL.Sesso"), sesso().toString()},
             trovato ? Common::Placeholder{QStringLiteral(":CL.DataRettifica"), data, Common::Placeholder::Text}
                     : Common::Placeholder{QStringLiteral(":CL.DataRettifica"), QStringLiteral(":spc8"), Common::Placeholder::Token},
             {QStringLiteral(":CL.idRettificato"), QString::number(vecchio)},
             {QStringLiteral(":CL.idStato"), trovato ? QStringLiteral("1") : QStringLiteral("0")}});
        // Read straight after the insert, before other statements run, since the link, the
        // sgnSoggetti calls and the state change below all depend on this id.
        const int nuovo = Common::identity();
        aggiornaSoggettoAO(nuovo);
        if (!m_sgnSoggetti)
            m_sgnSoggetti = std::make_unique<sgnSoggetti_C>();
        if (trovato) {
            m_sgnSoggetti->modifica(nuovo, vecchio);
            // A change of the name, the document kind or the identification kind alone.
            if (stessiDati(nuovo, vecchio)) {
                // Replaces the idStato 1 just inserted; the row stays in force, because kInForce
                // lists this state too.
                Common::executeArchive(
                    QStringLiteral("UPDATE :otpregarchSoggetti SET idStato=@:TSt_VariatoNuovoRagSoc@ WHERE idSoggetto=:idNuovo"),
                    {{QStringLiteral(":idNuovo"), QString::number(nuovo)}});
                // The services in force of this subject, as client or as subject, take the same
                // state. Without the parentheses the state condition would bind only to the second
                // half of the OR, and closed services would be changed as well.
                Common::executeArchive(QStringLiteral("UPDATE :otpregarchPrestazioni SET idStato=@:TSt_VariatoNuovoRagSoc@"
                                                      " WHERE (idCliente=@:codice@ OR idSoggetto=@:codice@)")
                                           + kInForce,
                                       {{QStringLiteral(":codice"), codice}});
            }
        } else {
            m_sgnSoggetti->inserisci(nuovo);
        }
        return nuovo;
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Soggetti_C.inserisci"));
        return 0;
    }
}

// Finds the row in force and leaves it in m_trovato; on false m_trovato is empty. A known archive
// id takes precedence, and the tax code is tried only without one.
bool Soggetti_C::esiste()
{
    try {
        m_trovato.reset();
        if (Common::value(QStringLiteral("CL.idSoggettoRegarch")).trimmed().toLongLong() > 0) {
            m_trovato = Common::openArchive(
                QStringLiteral("SELECT * FROM :otpregarchSoggetti WHERE idSoggetto=:CL.idSoggettoRegarch") + kInForce);
            if (!m_trovato->eof())
                return true;
            m_trovato.reset();
            QString message = QStringLiteral("Il soggetto :NomeSoggetto non è stato trovato nell'archivio unico!\r\n"
                                             "Si consiglia di effettuare le copie di sicurezza e ritentare l'operazione "
                                             "eliminando prima il soggetto indicato.");
            message.replace(QLatin1String(":NomeSoggetto"), Common::value(QStringLiteral("CL.Denominazione")));
            // An archive id with no row in force is an error and does not fall back to the tax
            // code, which could attach the subject to another row or start a second chain.
            throw KvError(ErrorNumbers::UserMessage, message);
        }
        // Without a tax code there is nothing to search by, so the subject counts as new.
        if (Common::value(QStringLiteral("CL.CodiceFiscale")).trimmed().isEmpty())
            return false;
        m_trovato = Common::openArchive(QStringLiteral("SELECT * FROM :otpregarchSoggetti WHERE CodiceFiscale=@:CL.CodiceFiscale@")
                                        + kInForce);
        if (!m_trovato->eof())
            return true;
        m_trovato.reset();
        return false;
    } catch (...) {
        m_trovato.reset();
        Common::reportCurrent(QStringLiteral(".Soggetti_C.esiste"));
        return false;
    }
}

// Needs the row left by esiste. Values are compared as text and the first difference is enough, so
// a date written in two forms would count as a change. A subject column added to the insert must
// be added here too, or a change to it alone would not produce a new version.
bool Soggetti_C::modificato()
{
    try {
        const struct
        {
            const char *stored;
            QString working;
        } columns[] = {
            {"CodiceFiscale", Common::value(QStringLiteral("CL.CodiceFiscale"))},
            {"AttivitaLavorativa", Common::value(QStringLiteral("CL.Attivitalavorativa"))},
            {"AutoritaRilascioDocumento", Common::value(QStringLiteral("CL.AutoritàRilascio"))},
            {"Cap", Common::value(QStringLiteral("CL.CapResidenza"))},
            {"Comune", Common::value(QStringLiteral("CL.ComuneResidenza"))},
            {"ComuneNascita", Common::value(QStringLiteral("CL.ComuneNascita"))},
            {"DataIdentificazione", Common::value(QStringLiteral("CL.DataIdentificazione"))},
            {"DataDocumento", Common::value(QStringLiteral("CL.DataRilascio"))},
            {"DataNascita", Common::value(QStringLiteral("CL.DataNascita"))},
            {"Indirizzo", Common::value(QStringLiteral("CL.IndirizzoResidenza"))},
            {"NumeroDocumento", Common::value(QStringLiteral("CL.NumeroDocumento"))},
            {"PaeseEstero", Common::value(QStringLiteral("CL.PaeseEsteroResidenza"))},
            {"Provincia", Common::value(QStringLiteral("CL.ProvinciaResidenza"))},
            {"Denominazione", denominazione()},
            {"idDocumento", documento().toString()},
            {"idIdentificazione", identificazione().toString()},
            {"idSesso", sesso().toString()},
        };
        for (const auto &column : columns)
            if (Common::Apici(m_trovato->value(QLatin1String(column.stored)).toString()) != Common::Apici(column.working))
                return true;
        return false;
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Soggetti_C.modificato"));
        return false;
    }
}

// Only closes the old version, with idStato 3 and the date of the change; inserisci writes the
// successor.
void Soggetti_C::modifica(const QString &dataRettifica, int idSoggettoRegarch)
{
    try {
        if (Common::executeArchive(QStringLiteral("UPDATE :otpregarchSoggetti SET idStato=:CL.idStato, DataRettifica=@:CL.DataRettifica@"
                                                  " WHERE idSoggetto=:idSoggettoRegarch"),
                                   {{QStringLiteral(":CL.idStato"), QStringLiteral("3")},
                                    {QStringLiteral(":CL.DataRettifica"), dataRettifica},
                                    {QStringLiteral(":idSoggettoRegarch"), QString::number(idSoggettoRegarch)}})
            == 0)
            throw KvError(ErrorNumbers::UserMessage, kUpdateFailed);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Soggetti_C.modifica"));
    }
}

// Takes the id of an archive row, not the working id. The row is kept and marked with idStato 2;
// one already in that state matches nothing, so a second deletion is reported as a failure.
void Soggetti_C::elimina(int idSoggetto, const QString &dataRettifica)
{
    try {
        if (Common::executeArchive(QStringLiteral("UPDATE :otpregarchSoggetti SET idStato=:idStato, DataRettifica=@:DataRettifica@"
                                                  " WHERE idSoggetto=:idSoggetto AND idStato<>@:idStato@"),
                                   {{QStringLiteral(":idStato"), QStringLiteral("2")},
                                    {QStringLiteral(":DataRettifica"), dataRettifica},
                                    {QStringLiteral(":idSoggetto"), QString::number(idSoggetto)}})
            == 0)
            throw KvError(ErrorNumbers::UserMessage, kUpdateFailed);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Soggetti_C.elimina"));
    }
}

// The argument is the archive row's id, while the working subject to update comes from
// CL.idSoggetto.
void Soggetti_C::aggiornaSoggettoAO(int idSoggetto)
{
    try {
        if (Common::executeMain(QStringLiteral("UPDATE :otpSoggetto SET idSoggettoRegarch=:idVersione WHERE idSoggetto=:CL.idSoggetto"),
                                {{QStringLiteral(":idVersione"), QString::number(idSoggetto)}})
            == 0)
            throw KvError(ErrorNumbers::UserMessage, kUpdateFailed);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Soggetti_C.aggiornaSoggettoAO"));
    }
}

// DISTINCT folds two equal rows into one, so a count of 1 means equal and 2 means different. The
// list is that of modificato without Denominazione, idDocumento and idIdentificazione. There is no
// catch here: an error goes to the one in inserisci.
bool Soggetti_C::stessiDati(int idNuovo, int idVecchio)
{
    auto rows = Common::openArchive(
        QStringLiteral("SELECT DISTINCT DataIdentificazione, AttivitaLavorativa, PaeseEstero, Comune, Provincia, Indirizzo, Cap, "
                       "CodiceFiscale, DataNascita, ComuneNascita, NumeroDocumento, DataDocumento, AutoritaRilascioDocumento, "
                       "idSesso FROM :otpregarchSoggetti WHERE idSoggetto in (:idNuovo, :idVecchio) "),
        {{QStringLiteral(":idNuovo"), QString::number(idNuovo)}, {QStringLiteral(":idVecchio"), QString::number(idVecchio)}});
    return rows->recordCount() == 1;
}

// Takes the working id, as the services store it, unlike elimina. Services in state 2 do not
// count; a single one in another state blocks the deletion, and so does a failed query.
bool Soggetti_C::SoggettoEliminabile(const QString &idSoggetto)
{
    try {
        auto rows = Common::openArchive(QStringLiteral("SELECT COUNT(*) AS Nr FROM :otpregarchPrestazioni"
                                                       " WHERE (idCliente=@:idSoggetto@ OR idSoggetto=@:idSoggetto@)"
                                                       " AND idStato<>@:idStato@"),
                                        {{QStringLiteral(":idSoggetto"), idSoggetto}, {QStringLiteral(":idStato"), QStringLiteral("2")}});
        return rows->value(QStringLiteral("Nr")).toLongLong() == 0;
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".Soggetti_C.soggettoEliminabile"));
        return false;
    }
}
