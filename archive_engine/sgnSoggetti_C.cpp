#include "archive_engine/sgnSoggetti_C.h"
#include "archive_engine/Common.h"
#include "archive_engine/Verifica_C.h"
#include "platform/common/SqlDialect.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"

namespace {

// The placeholders of the representative, longer names before the shorter ones they begin.
Common::Placeholders representative(const DatiRappresentante &r)
{
    return {{QStringLiteral(":CL.rlCognome"), r.Cognome, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlNome"), r.Nome, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlComuneNascita"), r.ComuneNascita, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlProvinciaNascita"), r.SiglaProvinciaNascita, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlDataNascita"), r.DataNascita, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlidSesso"), r.Sesso, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlIndirizzo"), r.IndirizzoResidenza, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlComune"), r.ComuneResidenza, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlProvincia"), r.ProvinciaResidenza, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlCodiceFiscale"), r.CodiceFiscale, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlPaeseEsteroNascita"), r.PaeseEsteroNascita, Common::Placeholder::Text},
            {QStringLiteral(":CL.rlPaeseEstero"), r.PaeseEsteroResidenza, Common::Placeholder::Text}};
}

// A name as the archive writes it, cut to its column as the archive subject's name is:
// the accent signs make a name that fits the client's box longer.
Common::Placeholders nomi()
{
    return {{QStringLiteral(":CL.Cognome"), Common::value(QStringLiteral("CL.Cognome")).left(30), Common::Placeholder::Text},
            {QStringLiteral(":CL.Nome"), Common::value(QStringLiteral("CL.Nome")).left(30), Common::Placeholder::Text}};
}

QString naturaGiuridica()
{
    return Common::lookup(QStringLiteral("lckNaturaGiuridica"), QStringLiteral("CL.lnkNaturaGiuridica"),
                          QStringLiteral("SpecieGiuridica"))
        .toString();
}

int representativeId()
{
    const QString id = Common::value(QStringLiteral("CL.IDRappresentanteLegale")).trimmed();
    bool number = false;
    const int value = id.toInt(&number);
    if (!number)
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente."));
    return value;
}

} // namespace

DatiRappresentante sgnSoggetti_C::RecuperaRappresentante(int idRappresentante)
{
    DatiRappresentante record;
    try {
        auto rows = Common::openMain(
            QStringLiteral(" select CodiceFiscale, Cognome, Nome, ComuneNascita, SiglaProvinciaNascita, DataNascita, Sesso,"
                           " IndirizzoResidenza, ComuneResidenza, PaeseEsteroResidenza, PaeseEsteroNascita, ProvinciaResidenza"
                           " From :otpsoggetto where idsoggetto = :idRappresentante"),
            {{QStringLiteral(":idRappresentante"), QString::number(idRappresentante)}});
        if (rows->eof())
            return record;
        const SqlDialect &dialect = *Common::context().dialect;
        const auto read = [&](const char *column) { return dialect.FieldValue(rows->field(QLatin1String(column))).toString(); };
        record.CodiceFiscale = read("CodiceFiscale");
        record.Cognome = read("Cognome");
        record.Nome = read("Nome");
        record.ComuneNascita = read("ComuneNascita");
        record.SiglaProvinciaNascita = read("SiglaProvinciaNascita");
        record.DataNascita = read("DataNascita");
        record.Sesso = read("Sesso");
        record.IndirizzoResidenza = read("IndirizzoResidenza");
        record.ComuneResidenza = read("ComuneResidenza");
        record.PaeseEsteroResidenza = read("PaeseEsteroResidenza");
        record.PaeseEsteroNascita = read("PaeseEsteroNascita");
        record.ProvinciaResidenza = read("ProvinciaResidenza");
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".sgnSoggetti_C.RecuperaRappresentante"));
    }
    return record;
}

void sgnSoggetti_C::inserisci(int idNuovo)
{
    try {
        const DatiRappresentante rappresentante = RecuperaRappresentante(representativeId());
        Common::Placeholders placeholders{
            {QStringLiteral(":CL.idLegaleRappresentante"), QString::number(idNuovo)},
            {QStringLiteral(":CL.TipoLegame"), QStringLiteral("0")},
            {QStringLiteral(":CL.idSoggettoRegarch"), QString::number(idNuovo)},
            {QStringLiteral(":CL.NaturaGiuridica"), naturaGiuridica()}};
        placeholders += representative(rappresentante);
        placeholders += nomi();
        Common::executeArchive(
            QStringLiteral("INSERT INTO :otpsgnSoggetti (DataCostituzione, idLegaleRappresentante, idSoggettoRegarch, "
                           "NascitaProvincia, PartitaIva, SiglaSoggetto, TipoLegame, CodiceFiscale, NaturaGiuridica, Nome, "
                           "Cognome, TipoSoggetto, slIndirizzoDomicilio, slCAP, slComune, slPaeseEstero, slProvincia, "
                           "slSiglaProvincia, rlCognome, rlNome, rlComuneNascita, rlProvinciaNascita, rlDataNascita, rlidSesso, "
                           "rlIndirizzo, rlComune, rlProvincia, rlCodiceFiscale, rlPaeseEsteroNascita, rlPaeseEstero) VALUES "
                           "(@:CL.DataCostituzione@, :CL.idLegaleRappresentante, :CL.idSoggettoRegarch, @:CL.SiglaProvinciaNascita@, "
                           "@:CL.PartitaIVA@, @:CL.Sigla@, @:CL.TipoLegame@, @:CL.CodiceFiscale@, @:CL.NaturaGiuridica@, @:CL.Nome@, "
                           "@:CL.Cognome@, :CL.TipoSoggetto, @:CL.IndirizzoDomicilioSedeLegale@, @:CL.CAPSedeLegale@, "
                           "@:CL.ComuneSedeLegale@, @:CL.PaeseEsteroSedeLegale@, @:CL.ProvinciaSedeLegale@, "
                           "@:CL.SiglaProvinciaSedeLegale@, @:CL.rlCognome@, @:CL.rlNome@, @:CL.rlComuneNascita@, "
                           "@:CL.rlProvinciaNascita@, @:CL.rlDataNascita@, @:CL.rlidSesso@, @:CL.rlIndirizzo@, @:CL.rlComune@, "
                           "@:CL.rlProvincia@, @:CL.rlCodiceFiscale@, @:CL.rlPaeseEsteroNascita@, @:CL.rlPaeseEstero@)"),
            placeholders);
        Verifica_C().verificaEstensione(idNuovo);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".sgnSoggetti_C.inserisci"));
    }
}

void sgnSoggetti_C::modifica(int idNuovo, int idVecchio)
{
    try {
        const DatiRappresentante rappresentante = RecuperaRappresentante(representativeId());
        Common::Placeholders placeholders{
            {QStringLiteral(":CL.TipoLegame"), QStringLiteral("0")},
            {QStringLiteral(":CL.idNuovo"), QString::number(idNuovo)},
            {QStringLiteral(":CL.idVecchio"), QString::number(idVecchio)},
            {QStringLiteral(":CL.NaturaGiuridica"), naturaGiuridica()}};
        placeholders += representative(rappresentante);
        placeholders += nomi();
        const int changed = Common::executeArchive(
            QStringLiteral("UPDATE :otpsgnSoggetti SET DataCostituzione=@:CL.DataCostituzione@, "
                           "idLegaleRappresentante=:CL.idNuovo, idSoggettoRegarch=:CL.idNuovo, "
                           "NascitaProvincia=@:CL.SiglaProvinciaNascita@, PartitaIva=@:CL.PartitaIVA@, "
                           "SiglaSoggetto=@:CL.Sigla@, TipoLegame=@:CL.TipoLegame@, NaturaGiuridica=@:CL.NaturaGiuridica@, "
                           "Nome=@:CL.Nome@, Cognome=@:CL.Cognome@, TipoSoggetto=:CL.TipoSoggetto, "
                           "slIndirizzoDomicilio=@:CL.IndirizzoDomicilioSedeLegale@, slCAP=@:CL.CAPSedeLegale@, "
                           "slComune=@:CL.ComuneSedeLegale@, slPaeseEstero=@:CL.PaeseEsteroSedeLegale@, "
                           "slProvincia=@:CL.ProvinciaSedeLegale@, slSiglaProvincia=@:CL.SiglaProvinciaSedeLegale@, "
                           "rlCognome=@:CL.rlCognome@, rlNome=@:CL.rlNome@, rlComuneNascita=@:CL.rlComuneNascita@, "
                           "rlProvinciaNascita=@:CL.rlProvinciaNascita@, rlDataNascita=@:CL.rlDataNascita@, "
                           "rlidSesso=@:CL.rlidSesso@, rlIndirizzo=@:CL.rlIndirizzo@, rlComune=@:CL.rlComune@, "
                           "rlProvincia=@:CL.rlProvincia@, rlCodiceFiscale=@:CL.rlCodiceFiscale@, "
                           "rlPaeseEsteroNascita=@:CL.rlPaeseEsteroNascita@, rlPaeseEstero=@:CL.rlPaeseEstero@"
                           " WHERE idSoggettoRegarch=:CL.idVecchio"),
            placeholders);
        if (changed == 0)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("La modifica dell'archivio non è riuscita!"));
        Verifica_C().verificaEstensione(idNuovo);
    } catch (...) {
        Common::reportCurrent(QStringLiteral(".sgnSoggetti_C.modifica"));
    }
}
