#include "main/documents/StampaRTF_C.h"
#include "platform/os/SystemErrorText.h"
#include "main/clients/ElencoIdSoggetti.h"
#include "main/common/FormHelpers.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SqlDialect.h"
#include "platform/data/Format.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/ProcessFiles.h"
#include "platform/os/SavedFile.h"
#include "platform/os/Windows1252.h"
#include "shared/system/FileManager.h"
#include "shared/system/Utility.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QMainWindow>
#include <QTemporaryDir>
#include <functional>

const QString StampaRTF_C::PersonaGiuridica = QStringLiteral("Persona Giuridica");

namespace {

// The installation's temporary folder; the system's when none is set.
QString cartellaTemporanea()
{
    const QString temp = CommonApplication::instance().environment().tempFolder();
    return temp.isEmpty() ? QDir::tempPath() : temp;
}

} // namespace

const QString StampaRTF_C::CartellaDiLavoro = QStringLiteral("lettere");

namespace {

// Each printing works in a folder of its own: two at once (two operators of one
// installation) never share a working copy. Its name tells the run it belongs to, so
// that the next start removes the folder of a run that was killed.
QString cartellaDiLavoro()
{
    return QDir(cartellaTemporanea()).filePath(ProcessFiles::prefix(StampaRTF_C::CartellaDiLavoro) + QStringLiteral("XXXXXX"));
}


const QString kFisica = QStringLiteral("Persona Fisica");
// The ballot boxes as Unicode characters of the RTF text: the office suite that converts
// the letters maps no symbol font, so codes 254 and 168 of a symbol font would print as
// missing glyphs.
const QString kSpuntato = QStringLiteral("\\u9745?");
const QString kVuoto = QStringLiteral("\\u9744?");

QString tabella(const char *nome)
{
    return CommonApplication::instance().databaseManager().TableName(QString::fromLatin1(nome), -1, 0);
}

KvValue impostazione(const char *nome)
{
    return CommonApplication::instance().environment().settings()->item(QString::fromLatin1(nome)).value();
}

QString sorgente(const QString &procedura)
{
    return Utility::ProgramName() + QStringLiteral(".StampaRTF_C.") + procedura;
}

void riporta(const KvError &error, const QString &procedura, bool collect = true)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente(procedura), ErrorEntry::Failure,
                                     collect, 0);
}

// Every occurrence, left to right; a value put in is not searched again. The text is
// built once, whatever the number of occurrences.
void sostituisci(QString &text, const QString &token, const QString &value, bool exact = false)
{
    const Qt::CaseSensitivity cs = exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = token.isEmpty() ? -1 : text.indexOf(token, 0, cs);
    if (at < 0)
        return;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (; at >= 0; at = text.indexOf(token, from, cs)) {
        out += QStringView(text).mid(from, at - from);
        out += value;
        from = at + token.size();
    }
    out += QStringView(text).mid(from);
    text = std::move(out);
}

// A value the letter prints, made safe for the RTF text around it.
void metti(QString &text, const QString &token, const QString &value, bool exact = false)
{
    sostituisci(text, token, StampaRTF_C::TestoRtf(value), exact);
}

double numero(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Valore non numerico: '%1'").arg(text));
    return value;
}

QString grezzo(Recordset &rs, const QString &column)
{
    const KvValue value = rs.value(column);
    if (value.isNull())
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Campo vuoto: ") + column);
    return Format::apply(value.variant(), QString());
}

// A date in a file name: dd-mm-yyyy, as stored (yyyymmdd), ISO or shown; a row without one says so.
QString dataNelNome(const KvValue &value)
{
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    if (text.isEmpty())
        return QStringLiteral("senza data");
    for (const QString &format : {QStringLiteral("yyyyMMdd"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd/MM/yyyy")}) {
        const QDate date = QDate::fromString(text.left(format.size()), format);
        if (date.isValid())
            return date.toString(QStringLiteral("dd-MM-yyyy"));
    }
    return ModuloMain::SistemaNomeFile(text);
}

// A file name takes at most 255 bytes; the letter is saved first under its name and a
// suffix of up to 7 (".XXXXXX") where the file system has no unnamed temporary files.
constexpr qsizetype kByteNomeFile = 255 - 7;

// name + tail (what must stay whole: a number, the extension), the name shortened to fit.
QString nomeEntro(const QString &name, const QString &tail)
{
    QString kept = name.left(kByteNomeFile);
    while (!kept.isEmpty() && QFile::encodeName(kept + tail).size() > kByteNomeFile)
        kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() ? 2 : 1);
    return kept.trimmed() + tail;
}

// The names the letters of one printing took, and the next number of each name.
struct NomiDellaStampa
{
    QSet<QString> presi;
    QHash<QString, int> prossimo;
};

QString linea(int count)
{
    return QString(count, QLatin1Char('_'));
}

QString sqlCognomeRange(const QString &da, const QString &a, QList<KvValue> &values)
{
    if (da.trimmed().isEmpty()) {
        values << KvValue(a);
        return QStringLiteral("INC.Cognome = ?");
    }
    if (a.trimmed().isEmpty()) {
        values << KvValue(da);
        return QStringLiteral("INC.Cognome = ?");
    }
    values << KvValue(da) << KvValue(a);
    return QStringLiteral("(INC.Cognome >= ? AND INC.Cognome <= ?)");
}

// The columns of one subject's row of the engagement letter.
const char *const kColonneSoggetto[][2] = {
    {"TipologiaSoggetto", "S.TipoSoggetto"},
    {"CodFiscSoggetto", "S.CodiceFiscale"},
    {"CognomeSoggetto", "S.Cognome"},
    {"NomeSoggetto", "S.Nome"},
    {"DenSoggetto", "S.Denominazione"},
    {"ComuneNascitaSoggetto", "S.ComuneNascita"},
    {"DataNascitaSoggetto", "S.DataNascita"},
    {"PaeseEsteroNasSoggetto", "S.PaeseEsteroNascita"},
    {"DescrizioneStato", "St.Descrizione"},
    {"SiglaProvNascitaSoggetto", "S.SiglaProvinciaNascita"},
    {"CapResidenzaSoggetto", "S.CapResidenza"},
    {"ComuneResSoggetto", "S.ComuneResidenza"},
    {"IndirizzoResSoggetto", "S.IndirizzoResidenza"},
    {"ProvinciaResSoggetto", "S.ProvinciaResidenza"},
    {"SiglaProvResSoggetto", "S.SiglaProvinciaResidenza"},
    {"StatoEsteroSoggetto", "S.PaeseEsteroResidenza"},
    {"AttivitàSoggetto", "S.AttivitaLavorativa"},
    {"AutRilascioSoggetto", "S.\"AutoritàRilascio\""},
    {"DataRilascioSoggetto", "S.DataRilascio"},
    {"NumeroDocSoggetto", "S.NumeroDocumento"},
    {"TipoIdSoggetto", "S.TipoIdentificazione"},
    {"CodiceIdSoggetto", "Ide.Codice"},
    {"SoggettoPoliticamenteEsposta", "S.PoliticamenteEsposta"},
    {"SoggettoCaricaPubblica", "S.CaricaPubblica"},
    // The owners entered on the client, each with its tax code when it has one; the
    // single owner column only when the list is empty. Null when the client has none.
    {"titolare", "COALESCE((SELECT group_concat(Nome, ', ') FROM (SELECT O.Denominazione || IFNULL(' (' || "
                 "NULLIF(O.CodiceFiscale, '') || ')', '') AS Nome FROM {TitolariEffettivi} AS TE INNER JOIN {Soggetto} AS O "
                 "ON O.idSoggetto = TE.idSoggettoTitolareEffettivo WHERE TE.idSoggetto = S.idSoggetto "
                 "ORDER BY O.Denominazione)), tit.Denominazione || ' (' || tit.CodiceFiscale || ')')"},
    {"titolarePoliticamenteEsposta", "tit.PoliticamenteEsposta"},
    {"titolareCaricaPubblica", "tit.CaricaPubblica"},
    {"TipoDocumentoIDCliente", "Doc.Descrizione"},
};

} // namespace

StampaRTF_C::StampaRTF_C() = default;
StampaRTF_C::~StampaRTF_C() = default;

std::shared_ptr<ParameterCollection> StampaRTF_C::Parameters()
{
    if (!m_parameters)
        m_parameters = std::make_shared<ParameterCollection>();
    return m_parameters;
}

void StampaRTF_C::setParameters(std::shared_ptr<ParameterCollection> parameters)
{
    m_parameters = std::move(parameters);
}

QString StampaRTF_C::TestoRtf(const QString &value)
{
    QString out;
    out.reserve(value.size());
    QChar previous;
    for (const QChar c : value) {
        const bool crlf = previous == QLatin1Char('\r') && c == QLatin1Char('\n');
        previous = c;
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF is one break; a lone CR or LF is one too.
            if (!crlf)
                out += QStringLiteral("\\line ");
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\tab ");
        } else if (c.category() == QChar::Other_Control) {
            // Other control characters have no place in the letter's text.
        } else if (!Windows1252::unrepresentable(QString(c)).isEmpty()) {
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        } else {
            out += c;
        }
    }
    return out;
}

// ---- templates and record sources ---------------------------------------------------------

QString StampaRTF_C::GetTemplateName(const QString &nomereport)
{
    ErrorReporter::instance().Clear();
    try {
        const QString kind = nomereport.toUpper();
        if (kind == QLatin1String("INCARICO_RESPONSABILE"))
            return QStringLiteral("01 - Lettera di nomina degli incaricati.rtf");
        if (kind == QLatin1String("RIFIUTOINCARICO"))
            return QStringLiteral("02 - Rifiuto prestazione Art.23.rtf");
        if (kind == QLatin1String("AUTOCERTIFICAZIONE_ART30"))
            return QStringLiteral("03 - Autocertificazione professionista Art.30.rtf");
        if (kind == QLatin1String("AVVENUTA_FORMAZIONE"))
            return QStringLiteral("09 - Dichiarazione di avvenuta formazione del personale.rtf");
        if (kind == QLatin1String("CONFERIMENTO_INCARICO"))
            return Parameters()->item(QStringLiteral("TipoSoggetto")).value().toString() == kFisica
                       ? QStringLiteral("04 - Conferimento incarico da parte del cliente.rtf")
                       : QStringLiteral("05 - Conferimento incarico da parte del rappresentante legale.rtf");
        if (kind == QLatin1String("TITOLARE_EFFETTIVO")) {
            switch (Parameters()->item(QStringLiteral("TipoTitolare")).value().toInt()) {
            case 1: return QStringLiteral("07 - Titolare effettivo Art.21 - Conto proprio.rtf");
            case 2: return QStringLiteral("08 - Titolare effettivo Art.21 - Non identificabile.rtf");
            case 3: return QStringLiteral("06 - Titolare effettivo Art.21 - Titolare effettivo.rtf");
            default: break;
            }
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("GetTemplateName"));
    }
    return QString();
}

StampaRTF_C::RecordSource StampaRTF_C::GetRecordSource(const QString &nomereport)
{
    ErrorReporter::instance().Clear();
    try {
        const QString kind = nomereport.toUpper();
        if (kind == QLatin1String("CONFERIMENTO_INCARICO"))
            return GetRecordSourceSoggetto(Parameters()->item(QStringLiteral("CodiceCliente")).value().toLongLong());
        if (kind == QLatin1String("INCARICO_RESPONSABILE"))
            return GetRecordSourceResponsabile();
        if (kind == QLatin1String("AUTOCERTIFICAZIONE_ART30"))
            return GetRecordSourceAutocertificazione();
        if (kind == QLatin1String("RIFIUTOINCARICO"))
            return GetRecordSourceRifiutoIncarico();
        if (kind == QLatin1String("TITOLARE_EFFETTIVO"))
            return GetRecordSourceTitolareEffettivo();
        if (kind == QLatin1String("AVVENUTA_FORMAZIONE"))
            return GetRecordSourceFormazione();
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("GetRecordSource"));
    }
    return {};
}

StampaRTF_C::RecordSource StampaRTF_C::GetRecordSourceFormazione()
{
    // The attendees' ids are read as whole numbers: anything else in the list is dropped.
    const QString ids = ElencoIdSoggetti::perSql(
        ElencoIdSoggetti::leggi(Parameters()->item(QStringLiteral("Incaricati")).value().toString()));
    return {QStringLiteral("SELECT Formazione.Descrizione AS descrizione, Formazione.Data AS data, Formazione.Durata AS durata, "
                           "Incaricato.Cognome AS cognome, Incaricato.Nome AS nome, Incaricato.CodiceFiscale AS codicefiscale, "
                           "Incaricato.Sede AS sede, Incaricato.Ruolo AS ruolo, Incaricato.AddettoSOS AS addettosos "
                           "FROM %1 AS Incaricato INNER JOIN (%2 AS Formazione INNER JOIN %3 AS FormazioneIncaricati "
                           "ON Formazione.idFormazione = FormazioneIncaricati.idFormazione) "
                           "ON Incaricato.IDIncaricato = FormazioneIncaricati.idIncaricato "
                           "WHERE Incaricato.IDIncaricato IN (%4) AND Formazione.idFormazione = ? ORDER BY Incaricato.Cognome")
                .arg(tabella("incaricato"), tabella("formazione"), tabella("formazioneincaricati"),
                     ids.isEmpty() ? QStringLiteral("NULL") : ids),
            {KvValue(Parameters()->item(QStringLiteral("idFormazione")).value().toLongLong())}};
}

QString StampaRTF_C::QuerySoggetto()
{
    QStringList columns;
    for (const auto &column : kColonneSoggetto)
        columns << QStringLiteral("%1 AS \"%2\"")
                       .arg(QString::fromUtf8(column[1])
                                .replace(QLatin1String("{TitolariEffettivi}"), tabella("TitolariEffettivi"))
                                .replace(QLatin1String("{Soggetto}"), tabella("Soggetto")),
                            QString::fromUtf8(column[0]));
    return QStringLiteral("SELECT %1 FROM %2 AS S LEFT JOIN %3 AS Doc ON Doc.idDocumento = S.lnkTipoDocumento "
                          "LEFT JOIN %2 AS tit ON tit.idSoggetto = S.idTitolareEffettivo "
                          "LEFT JOIN %4 AS St ON St.Descrizione = S.PaeseEsteroNascita "
                          "LEFT JOIN %5 AS Ide ON Ide.IDIdentificazione = S.TipoIdentificazione "
                          "WHERE S.idSoggetto = ?")
        .arg(columns.join(QStringLiteral(", ")), tabella("Soggetto"), tabella("regarchlckDocumento"), tabella("Stati"),
             tabella("regarchlckIdentificazione"));
}

StampaRTF_C::RecordSource StampaRTF_C::GetRecordSourceSoggetto(qint64 CodiceCliente)
{
    try {
        const QString query = QuerySoggetto();
        if (Parameters()->item(QStringLiteral("TipoSoggetto")).value().toString() == kFisica)
            return {QStringLiteral("SELECT * FROM (%1) AS Cli").arg(query), {KvValue(CodiceCliente)}};
        // Both halves have the same names: each column carries its half's prefix.
        QStringList columns;
        for (const char *half : {"Cli", "Amm"})
            for (const auto &column : kColonneSoggetto)
                columns << QStringLiteral("%1.\"%2\" AS \"%1.%2\"").arg(QString::fromLatin1(half), QString::fromUtf8(column[0]));
        return {QStringLiteral("SELECT %1 FROM (%2) AS Cli, (%2) AS Amm").arg(columns.join(QStringLiteral(", ")), query),
                {KvValue(CodiceCliente), KvValue(Parameters()->item(QStringLiteral("CodiceAmm")).value().toLongLong())}};
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("GetRecordSourceSoggetto"));
        return {};
    }
}

StampaRTF_C::RecordSource StampaRTF_C::GetRecordSourceTitolareEffettivo()
{
    const qint64 cliente = Parameters()->item(QStringLiteral("CodiceCliente")).value().toLongLong();
    const int tipo = Parameters()->item(QStringLiteral("TipoTitolare")).value().toInt();
    if (tipo == 1 || tipo == 2)
        return {QStringLiteral("SELECT S.Cognome AS CognomeSoggetto, S.Nome AS NomeSoggetto, S.CodiceFiscale AS CodiceFiscale "
                               "FROM %1 AS S WHERE S.idSoggetto = ?")
                    .arg(tabella("Soggetto")),
                {KvValue(cliente)}};
    if (tipo != 3)
        return {};
    const QString ids = ElencoIdSoggetti::perSql(
        ElencoIdSoggetti::leggi(Parameters()->item(QStringLiteral("CodiceTitolare")).value().toString()));
    return {QStringLiteral("SELECT SOGG.Cognome AS CognomeSoggetto, SOGG.Nome AS NomeSoggetto, SOGG.CodiceFiscale AS CodiceFiscale, "
                           "TIT.Cognome AS CognomeTitolare, TIT.Nome AS NomeTitolare, TIT.ComuneNascita AS ComuneNascitaTitolare, "
                           "TIT.SiglaProvinciaNascita AS ProvinciaNascitaTitolare, TIT.DataNascita AS DataNascitaTitolare, "
                           "TIT.IndirizzoResidenza AS IndirizzoTitolare, TIT.CodiceFiscale AS CodFiscTitolare, "
                           "TIT.lnkTipoDocumento AS TipoDocTitolare, TIT.NumeroDocumento AS EstremiDocumento, "
                           "(SELECT D.Descrizione FROM %2 AS D WHERE D.idDocumento = TIT.lnkTipoDocumento) AS DescDocumento, "
                           "TIT.ComuneResidenza AS ComuneResidenzaTitolare, TIT.ProvinciaResidenza AS ProvinciaResidenzaTitolare, "
                           "TIT.SiglaProvinciaResidenza AS SiglaProvinciaResTitolare "
                           "FROM %1 AS SOGG, %1 AS TIT WHERE SOGG.idSoggetto = ? AND TIT.idSoggetto IN (%3)")
                .arg(tabella("Soggetto"), tabella("regarchlckDocumento"), ids.isEmpty() ? QStringLiteral("NULL") : ids),
            {KvValue(cliente)}};
}

StampaRTF_C::RecordSource StampaRTF_C::GetRecordSourceResponsabile()
{
    RecordSource source;
    source.values << impostazione("IDStudio");
    const QString condition = sqlCognomeRange(Parameters()->item(QStringLiteral("DaDenominazione")).value().toString(),
                                              Parameters()->item(QStringLiteral("ADenominazione")).value().toString(),
                                              source.values);
    source.sql = QStringLiteral("SELECT TIT.Cognome AS CognomeTitolare, TIT.Nome AS NomeTitolare, TIT.DomicilioIndirizzo AS IndirizzoTitolare, "
                                "TIT.DomicilioComune AS ComuneTitolare, TIT.DomicilioProvincia AS ProvinciaTitolare, "
                                "TIT.CodiceFiscale AS CodFiscTitolare, TIT.NumeroIscrizioneAlbo AS NumIscrAlbo, "
                                "INC.Cognome AS CognomeIncaricato, INC.Nome AS NomeIncaricato, INC.CodiceFiscale AS CodFiscIncaricato, "
                                "INC.Sede AS SedeIncaricato, INC.Ruolo AS RuoloIncaricato "
                                "FROM %1 AS TIT, %2 AS INC WHERE TIT.idCodice = ? AND %3")
                      .arg(tabella("regarchStudio"), tabella("incaricato"), condition);
    return source;
}

StampaRTF_C::RecordSource StampaRTF_C::GetRecordSourceAutocertificazione()
{
    return {QStringLiteral("SELECT TIT.Cognome AS CognomeTitolare, TIT.Nome AS NomeTitolare, SOGG.Cognome AS CognomeSoggetto, "
                           "SOGG.Nome AS NomeSoggetto, SOGG.CodiceFiscale AS CodiceFiscale, SOGG.Denominazione AS DenominazioneSoggetto, "
                           "SOGG.ComuneNascita AS ComuneNascitaSoggetto, SOGG.SiglaProvinciaNascita AS SiglaProvinciaNascitaSoggetto, "
                           "SOGG.DataNascita AS DataNascitaSoggetto, SOGG.IndirizzoResidenza AS IndirizzoSoggetto, "
                           "SOGG.ComuneResidenza AS ComuneResidenza, SOGG.ProvinciaResidenza AS ProvinciaResidenza, "
                           "SOGG.SiglaProvinciaResidenza AS SiglaProvinciaResidenza, SOGG.PaeseEsteroResidenza AS PaeseEsteroResidenza "
                           "FROM %1 AS SOGG, %2 AS TIT WHERE TIT.idCodice = ? AND SOGG.idSoggetto = ?")
                .arg(tabella("Soggetto"), tabella("regarchStudio")),
            {impostazione("IDStudio"), KvValue(Parameters()->item(QStringLiteral("idsoggetto")).value().toLongLong())}};
}

StampaRTF_C::RecordSource StampaRTF_C::GetRecordSourceRifiutoIncarico()
{
    const KvValue soggetto = Parameters()->item(QStringLiteral("Soggetto")).value();
    const QString holder = QStringLiteral("SELECT TIT.Cognome AS CognomeTitolare, TIT.Nome AS NomeTitolare, ");
    if (!soggetto.toString().trimmed().isEmpty()) {
        // The subject chosen on the form, by its id: namesakes get no letter of their own.
        QString condition = QStringLiteral("SOGG.Denominazione = ?");
        QList<KvValue> values{impostazione("IDStudio"), soggetto};
        if (Parameters()->contains(QStringLiteral("IDSoggetto"))) {
            condition = QStringLiteral("SOGG.idSoggetto = ?");
            values = {impostazione("IDStudio"), KvValue(Parameters()->item(QStringLiteral("IDSoggetto")).value().toLongLong())};
        }
        return {holder + QStringLiteral("SOGG.Cognome AS CognomeSoggetto, SOGG.Nome AS NomeSoggetto, SOGG.Denominazione AS DenominazioneSoggetto, "
                                        "SOGG.ComuneNascita AS ComuneNascitaSoggetto, SOGG.SiglaProvinciaNascita AS SiglaProvinciaNascitaSoggetto, "
                                        "SOGG.DataNascita AS DataNascitaSoggetto, SOGG.IndirizzoResidenza AS IndirizzoSoggetto, "
                                        "SOGG.ComuneResidenza AS ComuneResidenza, SOGG.SiglaProvinciaResidenza AS SiglaProvinciaResidenza, "
                                        "SOGG.PaeseEsteroResidenza AS PaeseEsteroResidenza, SOGG.AttivitaLavorativa AS AttivitaLavorativaSoggetto "
                                        "FROM %1 AS SOGG, %2 AS TIT WHERE TIT.idCodice = ? AND %3")
                             .arg(tabella("Soggetto"), tabella("regarchStudio"), condition),
                values};
    }
    struct Linea { const char *column; int count; };
    static const Linea linee[] = {{"CognomeSoggetto", 30}, {"NomeSoggetto", 30}, {"DenominazioneSoggetto", 37},
                                  {"ComuneNascitaSoggetto", 32}, {"SiglaProvinciaNascitaSoggetto", 15},
                                  {"DataNascitaSoggetto", 49}, {"IndirizzoSoggetto", 37}, {"ComuneResidenza", 65},
                                  {"PaeseEsteroResidenza", 35}, {"AttivitaLavorativaSoggetto", 166}};
    QStringList columns;
    for (const Linea &l : linee)
        columns << QStringLiteral("'%1' AS %2").arg(linea(l.count), QString::fromLatin1(l.column));
    return {holder + columns.join(QStringLiteral(", "))
                + QStringLiteral(" FROM %1 AS SOGG, %2 AS TIT WHERE TIT.idCodice = ? LIMIT 1").arg(tabella("Soggetto"), tabella("regarchStudio")),
            {impostazione("IDStudio")}};
}

// ---- printing ---------------------------------------------------------------------------

QString StampaRTF_C::PercorsoModello(const QString &templateName) const
{
    const QString path = FileSystemObject::BuildPath(
        FileSystemObject::BuildPath(impostazione("PathDatabase").toString(), QStringLiteral("ModelliRTF")), templateName);
    if (templateName.isEmpty() || !FileSystemObject::FileExists(path))
        throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Impossibile trovare il file: ") + path);
    return path;
}

QString StampaRTF_C::GetCartellaDocumenti(const QString &nomereport, Recordset *rs)
{
    ErrorReporter::instance().Clear();
    try {
        Navigator *navigator = Navigator::current();
        const QString chosen = FileManager::SfogliaCartella(navigator ? navigator->mainWindow() : nullptr,
                                                            QStringLiteral("Selezionare la cartella dove creare i documenti"),
                                                            true, false, QString());
        if (chosen.isEmpty()) {
            Interaction::instance().setMousePointer(Interaction::DefaultPointer);
            return QString();
        }
        const QString kind = nomereport.toUpper();
        QString sub;
        if (kind == QLatin1String("AVVENUTA_FORMAZIONE"))
            sub = QStringLiteral("Dichiarazione formazione del ") + dataNelNome(rs ? rs->value(QStringLiteral("data")) : KvValue());
        else if (kind == QLatin1String("CONFERIMENTO_INCARICO"))
            sub = QStringLiteral("Lettere di Conferimento incarico");
        else if (kind == QLatin1String("INCARICO_RESPONSABILE"))
            sub = QStringLiteral("Lettere di incarico dei responsabili");
        else if (kind == QLatin1String("RIFIUTOINCARICO"))
            sub = QStringLiteral("Lettere di rifiuto incarico");
        else if (kind == QLatin1String("TITOLARE_EFFETTIVO"))
            sub = QStringLiteral("Dichiarazioni sul titolare effettivo");
        else if (kind == QLatin1String("AUTOCERTIFICAZIONE_ART30"))
            sub = QStringLiteral("Autocertificazioni Art30");
        return FileSystemObject::BuildPath(chosen, sub);
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("GetCartellaDocumenti"));
        return QString();
    }
}

QString StampaRTF_C::NomeLettera(const QString &nomereport, Recordset &rs)
{
    const QString kind = nomereport.toUpper();
    auto pulito = [&rs](const char *column) { return ModuloMain::SistemaNomeFile(grezzo(rs, QString::fromUtf8(column))); };
    if (kind == QLatin1String("AVVENUTA_FORMAZIONE"))
        return QStringLiteral("Formazione del ") + dataNelNome(rs.value(QStringLiteral("data"))) + QStringLiteral(" di ") + pulito("cognome") + QLatin1Char(' ') + pulito("nome");
    if (kind == QLatin1String("INCARICO_RESPONSABILE"))
        return QStringLiteral("Lettere di incarico di ") + pulito("CognomeIncaricato") + QLatin1Char(' ') + pulito("NomeIncaricato");
    if (kind == QLatin1String("CONFERIMENTO_INCARICO"))
        return Parameters()->item(QStringLiteral("TipoSoggetto")).value().toString() == kFisica
                   ? QStringLiteral("Conferimento incarico di ") + pulito("CognomeSoggetto") + QLatin1Char(' ') + pulito("NomeSoggetto")
                   : QStringLiteral("Conferimento incarico di ") + pulito("Cli.DenSoggetto");
    if (kind == QLatin1String("AUTOCERTIFICAZIONE_ART30"))
        return QStringLiteral("Autocertificazione Art30 di ") + pulito("DenominazioneSoggetto");
    if (kind == QLatin1String("TITOLARE_EFFETTIVO"))
        return QStringLiteral("Dichiarazione del cliente ") + pulito("CognomeSoggetto");
    if (kind == QLatin1String("RIFIUTOINCARICO")) {
        const QString name = grezzo(rs, QStringLiteral("DenominazioneSoggetto"));
        return name.startsWith(QLatin1Char('_')) ? QStringLiteral("Rifiuto incarico ")
                                                 : QStringLiteral("Rifiuto incarico ") + ModuloMain::SistemaNomeFile(name);
    }
    throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Tipo di lettera sconosciuto: ") + nomereport);
}

void StampaRTF_C::ConvertiInPdf(const QString &rtf, const QString &pdf)
{
    const QString program = FileSystemObject::BuildPath(impostazione("PathOrvaldaCommon").toString(), QStringLiteral("qxprintertopdf.exe"));
    const QString temp = CommonApplication::instance().environment().tempFolder();
    QFile::remove(pdf);
    Utility::EseguiProcesso(QStringLiteral("\"%1\" /type:rtf /list: /file:\"%2\" /output:\"%3\" /directory:\"%4\\\" "
                                           "/parameter:6291603 /printer: /options:0")
                                .arg(program, rtf, pdf, temp),
                            1);
    if (!QFileInfo(pdf).isFile())
        throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile trovare il file: ") + pdf);
}

void StampaRTF_C::MostraAnteprima(const QString &nomereport)
{
    // It outlives the printing, for the viewer, in a folder named after the run, which the
    // next start removes once the run is over. The document bears its first letter's name,
    // which is what a viewer's title shows.
    QTemporaryDir cartella(cartellaDiLavoro());
    if (!cartella.isValid())
        throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile creare la cartella temporanea in ") + cartellaTemporanea());
    cartella.setAutoRemove(false);
    const QString lettera = m_pdf.Count(nomereport) > 0 ? QFileInfo(m_pdf.Item(nomereport, 1)).completeBaseName() : QString();
    QString preview = cartella.filePath((lettera.isEmpty() ? QStringLiteral("Documento") : lettera) + QStringLiteral(".pdf"));
    if (m_pdf.Count(nomereport) < 2) {
        QFile::remove(preview);
        if (!QFile::copy(m_pdf.Item(nomereport, 1), preview))
            throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile scrivere il file: ") + preview);
    } else {
        m_pdf.Merge(nomereport, preview);
    }
    for (int n = m_pdf.Count(nomereport); n >= 1; --n)
        QFile::remove(m_pdf.Item(nomereport, n));
    Interaction::instance().setMousePointer(Interaction::DefaultPointer);
    QString switches;
    Utility::LaunchPDF(preview, switches);
}

namespace {

// The letter's file, which must lie in the output folder whatever the data hold.
QString fileInCartella(const QString &folder, const QString &name)
{
    const QString path = FileSystemObject::BuildPath(folder, name);
    if (QFileInfo(path).absolutePath() != QFileInfo(QDir(folder).absolutePath() + QStringLiteral("/x")).absolutePath())
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Nome di documento non valido: ") + name);
    return path;
}

void copia(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw KvError(FileSystemObject::PermissionDenied, QStringLiteral("Impossibile copiare il file %1 in %2").arg(from, to));
}

QString leggiTesto(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KvError(ErrorNumbers::FileNotFound, QStringLiteral("Impossibile leggere il file: ") + path);
    return Windows1252::decode(file.readAll());
}

// The letter under its name shortened to fit, in the folder; a namesake of this printing takes
// the tax code when it has one, else the next number of its name, and so does a letter whose
// name a file this printing did not write holds: that file is never replaced. The letter takes
// its name only once written whole. Answers the name written, without the extension.
QString scriviLettera(const QString &folder, const QString &name, const QString &codiceFiscale, NomiDellaStampa &nomi,
                      const QString &text)
{
    const QString extension = QStringLiteral(".rtf");
    const QByteArray content = Windows1252::encode(text);
    QString candidate = nomeEntro(name, extension);
    if (nomi.presi.contains(candidate.toLower()) && !codiceFiscale.isEmpty())
        candidate = nomeEntro(name, QLatin1Char(' ') + codiceFiscale + extension);
    int &next = nomi.prossimo[name.toLower()];
    next = std::max(next, 2);
    for (;; candidate = nomeEntro(name, QStringLiteral(" (%1)").arg(next++) + extension)) {
        if (nomi.presi.contains(candidate.toLower()))
            continue;
        nomi.presi.insert(candidate.toLower());
        const QString path = fileInCartella(folder, candidate);
        bool taken = false;
        QString reason;
        if (SavedFile::writeNew(path, content, taken, &reason))
            return candidate.chopped(extension.size());
        if (!taken)
            throw KvError(FileSystemObject::PermissionDenied, QStringLiteral("Impossibile scrivere il file %1: %2").arg(path, reason));
    }
}

// The cleaned tax code of the row, "" without one.
QString codiceFiscaleDellaRiga(Recordset &rs)
{
    if (!rs.fields().contains(QStringLiteral("codicefiscale")))
        return QString();
    const KvValue code = rs.value(QStringLiteral("codicefiscale"));
    return code.isNull() ? QString() : ModuloMain::SistemaNomeFile(code.toString().trimmed());
}

// The letters' folder, noted in the printing's work folder: a letter being written when the
// program was killed leaves its temporary file there, which the next start removes.
void preparaCartella(const QString &folder, const QString &lavoro)
{
    if (!QDir().mkpath(folder))
        throw KvError(FileSystemObject::PermissionDenied, QStringLiteral("Impossibile creare la cartella: ") + folder);
    if (!ProcessFiles::noteFolder(lavoro, folder))
        throw KvError(FileSystemObject::PermissionDenied, QStringLiteral("Impossibile scrivere nella cartella di lavoro: ") + lavoro);
}

} // namespace

bool StampaRTF_C::Stampa(const QString &nomereport, bool AnteprimaVideo, bool ModificaAlVolo)
{
    ErrorReporter::instance().Clear();
    Interaction &desk = Interaction::instance();
    desk.setMousePointer(Interaction::Hourglass);
    try {
        const RecordSource source = GetRecordSource(nomereport);
        const QString templateName = GetTemplateName(nomereport);
        if (source.sql.isEmpty())
            throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Origine dati non disponibile per la stampa ") + nomereport);
        std::shared_ptr<Recordset> rs =
            BoundStatement::open(CommonApplication::instance().databaseManager().regarchConnection(), source.sql, source.values);
        // Nothing is prepared before the rows are known to be there.
        if (rs->eof()) {
            desk.msgBox(QStringLiteral("Nessun occorrenza da stampare"), Interaction::Exclamation);
            desk.setMousePointer(Interaction::DefaultPointer);
            return false;
        }
        QTemporaryDir lavoro(cartellaDiLavoro());
        if (!lavoro.isValid())
            throw KvError(FileSystemObject::PermissionDenied, QStringLiteral("Impossibile creare la cartella di lavoro: ") + SystemErrorText::italiano(lavoro.errorString()));
        QString folder = lavoro.path();
        if (!AnteprimaVideo) {
            folder = GetCartellaDocumenti(nomereport, rs.get());
            if (folder.isEmpty()) {
                desk.setMousePointer(Interaction::DefaultPointer);
                return false;
            }
            // Earlier letters stay: a letter whose name is taken takes the next number.
            preparaCartella(folder, lavoro.path());
        }
        const QString model = PercorsoModello(templateName);
        const QString working = lavoro.filePath(templateName);
        copia(model, working);
        if (ModificaAlVolo)
            Utility::EseguiProcesso(QStringLiteral("\"%1\" \"%2\"")
                                        .arg(FileSystemObject::BuildPath(impostazione("PathOrvaldaCommon").toString(),
                                                                         QStringLiteral("qxwordproc.exe")),
                                             working),
                                    1, Utility::Attesa::DellOperatore);
        // One declaration on the beneficial owner lists every owner row.
        const bool single = nomereport.toUpper() == QLatin1String("TITOLARE_EFFETTIVO");
        int letters = 0;
        NomiDellaStampa nomi;
        QStringList written;
        while (!rs->eof()) {
            ++letters;
            const QString base = NomeLettera(nomereport, *rs);
            const QString text = ReplaceFields(leggiTesto(working), nomereport, *rs);
            if (text.isEmpty())
                throw KvError(ErrorNumbers::AlreadyReported, QStringLiteral("Compilazione del documento non riuscita: ") + base);
            const QString name = scriviLettera(folder, base, codiceFiscaleDellaRiga(*rs), nomi, text);
            const QString rtf = fileInCartella(folder, name + QStringLiteral(".rtf"));
            written << QFileInfo(rtf).fileName();
            if (AnteprimaVideo) {
                const QString pdf = fileInCartella(folder, name + QStringLiteral(".pdf"));
                ConvertiInPdf(rtf, pdf);
                QFile::remove(rtf);
                m_pdf.AddFile(nomereport, pdf);
            }
            if (single)
                break;
            rs->MoveNext();
        }
        if (!AnteprimaVideo) {
            desk.setMousePointer(Interaction::DefaultPointer);
            QString errorText;
            Utility::MyShellExecute(nullptr, QStringLiteral("OPEN"), folder, QString(), QString(), 5, errorText);
            Utility::MostraFileScritti(folder, written);
        } else {
            MostraAnteprima(nomereport);
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("Stampa"), false);
        desk.setMousePointer(Interaction::DefaultPointer);
        ErrorReporter::instance().ShowSaveErrors();
    }
    return false;
}

bool StampaRTF_C::StampaCartaLibera(const QString &nomereport, bool AnteprimaVideo)
{
    Interaction &desk = Interaction::instance();
    desk.setMousePointer(Interaction::Hourglass);
    try {
        const QString templateName = GetTemplateName(nomereport);
        QTemporaryDir lavoro(cartellaDiLavoro());
        if (!lavoro.isValid())
            throw KvError(FileSystemObject::PermissionDenied, QStringLiteral("Impossibile creare la cartella di lavoro: ") + SystemErrorText::italiano(lavoro.errorString()));
        QString folder = lavoro.path();
        if (!AnteprimaVideo) {
            folder = GetCartellaDocumenti(nomereport, nullptr);
            if (folder.isEmpty()) {
                desk.setMousePointer(Interaction::DefaultPointer);
                return false;
            }
            preparaCartella(folder, lavoro.path());
        }
        const QString model = PercorsoModello(templateName);
        const QString working = lavoro.filePath(templateName);
        copia(model, working);
        QString text = leggiTesto(working);

        std::shared_ptr<Recordset> studio = BoundStatement::open(
            CommonApplication::instance().databaseManager().regarchConnection(),
            QStringLiteral("SELECT cognome, nome FROM %1 WHERE idCodice = ?").arg(tabella("regarchStudio")), {impostazione("IDStudio")});
        const QString holder = ValoreCampo(*studio, QStringLiteral("cognome")) + QLatin1Char(' ') + ValoreCampo(*studio, QStringLiteral("nome"));
        studio->Close();

        struct Voce { const char *token; int count; };
        static const Voce voci[] = {
            {"%soggetto.nomecompleto%", 40}, {"%soggetto.nascitacompleto%", 40}, {"%soggetto.residenza%", 20},
            {"%soggetto.nazionalita%", 40}, {"%soggetto.attivita%", 60}, {"%soggetto.cognome%", 24},
            {"%soggetto.nome%", 24}, {"%rappresentanza%", 40}, {"%soggetto.comunenascita%", 38},
            {"%soggetto.datanascita%", 10}, {"%soggetto.comuneresidenza%", 23}, {"%soggetto.provincia%", 22},
            {"%soggetto.siglaprovincia%", 3}, {"%soggetto.indirizzoresidenza%", 50}, {"%soggetto.statoestero%", 64},
            {"%soggetto.codicefiscale%", 20}, {"%titolare.cognome%", 29}, {"%titolare.nome%", 29},
            {"%titolare.luogonascita%", 20}, {"%titolare.datanascita%", 10}, {"%titolare.indirizzo%", 40},
            {"%titolare.codicefiscale%", 20}, {"%titolare.tipodocumento%", 40}, {"%titolare.estremidocumento%", 40},
            {"%conferimento.modalitaidentificazione%", 46}, {"%conferimento.tipodocumento%", 41},
            {"%conferimento.numerodocumento%", 15}, {"%conferimento.rilasciatoda%", 24}, {"%conferimento.rilasciatoil%", 10},
            {"%soggetto.professione%", 45}, {"%cliente.denominazione%", 61}, {"%cliente.sedelegale%", 65},
            {"%cliente.codicefiscale%", 20}, {"%check1%", 0}, {"%check2%", 0}, {"%soggetto.caricapubblica%", 71},
            {"%titolare.denominazione%", 47}, {"%check3%", 0}, {"%check4%", 0}, {"%titolare.caricapubblica%", 71},
            {"%soggetto.elencoattivitarichieste%", 71}, {"%provenienza.capitali%", 71}};
        metti(text, QStringLiteral("%titolare.nomecompleto%"), holder);
        for (const Voce &voce : voci) {
            const QString token = QString::fromLatin1(voce.token);
            if (voce.count == 0)
                sostituisci(text, token, kVuoto, true);
            else
                sostituisci(text, token, linea(voce.count));
        }
        NomiDellaStampa nomi;
        const QString rtf = fileInCartella(folder, scriviLettera(folder, QStringLiteral("Carta libera"), QString(), nomi, text)
                                                       + QStringLiteral(".rtf"));

        if (AnteprimaVideo) {
            const QString pdf = QFileInfo(rtf).absoluteDir().filePath(QFileInfo(rtf).completeBaseName() + QStringLiteral(".pdf"));
            ConvertiInPdf(rtf, pdf);
            QFile::remove(rtf);
            m_pdf.AddFile(nomereport, pdf);
            MostraAnteprima(nomereport);
        } else {
            desk.setMousePointer(Interaction::DefaultPointer);
            QString errorText;
            Utility::MyShellExecute(nullptr, QStringLiteral("OPEN"), folder, QString(), QString(), 5, errorText);
            Utility::MostraFileScritti(folder, {QFileInfo(rtf).fileName()});
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("StampaCartaLibera"), false);
        desk.setMousePointer(Interaction::DefaultPointer);
        ErrorReporter::instance().ShowSaveErrors();
    }
    desk.setMousePointer(Interaction::DefaultPointer);
    return false;
}

// ---- tokens -------------------------------------------------------------------------------

QString StampaRTF_C::ValoreCampo(Recordset &rs, const QString &column, bool date)
{
    QString value;
    try {
        // Numbers as the letter's reader writes them (4,5), as the printouts do.
        value = Format::apply(CommonApplication::instance().databaseManager().driver().sqlDialect().FieldValue(rs.field(column)).variant(),
                              QString())
                    .toUpper();
        if (date)
            value = CommonApplication::instance().utility().DateToDisplay(value);
    } catch (const KvError &) {
        // A missing column or row reads as what was had so far.
    }
    return value;
}

QString StampaRTF_C::ComposizioneLuogo(Recordset &rs, const QString &place, const QString &province)
{
    const QString first = ValoreCampo(rs, place);
    const QString second = ValoreCampo(rs, province);
    if (first.isEmpty())
        return QString();
    return second.isEmpty() ? first : first + QStringLiteral(" (") + second + QLatin1Char(')');
}

QString StampaRTF_C::ComposizioneSedeLegale(Recordset &rs)
{
    try {
        const QString address = ValoreCampo(rs, QStringLiteral("Cli.IndirizzoResSoggetto"));
        const QString town = ValoreCampo(rs, QStringLiteral("Cli.ComuneResSoggetto"));
        const QString province = ValoreCampo(rs, QStringLiteral("Cli.ProvinciaResSoggetto"));
        const QString code = ValoreCampo(rs, QStringLiteral("Cli.SiglaProvResSoggetto"));
        if (province != town)
            return address + QStringLiteral(" - ") + town + QLatin1Char(',') + province + QStringLiteral(" (") + code + QLatin1Char(')');
        return address + QStringLiteral(" - ") + town + QStringLiteral(" (") + code + QLatin1Char(')');
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("ComposizioneSedeLegale"));
        return QString();
    }
}

QString StampaRTF_C::NomeCompletoStudio()
{
    try {
        std::shared_ptr<Recordset> rs = BoundStatement::open(
            CommonApplication::instance().databaseManager().regarchConnection(),
            QStringLiteral("SELECT Cognome, Nome, DomicilioIndirizzo, DomicilioComune, DomicilioProvincia FROM %1 WHERE idStudio = ?")
                .arg(tabella("studio")),
            {impostazione("IDStudio")});
        QString result;
        if (!rs->eof()) {
            SqlDialect &dialect = CommonApplication::instance().databaseManager().driver().sqlDialect();
            auto v = [&](const char *c) { return dialect.FieldValue(rs->field(QString::fromLatin1(c))).toString(); };
            result = v("Cognome") + QLatin1Char(' ') + v("Nome") + QLatin1Char(' ') + v("DomicilioIndirizzo") + QLatin1Char(' ')
                     + v("DomicilioComune") + QStringLiteral(" (") + v("DomicilioProvincia") + QStringLiteral(") ");
        }
        rs->Close();
        return result;
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("NomeCompletoStudio"));
        return QString();
    }
}

QString StampaRTF_C::ReplaceFields(const QString &text, const QString &nomereport, Recordset &rs)
{
    ErrorReporter::instance().Clear();
    try {
        QString result = text;
        if (nomereport == QLatin1String("AVVENUTA_FORMAZIONE")) {
            result = ReplaceFields_Incaricati(result, rs);
            if (!result.isEmpty()) {
                metti(result, QStringLiteral("%formazione.descrizione%"), grezzo(rs, QStringLiteral("descrizione")));
                metti(result, QStringLiteral("%formazione.durata%"), grezzo(rs, QStringLiteral("durata")));
                metti(result, QStringLiteral("%formazione.data%"),
                      CommonApplication::instance().utility().DateToDisplay(grezzo(rs, QStringLiteral("data"))));
            }
        } else if (nomereport == QLatin1String("CONFERIMENTO_INCARICO")) {
            result = Parameters()->item(QStringLiteral("TipoSoggetto")).value().toString() == kFisica
                         ? ReplaceFields_ConfIncaricoSing(result, rs)
                         : ReplaceFields_ConfIncaricoAz(result, rs);
        } else if (nomereport == QLatin1String("INCARICO_RESPONSABILE")) {
            result = ReplaceFields_Responsabile(result, rs);
        } else if (nomereport == QLatin1String("TITOLARE_EFFETTIVO")) {
            result = ReplaceFields_TitolareEffettivo(result, rs);
        } else if (nomereport == QLatin1String("RIFIUTOINCARICO")) {
            result = ReplaceFields_RifiutoIncarico(result, rs);
        } else if (nomereport == QLatin1String("AUTOCERTIFICAZIONE_ART30")) {
            result = ReplaceFields_Autocertificazione(result, rs);
        }
        if (result.isEmpty())
            return QString();
        metti(result, QStringLiteral("%datacorrente%"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), true);
        metti(result, QStringLiteral("%nomestudio%"), NomeCompletoStudio(), true);
        return result;
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("ReplaceFields"));
        return QString();
    }
}

QString StampaRTF_C::ReplaceFields_Incaricati(QString text, Recordset &rs)
{
    ErrorReporter::instance().Clear();
    try {
        metti(text, QStringLiteral("%incaricato.cognome%"), grezzo(rs, QStringLiteral("cognome")).toUpper());
        metti(text, QStringLiteral("%incaricato.nome%"), grezzo(rs, QStringLiteral("nome")).toUpper());
        metti(text, QStringLiteral("%incaricato.codicefiscale%"), grezzo(rs, QStringLiteral("codicefiscale")).toUpper());
        metti(text, QStringLiteral("%incaricato.locazione%"), grezzo(rs, QStringLiteral("sede")).toUpper());
        metti(text, QStringLiteral("%incaricato.ruolo%"), grezzo(rs, QStringLiteral("ruolo")).toUpper());
        metti(text, QStringLiteral("%incaricato.invio%"), rs.value(QStringLiteral("addettosos")).toInt() == 1 ? QStringLiteral("SI") : QStringLiteral("NO"));
        return text;
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("ReplaceFields_Incaricati"));
        return QString();
    }
}

namespace {

// The tokens the two engagement letters share; prefix "" or "Amm.".
void datiSoggetto(QString &text, const std::function<QString(const QString &, bool)> &campo, const QString &p)
{
    auto c = [&](const char *name, bool date = false) { return campo(p + QString::fromUtf8(name), date); };
    metti(text, QStringLiteral("%soggetto.cognome%"), c("CognomeSoggetto"));
    metti(text, QStringLiteral("%soggetto.nome%"), c("NomeSoggetto"));
    metti(text, QStringLiteral("%soggetto.comunenascita%"), c("ComuneNascitaSoggetto"));
    metti(text, QStringLiteral("%soggetto.datanascita%"), c("DataNascitaSoggetto", true));
    const QString town = c("ComuneResSoggetto");
    metti(text, QStringLiteral("%soggetto.ComuneResidenza%"), town);
    const QString province = c("ProvinciaResSoggetto");
    metti(text, QStringLiteral("%soggetto.Provincia%"), province == town ? QString() : province);
    metti(text, QStringLiteral("%soggetto.SiglaProvincia%"), c("SiglaProvResSoggetto"));
    metti(text, QStringLiteral("%soggetto.IndirizzoResidenza%"), c("IndirizzoResSoggetto"));
    // Direct identification is the kind whose code is "A".
    metti(text, QStringLiteral("%Conferimento.ModalitaIdentificazione%"),
          c("CodiceIdSoggetto").trimmed() == QLatin1String("A") ? QStringLiteral("diretta") : QStringLiteral("indiretta"));
    metti(text, QStringLiteral("%Conferimento.TipoDocumento%"), c("TipoDocumentoIDCliente"));
    metti(text, QStringLiteral("%Conferimento.NumeroDocumento%"), c("NumeroDocSoggetto"));
    metti(text, QStringLiteral("%Conferimento.RilasciatoDa%"), c("AutRilascioSoggetto") + QLatin1Char(' '));
    metti(text, QStringLiteral("%Conferimento.RilasciatoIl%"), c("DataRilascioSoggetto", true));
    metti(text, QStringLiteral("%Soggetto.CodiceFiscale%"), c("CodFiscSoggetto"));
    metti(text, QStringLiteral("%Soggetto.Professione%"), c("AttivitàSoggetto"));
}

// The politically-exposed boxes and the public office, which is printed only for flag 1.
void esposizione(QString &text, const QString &flagText, Recordset &rs, const QString &officeColumn, const char *yes,
                 const char *no, const char *officeToken)
{
    const double flag = numero(flagText);
    sostituisci(text, QString::fromLatin1(yes), flag == 1 ? kSpuntato : kVuoto, true);
    sostituisci(text, QString::fromLatin1(no), flag == 0 ? kSpuntato : kVuoto, true);
    metti(text, QString::fromLatin1(officeToken),
          flag == 1 ? CommonApplication::instance().databaseManager().driver().sqlDialect().FieldValue(rs.field(officeColumn)).toString()
                    : QString(),
          true);
}

// The foreign state after the province: without one, its blank goes too, so that the
// comma follows the province ("(MI), codice fiscale").
void statoEstero(QString &text, const QString &state)
{
    if (state.trimmed().isEmpty())
        sostituisci(text, QStringLiteral(" %Soggetto.StatoEstero%"), QString());
    metti(text, QStringLiteral("%Soggetto.StatoEstero%"), state.trimmed());
}

// The origin of the funds; an empty one becomes a line, kept for the later letters.
void provenienza(QString &text, ParameterCollection &parameters)
{
    Parameter &fondi = parameters.item(QStringLiteral("Fondi"));
    if (fondi.value().toString().trimmed().isEmpty())
        fondi.setValue(linea(68));
    metti(text, QStringLiteral("%Provenienza.Capitali%"), fondi.value().toString(), true);
}

} // namespace

QString StampaRTF_C::ReplaceFields_ConfIncaricoSing(QString text, Recordset &rs)
{
    ErrorReporter::instance().Clear();
    try {
        auto campo = [&](const QString &column, bool date) { return ValoreCampo(rs, column, date); };
        datiSoggetto(text, campo, QString());
        statoEstero(text, ValoreCampo(rs, QStringLiteral("StatoEsteroSoggetto")));
        // An RTF fragment composed by the form, its items already escaped.
        sostituisci(text, QStringLiteral("%Soggetto.ElencoAttivitaRichieste%"), Parameters()->item(QStringLiteral("ElencoAttività")).value().toString());
        esposizione(text, ValoreCampo(rs, QStringLiteral("SoggettoPoliticamenteEsposta")), rs, QStringLiteral("SoggettoCaricaPubblica"),
                    "%check1%", "%check2%", "%Soggetto.CaricaPubblica%");
        provenienza(text, *Parameters());
        return text;
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("ReplaceFields_ConfIncaricoSing"));
        return QString();
    }
}

QString StampaRTF_C::ReplaceFields_ConfIncaricoAz(QString text, Recordset &rs)
{
    ErrorReporter::instance().Clear();
    try {
        auto campo = [&](const QString &column, bool date) { return ValoreCampo(rs, column, date); };
        datiSoggetto(text, campo, QStringLiteral("Amm."));
        sostituisci(text, QStringLiteral("%Soggetto.ElencoAttivitaRichieste%"), Parameters()->item(QStringLiteral("ElencoAttività")).value().toString());
        statoEstero(text, ValoreCampo(rs, QStringLiteral("Amm.StatoEsteroSoggetto")));
        metti(text, QStringLiteral("%Cliente.Denominazione%"), ValoreCampo(rs, QStringLiteral("Cli.DenSoggetto")));
        metti(text, QStringLiteral("%Cliente.SedeLegale%"), ComposizioneSedeLegale(rs));
        metti(text, QStringLiteral("%Cliente.CodiceFiscale%"), ValoreCampo(rs, QStringLiteral("Cli.CodFiscSoggetto")));
        esposizione(text, ValoreCampo(rs, QStringLiteral("amm.soggettopoliticamenteesposta")), rs,
                    QStringLiteral("amm.soggettocaricapubblica"), "%check1%", "%check2%", "%Soggetto.CaricaPubblica%");
        metti(text, QStringLiteral("%Titolare.Denominazione%"), ValoreCampo(rs, QStringLiteral("cli.titolare")), true);
        esposizione(text, ValoreCampo(rs, QStringLiteral("cli.titolarepoliticamenteesposta")), rs,
                    QStringLiteral("cli.titolarecaricapubblica"), "%check3%", "%check4%", "%Titolare.CaricaPubblica%");
        provenienza(text, *Parameters());
        return text;
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("ReplaceFields_ConfIncaricoAz"));
        return QString();
    }
}

QString StampaRTF_C::ReplaceFields_Responsabile(QString text, Recordset &rs)
{
    ErrorReporter::instance().Clear();
    try {
        auto c = [&](const char *name) { return ValoreCampo(rs, QString::fromLatin1(name)); };
        metti(text, QStringLiteral("%Titolare.NomeCompleto%"), c("CognomeTitolare") + QLatin1Char(' ') + c("NomeTitolare"));
        metti(text, QStringLiteral("%Titolare.Indirizzo%"), c("IndirizzoTitolare"));
        metti(text, QStringLiteral("%Titolare.Citta%"), c("ComuneTitolare") + QStringLiteral(" - ") + c("ProvinciaTitolare"));
        metti(text, QStringLiteral("%Titolare.CodiceFiscale%"), c("CodFiscTitolare"));
        metti(text, QStringLiteral("%Titolare.NumIscrizioneAlbo%"), c("NumIscrAlbo"));
        metti(text, QStringLiteral("%Incaricato.NomeCompleto%"), c("CognomeIncaricato") + QLatin1Char(' ') + c("NomeIncaricato"));
        metti(text, QStringLiteral("%Incaricato.CodiceFiscale%"), c("CodFiscIncaricato"));
        metti(text, QStringLiteral("%Incaricato.SedeLavoro%"), c("SedeIncaricato"));
        metti(text, QStringLiteral("%Incaricato.Mansione%"), c("RuoloIncaricato"));
        return text;
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("ReplaceFields_Responsabile"));
        return QString();
    }
}

QString StampaRTF_C::ReplaceFields_TitolareEffettivo(QString text, Recordset &rs)
{
    try {
        auto c = [&](const char *name, bool date = false) { return ValoreCampo(rs, QString::fromLatin1(name), date); };
        static const QString block = QStringLiteral(
            "COGNOME E NOME: %Titolare.cognome% %Titolare.nome%\\par\r\n"
            "LUOGO E DATA DI NASCITA: %titolare.luogonascita% %titolare.datanascita%\\par\r\n"
            "INDIRIZZO DI RESIDENZA: %titolare.indirizzo%\\par\r\n"
            "CODICE FISCALE: %titolare.codicefiscale%\\par\r\n"
            "TIPO DOCUMENTO IDENTIFICATIVO: %titolare.tipodocumento%\\par\r\n"
            "ESTREMI DOCUMENTO IDENTIFICATIVO: %titolare.estremidocumento%\\par\r\n"
            "\\par\r\n");
        metti(text, QStringLiteral("%soggetto.cognome%"), c("CognomeSoggetto"));
        metti(text, QStringLiteral("%soggetto.nome%"), c("NomeSoggetto"));
        metti(text, QStringLiteral("%soggetto.codicefiscale%"), c("CodiceFiscale"));
        metti(text, QStringLiteral("%rappresentanza%"), Parameters()->item(QStringLiteral("RappresentanteLegale")).value().toString());
        // Each owner's block is filled on its own: the list is not searched again for every row.
        QString owners;
        while (!rs.eof()) {
            QString owner = block;
            metti(owner, QStringLiteral("%Titolare.cognome%"), c("CognomeTitolare"));
            metti(owner, QStringLiteral("%Titolare.nome%"), c("NomeTitolare"));
            metti(owner, QStringLiteral("%titolare.luogonascita%"),
                  ComposizioneLuogo(rs, QStringLiteral("ComuneNascitaTitolare"), QStringLiteral("ProvinciaNascitaTitolare")));
            metti(owner, QStringLiteral("%titolare.datanascita%"), c("DataNascitaTitolare", true));
            metti(owner, QStringLiteral("%titolare.indirizzo%"),
                  c("IndirizzoTitolare") + QStringLiteral(" - ") + c("ComuneResidenzaTitolare") + QStringLiteral(" (")
                      + c("SiglaProvinciaResTitolare") + QLatin1Char(')'));
            metti(owner, QStringLiteral("%titolare.codicefiscale%"), c("CodFiscTitolare"));
            metti(owner, QStringLiteral("%titolare.tipodocumento%"), c("DescDocumento"));
            metti(owner, QStringLiteral("%titolare.estremidocumento%"), c("EstremiDocumento"));
            owners += owner;
            rs.MoveNext();
        }
        rs.MoveFirst();
        sostituisci(text, QStringLiteral("%titolari%"), owners);
        return text;
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("ReplaceFields_TitolareEffettivo"));
        return QString();
    }
}

namespace {

// The professional and the subject of the refusal and of the self-certification.
void nomiCompleti(QString &text, const std::function<QString(const char *)> &c)
{
    metti(text, QStringLiteral("%Titolare.NomeCompleto%"), c("CognomeTitolare") + QLatin1Char(' ') + c("NomeTitolare"));
    metti(text, QStringLiteral("%Soggetto.NomeCompleto%"), c("CognomeSoggetto") + QLatin1Char(' ') + c("NomeSoggetto"));
}

QString nazionalita(const QString &country)
{
    return country.trimmed().isEmpty() ? QStringLiteral("Italiana") : country;
}

} // namespace

QString StampaRTF_C::ReplaceFields_RifiutoIncarico(QString text, Recordset &rs)
{
    ErrorReporter::instance().Clear();
    try {
        auto c = [&](const char *name) { return ValoreCampo(rs, QString::fromLatin1(name)); };
        nomiCompleti(text, c);
        QString date = CommonApplication::instance().utility().DateToDisplay(c("DataNascitaSoggetto"));
        if (date.startsWith(QLatin1Char('_')))
            date = c("DataNascitaSoggetto");
        metti(text, QStringLiteral("%Soggetto.NascitaCompleto%"),
              ComposizioneLuogo(rs, QStringLiteral("ComuneNascitaSoggetto"), QStringLiteral("SiglaProvinciaNascitaSoggetto"))
                  + QLatin1Char(' ') + date);
        metti(text, QStringLiteral("%Soggetto.Residenza%"),
              c("IndirizzoSoggetto") + QStringLiteral(" - ")
                  + ComposizioneLuogo(rs, QStringLiteral("ComuneResidenza"), QStringLiteral("SiglaProvinciaResidenza")));
        metti(text, QStringLiteral("%Soggetto.Nazionalita%"), nazionalita(c("PaeseEsteroResidenza")));
        metti(text, QStringLiteral("%Soggetto.Attivita%"),
              Parameters()->item(QStringLiteral("NonIndicareSoggetto")).value().toString() == QLatin1String("1")
                  ? c("AttivitaLavorativaSoggetto")
                  : Parameters()->item(QStringLiteral("PrestazioneRichiesta")).value().toString());
        return text;
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("ReplaceFields_RifiutoIncarico"));
        return QString();
    }
}

QString StampaRTF_C::ReplaceFields_Autocertificazione(QString text, Recordset &rs)
{
    ErrorReporter::instance().Clear();
    try {
        auto c = [&](const char *name, bool date = false) { return ValoreCampo(rs, QString::fromLatin1(name), date); };
        nomiCompleti(text, [&](const char *name) { return c(name); });
        metti(text, QStringLiteral("%Soggetto.NascitaCompleto%"), c("ComuneNascitaSoggetto") + QLatin1Char(' ') + c("DataNascitaSoggetto", true));
        metti(text, QStringLiteral("%Soggetto.Residenza%"),
              c("IndirizzoSoggetto") + QStringLiteral(" - ") + c("ComuneResidenza") + QLatin1Char(' ')
                  + ComposizioneLuogo(rs, QStringLiteral("ProvinciaResidenza"), QStringLiteral("SiglaProvinciaResidenza")));
        metti(text, QStringLiteral("%Soggetto.Nazionalita%"), nazionalita(c("PaeseEsteroResidenza")));
        metti(text, QStringLiteral("%Soggetto.CodiceFiscale%"), c("CodiceFiscale"));
        return text;
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("ReplaceFields_Autocertificazione"));
        return QString();
    }
}
