#include "main/common/Progressivi.h"
#include "main/common/ModuleErrors.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/TableRecord.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

namespace ModuloMain {

namespace {

DatabaseManager &manager()
{
    return CommonApplication::instance().databaseManager();
}

SqlDialect &dialect()
{
    return manager().driver().sqlDialect();
}

Setting &idStudioSetting()
{
    return CommonApplication::instance().environment().settings()->item(QStringLiteral("IDStudio"));
}

// The setting is the firm record's numeric key: written into SQL as a number only.
qint64 idStudio()
{
    const KvValue value = idStudioSetting().value();
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    if (!ok && !value.isBlank())
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: IDStudio = ") + value.toString());
    return id;
}

void report(const KvError &error, const char *function)
{
    ModuleErrors::collect(error, QStringLiteral("ModuloMain"), QLatin1String(function));
}

std::shared_ptr<Recordset> open(const QString &sql)
{
    return manager().regarchConnection().OpenRecordset(sql);
}

// The first row's column as a 32-bit number, or 0 without a row.
int firstNumber(const QString &sql, const QString &column)
{
    auto rows = open(sql);
    const int value = rows->eof() ? 0 : static_cast<int>(dialect().FieldValue(rows->field(column)).toLongLong());
    rows->Close();
    return value;
}

} // namespace

int fnLockProgressivo(int idStudioRegarch, int anno, bool incremento)
{
    try {
        TableRecord record;
        record.setConnection(manager().regarchConnection());
        record.setTableName(QStringLiteral("regarchProgressivi"));
        record.fields().item(QStringLiteral("idProgressivi")).setValue(fnRecuperaIdProgressivo(idStudioRegarch, anno));
        if (!record.Read(true))
            record.AddNew(false);
        DataFields &fields = record.fields();
        fields.item(QStringLiteral("Anno")).setValue(anno);
        fields.item(QStringLiteral("Tabella")).setValue(2);
        fields.item(QStringLiteral("Serie")).setValue(QString());
        fields.item(QStringLiteral("idStudioRegarch")).setValue(idStudioRegarch);
        const int numero = incremento ? fields.item(QStringLiteral("Progressivo")).value().toInt() + 1
                                      : fnRecuperaMaxNumIdentificativo();
        fields.item(QStringLiteral("Progressivo")).setValue(numero);
        if (!record.Save())
            throw KvError(ErrorNumbers::UserMessage, QString());
        record.Close();
        return numero;
    } catch (const KvError &error) {
        report(error, "fnLockProgressivo");
        return 0;
    }
}

int fnRecuperaIdProgressivo(int idStudioRegarch, int anno)
{
    try {
        const QString empty = dialect().textDelimiter() + dialect().textDelimiter();
        return firstNumber(QStringLiteral("Select idProgressivi From %1 Where Tabella = 2 And Anno = %2 And Serie = %3 "
                                          "And idStudioRegarch = %4")
                               .arg(manager().TableName(QStringLiteral("regarchProgressivi")))
                               .arg(anno)
                               .arg(empty)
                               .arg(idStudioRegarch),
                           QStringLiteral("idProgressivi"));
    } catch (const KvError &error) {
        report(error, "fnRecuperaIdProgressivo");
        return 0;
    }
}

int fnRecuperaMaxNumIdentificativo()
{
    try {
        return firstNumber(QStringLiteral("Select Max(qaNumeroIdentificativo) As MaxNum From %1 Where idStudio = %2")
                               .arg(manager().TableName(QStringLiteral("sgnSegnalazioni")))
                               .arg(idStudio()),
                           QStringLiteral("MaxNum"));
    } catch (const KvError &error) {
        report(error, "fnRecuperaMaxNumIdentificativo");
        return 0;
    }
}

int fnProgressivoSegnalazione(int idSegnalazioni)
{
    try {
        return firstNumber(QStringLiteral("Select qaNumeroIdentificativo From %1 Where idSegnalazioni = %2")
                               .arg(manager().TableName(QStringLiteral("sgnSegnalazioni")))
                               .arg(idSegnalazioni),
                           QStringLiteral("qaNumeroIdentificativo"));
    } catch (const KvError &error) {
        report(error, "fnProgressivoSegnalazione");
        return 0;
    }
}

int fnRestituisciIDStudioRegarch()
{
    try {
        return firstNumber(QStringLiteral("Select idStudio From %1 Where idCodice = %2")
                               .arg(manager().TableName(QStringLiteral("regarchStudio")))
                               .arg(dialect().Quote(idStudioSetting().value().toString().trimmed())),
                           QStringLiteral("idStudio"));
    } catch (const KvError &error) {
        report(error, "fnRestituisciIDStudioRegarch");
        return 0;
    }
}

void SetIDStudio()
{
    try {
        idStudioSetting().setValue(0);
        auto rows = open(QStringLiteral("Select idStudio From %1 Limit 1").arg(manager().TableName(QStringLiteral("Studio"))));
        if (!rows->eof())
            idStudioSetting().setValue(dialect().FieldValue(rows->field(QStringLiteral("idStudio"))));
        rows->Close();
    } catch (const KvError &error) {
        report(error, "SetIDStudio");
    }
}

bool DatiStudioInseriti()
{
    try {
        auto rows = open(QStringLiteral("Select CodiceFiscale From %1 Where idStudio = %2")
                             .arg(manager().TableName(QStringLiteral("Studio")))
                             .arg(idStudio()));
        const bool inserted = !rows->eof() && !rows->value(QStringLiteral("CodiceFiscale")).isBlank();
        rows->Close();
        return inserted;
    } catch (const KvError &error) {
        report(error, "DatiStudioInseriti");
        return false;
    }
}

void sbDatiSegnalante(int idSoggettoSegnalante, QString &codice, QString &descrizione)
{
    try {
        auto rows = open(QStringLiteral("Select Codice, Descrizione From %1 Where idSoggettoSegnalante = %2")
                             .arg(manager().TableName(QStringLiteral("lckSoggettoSegnalante")))
                             .arg(idSoggettoSegnalante));
        if (!rows->eof()) {
            const QString newCode = dialect().FieldValue(rows->field(QStringLiteral("Codice"))).toString();
            descrizione = dialect().FieldValue(rows->field(QStringLiteral("Descrizione"))).toString();
            codice = newCode;
        }
        rows->Close();
    } catch (const KvError &error) {
        report(error, "sbDatiSegnalante");
    }
}

QString decodeLckSesso(int idSesso)
{
    try {
        auto rows = open(QStringLiteral("Select codice from regarchlcksesso where idSesso = %1").arg(idSesso));
        QString code;
        if (!rows->eof()) {
            const KvValue value = rows->value(QStringLiteral("codice"));
            if (!value.hasValue())
                throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Uso non valido di Null"));
            code = value.toString();
        }
        rows->Close();
        return code;
    } catch (const KvError &error) {
        report(error, "decodeLckSesso");
        return QString();
    }
}

QString fnRigheRegistrazioni(const QString &tabellaPrestazioni, qsizetype count)
{
    // A row that holds no year names a registration of its number alone, as before the years were kept.
    return QStringLiteral("SELECT B.idPrestazione FROM %1 A INNER JOIN %1 B ON B.idProgressivo = A.idProgressivo"
                          " AND B.AnnoProgressivo IS A.AnnoProgressivo WHERE A.idPrestazione IN (%2)")
        .arg(tabellaPrestazioni, count > 0 ? QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")) : QStringLiteral("NULL"));
}

QString fnNumeroAnno(const QString &numero, const QString &anno)
{
    return anno.trimmed().isEmpty() ? numero.trimmed() : numero.trimmed() + QLatin1Char('/') + anno.trimmed();
}

} // namespace ModuloMain
