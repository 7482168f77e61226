#include "main/reports/sosVerifica_C.h"
#include "platform/data/Field.h"

#include "main/common/FieldValidators.h"
#include "main/common/ModuleErrors.h"
#include "main/reports/CampiSegnalazione.h"
#include "main/reports/ZoomItem_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/SettingsEnvironment.h"
#include "platform/errors/KvError.h"
#include "platform/os/FileSystemObject.h"
#include "platform/os/Windows1252.h"

#include <QDate>
#include <QFile>
#include <QHash>

namespace {

const QString kModule = QStringLiteral("sosVerifica_C");
const QString kLegame = QStringLiteral("Il campo LEGAME è obbligatorio.");
const QString k999 = QStringLiteral("Il presenza di codice legame 999 il campo descrizione deve essere popolato.");

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

std::shared_ptr<Recordset> open(const QString &selection, const char *table, const QString &condition)
{
    return databases().regarchConnection().OpenRecordset(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selection, databases().TableName(QString::fromLatin1(table), -1, 0), condition),
        2, 0, 100, 0, 0, 0);
}

QString trimmed(Recordset &rs, const char *column)
{
    const KvValue value = rs.value(QString::fromLatin1(column));
    return value.isNull() ? QString() : value.toString().trimmed();
}

bool empty(Recordset &rs, const char *column)
{
    return trimmed(rs, column).isEmpty();
}

qint64 wholeNumber(const QString &text)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        throw KvError(13, QStringLiteral("Tipo non corrispondente"));
    return number;
}

// The four tests of a subject's legal nature: one branch only.
QStringList natura(Recordset &rs)
{
    const QString nature = trimmed(rs, "NATURA_GIURIDICA").toUpper();
    QStringList messages;
    if (nature == QLatin1String("PF")) {
        if (empty(rs, "PF_COGNOME"))
            messages << QStringLiteral("Il campo COGNOME è vuoto.");
        if (empty(rs, "PF_NOME"))
            messages << QStringLiteral("Il campo NOME è vuoto.");
    } else if (nature == QLatin1String("NPF")) {
        if (empty(rs, "NPF_DENOMINAZIONE"))
            messages << QStringLiteral("Il campo DENOMINAZIONE è vuoto.");
    } else {
        messages << QStringLiteral("Il campo NATURA GIURIDICA è vuoto.");
    }
    return messages;
}

} // namespace

// An empty coded field whose list has no codes cannot be filled from the list: the
// operator is told which field and why, besides its own message.
void sosVerifica_C::senzaCodici(const QString &section, const QString &field, const CodiceElenco &list)
{
    if (ZoomItem_C::HaCodici(QStringLiteral("lckSosZoom"), QStringLiteral("Tipo=%1").arg(list.tipo)))
        return;
    add(section, QStringLiteral("Il campo %1 non si può compilare dall'elenco «%2»: la tabella lckSosZoom non ne contiene i "
                                "codici, che vengono dalle tabelle dell'Unità di informazione finanziaria non fornite con il "
                                "programma.")
                     .arg(field, QString::fromUtf8(list.caption)));
}

// The first link row of the condition: missing, or its type empty or 999 without a description.
void sosVerifica_C::legame(const char *table, const QString &condition, const char *typeColumn,
                           const QString &section, const QString &missing, const CodiceElenco &list)
{
    auto link = open(QStringLiteral("*"), table, condition);
    if (link->eof()) {
        add(section, missing);
    } else {
        const QString tipo = trimmed(*link, typeColumn);
        if (tipo.isEmpty()) {
            add(section, kLegame);
            senzaCodici(section, QStringLiteral("LEGAME"), list);
        }
        if (tipo == QLatin1String("999") && empty(*link, "DESCRIZIONE"))
            add(section, k999);
    }
    link->Close();
}

// A text longer than its column, or a date that does not exist or is still to come,
// imported or copied in, would be cut, refused or sent as it is by the export: every row of
// the report is measured against the lengths its table declares, and its dates read.
void sosVerifica_C::valori(const char *table, const QString &condition, const QString &section)
{
    // The dates of the report (yyyymmdd): all of events already happened.
    static const QStringList dates{QStringLiteral("PF_DATANASCITA"),     QStringLiteral("NPF_DATACOSTIT"),
                                   QStringLiteral("DATA_CONT_OPERAZ"),   QStringLiteral("DATA_RICH_OPERAZ"),
                                   QStringLiteral("DATA_CONT_PRIMA_C"),  QStringLiteral("DATA_CONT_ULTIMA_C"),
                                   QStringLiteral("DATA_RICH_PRIMA_C"),  QStringLiteral("DATA_RICH_ULTIMA_C"),
                                   QStringLiteral("DATA_ACCENSIONE"),    QStringLiteral("DATA_ESTINZIONE")};
    try {
        // The lengths the table declares, as the data layer reads them for every bound field.
        auto rs = open(QStringLiteral("*"), table, condition);
        // Every text column, a note's too (0: no declared length).
        QList<QPair<QString, int>> limits;
        for (int i = 0; i < rs->columnCount(); ++i) {
            const Field &column = rs->fields().item(i);
            if (column.type() == Field::VarChar || column.type() == Field::LongVarChar)
                limits.append({column.name(), column.type() == Field::VarChar ? column.definedSize() : 0});
        }
        for (; !rs->eof(); rs->MoveNext())
            for (const auto &[column, limit] : std::as_const(limits)) {
                // Measured as the other checks read it: without its outer blanks.
                const QString text = trimmed(*rs, column.toLatin1().constData());
                QString message = limit > 0 ? ModuloMain::fnErroreLunghezza(text, column, limit) : QString();
                // What the export would refuse is named here by the same words.
                if (message.isEmpty())
                    message = CampiSegnalazione::carattereNonAmmesso(QString::fromLatin1(table), column,
                                                                     rs->value(column).isNull() ? QString() : rs->value(column).toString());
                if (message.isEmpty() && !text.isEmpty() && dates.contains(column, Qt::CaseInsensitive)) {
                    const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
                    message = date.isValid() ? ModuloMain::fnErroreData(date.toString(QStringLiteral("dd/MM/yyyy")), column, false)
                                             : QStringLiteral("La data [%1] «%2» non è valida.").arg(column, text);
                }
                if (!message.isEmpty())
                    add(section, message);
            }
    } catch (const KvError &error) {
        ModuleErrors::collect(error, kModule, QStringLiteral("valori"));
    }
}

bool sosVerifica_C::VerificaSegnalazione(qint64 idSegnalazione)
{
    m_anomalie.clear();
    qint64 primario = -1;
    Segnalazione(idSegnalazione);
    SoggettoPrimario(idSegnalazione, primario);
    SoggettCollegati(idSegnalazione, primario);
    Operazione(idSegnalazione, primario);
    Rapporto(idSegnalazione, primario);
    Note(idSegnalazione);
    const QString propria = QStringLiteral("ID_sosSegnalazione = %1").arg(idSegnalazione);
    valori("sosSEGNALAZIONE", QStringLiteral("ID = %1").arg(idSegnalazione), QStringLiteral("SEGNALAZIONE"));
    const QList<QPair<const char *, const char *>> tables{
        {"sosSOGGETTO", "SOGGETTI"}, {"sosSOGGETTI_SOGGETTI", "SOGGETTI"}, {"sosOPERAZIONE", "OPERAZIONE"},
        {"sosOPERAZIONE_SOGGETTO", "OPERAZIONE"}, {"sosRAPPORTO", "RAPPORTO"}, {"sosRAPPORTO_SOGGETTO", "RAPPORTO"},
        {"sosNOTA", "NOTE"}};
    for (const auto &[table, section] : tables)
        valori(table, propria, QString::fromLatin1(section));
    return true;
}

bool sosVerifica_C::Segnalazione(qint64 id)
{
    const QString section = QStringLiteral("SEGNALAZIONE");
    try {
        auto rs = open(QStringLiteral("ID, IDSOS_ANNO, IDSOS_MOD_INOLTRO, CODICE_SEGNALANTE, TIPO_SOS, PROT_SOSTITUITA, MOTIVO_SOSTITUTIVA"),
                       "sosSEGNALAZIONE", QStringLiteral("ID = %1").arg(id));
        if (rs->eof()) {
            add(section, QStringLiteral("La segnalazione non esiste!"));
        } else {
            if (empty(*rs, "IDSOS_ANNO"))
                add(section, QStringLiteral("Il campo ANNO SEGNALAZIONE è vuoto."));
            if (empty(*rs, "IDSOS_MOD_INOLTRO"))
                add(section, QStringLiteral("Il campo MODALITA INOLTRO è vuoto."));
            if (empty(*rs, "CODICE_SEGNALANTE"))
                add(section, QStringLiteral("Il campo CODICE SEGNALANTE è vuoto."));
            const QString tipo = trimmed(*rs, "TIPO_SOS");
            if (tipo.isEmpty()) {
                add(section, QStringLiteral("Il campo TIPO SEGNALAZIONE è vuoto."));
                senzaCodici(section, QStringLiteral("TIPO SEGNALAZIONE"), {1, "Tipo segnalazione"});
            }
            if (tipo == QLatin1String("S") && empty(*rs, "PROT_SOSTITUITA"))
                add(section, QStringLiteral("Il campo PROTOCOLLO SEGNALAZIONE è vuoto."));
            if (tipo == QLatin1String("S") && empty(*rs, "MOTIVO_SOSTITUTIVA")) {
                add(section, QStringLiteral("Il campo MOTIVO SOSTITUZIONE è vuoto."));
                senzaCodici(section, QStringLiteral("MOTIVO SOSTITUZIONE"), {2, "Motivo sostituzione"});
            }
        }
        rs->Close();
        return true;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, kModule, QStringLiteral("Segnalazione"));
        return false;
    }
}

bool sosVerifica_C::SoggettoPrimario(qint64 id, qint64 &primario)
{
    const QString section = QStringLiteral("SOGGETTO_PRIMARIO");
    primario = -1;
    try {
        auto rs = open(QStringLiteral("ID, PROG_SOGGETTO, NATURA_GIURIDICA, PF_COGNOME, PF_NOME, NPF_DENOMINAZIONE"), "sosSOGGETTO",
                       QStringLiteral("ID_sosSegnalazione = %1 AND SoggettoPrimario <> 0").arg(id));
        if (rs->eof()) {
            add(section, QStringLiteral("Il SOGGETTO PRIMARIO non esiste!"));
        } else {
            primario = wholeNumber(trimmed(*rs, "PROG_SOGGETTO"));
            for (const QString &message : natura(*rs))
                add(section, message);
        }
        rs->Close();
        return true;
    } catch (const KvError &error) {
        primario = -1;
        ModuleErrors::collect(error, kModule, QStringLiteral("SoggettoPrimario"));
        return false;
    }
}

bool sosVerifica_C::SoggettCollegati(qint64 id, qint64 primario)
{
    try {
        auto rs = open(QStringLiteral("ID, PROG_SOGGETTO, NATURA_GIURIDICA, PF_COGNOME, PF_NOME, NPF_DENOMINAZIONE"), "sosSOGGETTO",
                       QStringLiteral("ID_sosSegnalazione = %1 AND SoggettoPrimario = 0 ORDER BY PROG_SOGGETTO").arg(id));
        while (!rs->eof()) {
            const QString prog = trimmed(*rs, "PROG_SOGGETTO");
            const QString section = QStringLiteral("SOGGETTO_COLLEGATO ") + prog;
            for (const QString &message : natura(*rs))
                add(section, message);
            if (primario >= 0) {
                const qint64 numero = wholeNumber(prog);
                legame("sosSOGGETTI_SOGGETTI", QStringLiteral("ID_sosSegnalazione = %1 AND PROG_SOGG_PRIM = %2 AND PROG_SOGG_SEC = %3")
                           .arg(id).arg(primario).arg(numero), "TIPO_LEGAME_SOGG_SOGG", section, QStringLiteral("Non ha legami col soggetto primario."),
                       {25, "Legame con Soggetto principale"});
            }
            rs->MoveNext();
        }
        rs->Close();
        return true;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, kModule, QStringLiteral("SoggettCollegati"));
        return false;
    }
}

bool sosVerifica_C::Operazione(qint64 id, qint64 primario)
{
    const QString section = QStringLiteral("OPERAZIONE");
    try {
        auto rs = open(QStringLiteral("ID"), "sosOPERAZIONE", QStringLiteral("ID_sosSegnalazione = %1").arg(id));
        const bool none = rs->eof();
        rs->Close();
        if (none) {
            add(section, QStringLiteral("Non esiste un'OPERAZIONE per questa segnalazione"));
            return true;
        }
        if (primario >= 0) {
            legame("sosOPERAZIONE_SOGGETTO", QStringLiteral("ID_sosSegnalazione = %1 AND PROG_SOGGETTO = %2").arg(id).arg(primario),
                   "TIPO_LEGAME_OPER_SOGG", section, QStringLiteral("Questa operazione non ha legami col soggetto primario."),
                   {24, "Legame Operazione / Soggetto"});
        }
        return true;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, kModule, QStringLiteral("Operazione"));
        return false;
    }
}

bool sosVerifica_C::Rapporto(qint64 id, qint64 primario)
{
    const QString section = QStringLiteral("RAPPORTO");
    try {
        auto rs = open(QStringLiteral("ID, PROG_RAPPORTO, STATO_RAPPORTO, DATA_ACCENSIONE, RAPP_PRESSO_SEGN, DATA_ESTINZIONE"),
                       "sosRAPPORTO", QStringLiteral("ID_sosSegnalazione = %1").arg(id));
        if (rs->eof()) {
            rs->Close();
            return true;
        }
        const bool presso = trimmed(*rs, "RAPP_PRESSO_SEGN") == QLatin1String("SI");
        if (presso && empty(*rs, "DATA_ACCENSIONE"))
            add(section, QStringLiteral("Se il rapporto è intrattenuto presso il segnalante la data di accensione è obbligatoria."));
        if (presso && trimmed(*rs, "STATO_RAPPORTO") == QLatin1String("E") && empty(*rs, "DATA_ESTINZIONE"))
            add(section, QStringLiteral("Se il rapporto è intrattenuto presso il segnalante ed è estinto la data di estinzione è obbligatoria."));
        rs->Close();
        if (primario >= 0) {
            legame("sosRAPPORTO_SOGGETTO", QStringLiteral("ID_sosSegnalazione = %1 AND PROG_SOGGETTO = %2").arg(id).arg(primario),
                   "TIPO_LEGAME_RAPP_SOGG", section, QStringLiteral("Questa rapporto non ha legami col soggetto primario."),
                   {23, "Legame Rapporto/Soggetto"});
        }
        return true;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, kModule, QStringLiteral("Rapporto"));
        return false;
    }
}

bool sosVerifica_C::Note(qint64 id)
{
    const QString section = QStringLiteral("NOTE");
    try {
        const QList<QPair<const char *, QString>> types = {
            {"01", QStringLiteral("La descrizione dei MOTIVI DEL SOSPETTO è obbligatoria!")},
            {"02", QStringLiteral("La descrizione dei DELL'OPERATIVITA' SOSPETTA è obbligatoria!")}};
        for (const auto &[type, message] : types) {
            auto rs = open(QStringLiteral("*"), "sosNOTA",
                           QStringLiteral("ID_sosSegnalazione = %1 AND TIPO_NOTA = '%2'").arg(id).arg(QString::fromLatin1(type)));
            if (rs->eof() || empty(*rs, "TESTO_NOTA"))
                add(section, message);
            rs->Close();
        }
        return true;
    } catch (const KvError &error) {
        ModuleErrors::collect(error, kModule, QStringLiteral("Note"));
        return false;
    }
}

QString sosVerifica_C::AnomalieHtml() const
{
    const QString crlf = QStringLiteral("\r\n");
    auto open = [&](const QString &heading) {
        return QStringLiteral("<div align=\"justify\"> <font size=\"2\" face=\"Arial, Helvetica, sans-serif\">") + crlf
            + QStringLiteral("<ul><strong>") + heading + QStringLiteral("</strong>") + crlf;
    };
    const QString close = QStringLiteral("</ul></div>");
    QString body;
    if (m_anomalie.isEmpty()) {
        body = open(QStringLiteral("Nessuna anomalia è stata riscontrata.")) + close;
    } else {
        QString previous;
        bool first = true;
        for (const QString &anomalia : m_anomalie) {
            const QStringList pieces = anomalia.split(QLatin1Char(';'));
            const QString section = pieces.value(0);
            if (first || section != previous) {
                if (!first)
                    body += close;
                body += open(section.toHtmlEscaped());
                previous = section;
                first = false;
            }
            body += QStringLiteral("<li>") + pieces.value(1).toHtmlEscaped() + QStringLiteral("</li>") + crlf;
        }
        body += close;
    }
    // The file is written in the single-byte code page, which the page declares: the
    // browser would otherwise guess it from the text.
    return QStringLiteral("<HTML><HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></HEAD><BODY>")
           + crlf + body + crlf + QStringLiteral("</BODY></HTML>");
}

QString sosVerifica_C::UrlAnomalieHtml() const
{
    const QString folder = CommonApplication::instance().environment().tempFolder();
    QString path;
    do {
        path = FileSystemObject::BuildPath(folder, FileSystemObject::GetTempName()) + QStringLiteral(".html");
    } while (QFile::exists(path));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(Windows1252::encode(AnomalieHtml())) < 0)
        throw KvError(75, QStringLiteral("Impossibile scrivere il file: ") + path);
    return path;
}
