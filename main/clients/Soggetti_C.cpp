#include "main/clients/Soggetti_C.h"
#include "main/common/FormHelpers.h"
#include "archive_engine/Regarch.h"
#include "main/controls/Richiesta_F.h"
#include "main/controls/QXTextBox.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/data/Recordset.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

#include <QDir>
#include <functional>

namespace {

const QString kIntestazione = QStringLiteral("Il soggetto è legato ad altre gestioni. Non è possibile eliminarlo.");

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

QString tabella(const char *name)
{
    return databases().TableName(QString::fromLatin1(name));
}

QString sorgente(const QString &member)
{
    return Utility::ProgramName() + QStringLiteral(".Soggetti_C.") + member;
}

// One reason against the deletion, below the heading.
void motivo(const QString &text, const QString &member)
{
    Soggetti_C::sbAggiungiIntestazioneErrore();
    ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, text, sorgente(member), ErrorEntry::Failure, false, 0);
}

// A column of the current row as text, Null as empty.
using Colonna = std::function<QString(const char *name)>;

// One reason per row of the query (the caller limits them); True when there was one.
bool motivi(const QString &sql, const QList<KvValue> &values, const QString &member,
            const std::function<QString(const Colonna &)> &riga)
{
    try {
        auto rows = BoundStatement::open(databases().regarchConnection(), sql, values);
        const Colonna testo = [&](const char *name) {
            const KvValue value = rows->value(QString::fromLatin1(name));
            return value.isNull() ? QString() : value.toString();
        };
        bool trovato = false;
        for (; !rows->eof(); rows->MoveNext()) {
            motivo(riga(testo), member);
            trovato = true;
        }
        return trovato;
    } catch (const KvError &error) {
        ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente(member), ErrorEntry::Failure, true, 0);
        throw;
    }
}

} // namespace

DataField &Soggetti_C::colonna(DataFields &fields, const char *name, const QString &caption, int width, int type, int alignment)
{
    DataField &field = fields.Add(QString::fromLatin1(name));
    if (!caption.isNull())
        field.setCaption(caption);
    field.setWidth(width);
    field.setType(type);
    field.setAlignment(alignment);
    return field;
}

QString Soggetti_C::immagine(const char *file)
{
    return CommonApplication::instance().environment().htmlFolder() + QStringLiteral("img") + QDir::separator() + QString::fromLatin1(file);
}

void Soggetti_C::consentiOrdinamento(ParameterCollection *extended)
{
    if (!extended)
        return;
    if (!extended->contains(QStringLiteral("AllowSort")))
        extended->Add(QStringLiteral("AllowSort"));
    extended->item(QStringLiteral("AllowSort")).setValue(true);
}

Soggetti_C::Soggetti_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    m_parameters->Add(QStringLiteral("idSoggetto"));
}

Soggetti_C::~Soggetti_C() = default;

void Soggetti_C::report(const KvError &error, const QString &member, bool flag)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(), sorgente(member), ErrorEntry::Failure, flag, 0);
}

QString Soggetti_C::sqlCommand() const
{
    return QStringLiteral("Select * from soggetto_q where StatoSoggetto<>5");
}

void Soggetti_C::InitMember()
{
    try {
        DataFields &fields = m_fields;
        fields.Clear();
        ValueList presenza;
        ValueListItem &assente = presenza.Add(0, QStringLiteral("Non Presente in Regarch "));
        assente.setCode(QStringLiteral("N"));
        assente.setPicture(immagine("vuota16.bmp"));
        ValueListItem &presente = presenza.Add(1, QStringLiteral("Presente in Regarch"));
        presente.setCode(QStringLiteral("X"));
        presente.setPicture(immagine("consolidata.bmp"));
        DataField &regarch = colonna(fields, "SoggettoRegarch", QStringLiteral(" "), 500, DataField::WholeNumber, DataField::Centre);
        regarch.setValueList(presenza);
        regarch.setShowUnlisted(false);

        colonna(fields, "IDSoggetto", QStringLiteral("Codice"), 1000, DataField::WholeNumber, DataField::Right)
            .setTable(QStringLiteral("Soggetto"));
        colonna(fields, "Denominazione", QString(), 3890, DataField::Text, DataField::Left);
        colonna(fields, "TipoSoggetto", QStringLiteral("Tipo soggetto"), -1, DataField::WholeNumber, DataField::Right);
        colonna(fields, "idFiscale", QStringLiteral("Codice Fiscale Partita Iva"), 2000, DataField::Text, DataField::Left);
        colonna(fields, "Residenza", QStringLiteral("Indirizzo Residenza"), 3890, DataField::Text, DataField::Left);
        colonna(fields, "DataIdentificazione", QStringLiteral("Data Identificazione"), 2000, DataField::Date, DataField::Centre);

        ValueList esposta;
        esposta.Add(1, QStringLiteral("Si")).setCode(QStringLiteral("Si"));
        esposta.Add(0, QString()).setCode(QStringLiteral("No"));
        DataField &pep = colonna(fields, "PoliticamenteEsposta", QStringLiteral("Politicamente\r\nEsposta"), 2000,
                                 DataField::WholeNumber, DataField::Centre);
        pep.setValueList(esposta);
        pep.setTranslateValues(true);
        pep.setShowUnlisted(false);

        consentiOrdinamento(m_extended.get());
        // The grid reads its pages by client code.
        if (m_extended) {
            if (!m_extended->contains(QStringLiteral("KeyField")))
                m_extended->Add(QStringLiteral("KeyField"));
            m_extended->item(QStringLiteral("KeyField")).setValue(QStringLiteral("idsoggetto"));
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"), true);
    }
}

void Soggetti_C::sbAggiungiIntestazioneErrore()
{
    ErrorReporter &errors = ErrorReporter::instance();
    if (errors.errorCount() == 0)
        errors.Report(ErrorNumbers::UserMessage, 0, kIntestazione, sorgente(QStringLiteral("sbAggiungiIntestazioneErrore")),
                      ErrorEntry::Failure, false, 0);
}

bool Soggetti_C::DeleteCommand()
{
    // The row chosen is named: the operator sees whom a "Sì" deletes.
    const DataField *nome = m_fields.find(QStringLiteral("Denominazione"));
    if (Interaction::instance().msgBox(ModuloMain::fnDomandaEliminazione(nome ? nome->value().toString() : QString()),
                                       static_cast<int>(Interaction::YesNo) | Interaction::Exclamation | Interaction::DefaultButton2)
        != Interaction::Yes)
        return true;
    ErrorReporter &errors = ErrorReporter::instance();
    try {
        const KvValue key = m_parameters->item(1).value();
        bool numero = false;
        const qint32 idSoggetto = key.toString().trimmed().toInt(&numero);
        if (!numero)
            throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: idSoggetto = ") + key.toString());
        m_manager = Regarch::createManager();
        bool inArchivio = false;
        // A negative link (not yet consolidated) may still match an archive subject.
        if (fnLegameRegarch(idSoggetto) != 0) {
            inArchivio = m_manager->EsisteSoggetto(idSoggetto);
            if (m_manager->lastCallFailed())
                throw KvError(ErrorNumbers::AlreadyReported, QString());
        }
        if (!fnVerificaIntegritaReferenziale(idSoggetto, inArchivio))
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        QString data;
        if (inArchivio) {
            data = CommonApplication::instance().utility().DateToStorage(fnRichiestaDataRettifica());
            if (data.isEmpty()) {
                m_manager.reset();
                return false;
            }
        }
        const bool eliminato = fnEliminazioneSoggetto(idSoggetto, inArchivio, data);
        m_manager.reset();
        return eliminato;
    } catch (const KvError &error) {
        errors.setQuiet(true);
        // The reasons of a refusal are collected already.
        if (error.number() != ErrorNumbers::AlreadyReported)
            report(error, QStringLiteral("IGridClass_DeleteCommand"), false);
        m_manager.reset();
        errors.ShowSaveErrors();
        return false;
    }
}

qint64 Soggetti_C::fnLegameRegarch(qint32 idSoggetto)
{
    auto rows = BoundStatement::open(databases().regarchConnection(),
                                     QStringLiteral("SELECT idSoggettoRegarch FROM %1 WHERE idSoggetto = ?").arg(tabella("Soggetto")),
                                     {idSoggetto});
    if (rows->eof())
        return 0;
    const KvValue link = rows->value(QStringLiteral("idSoggettoRegarch"));
    return link.isNull() ? 0 : link.toLongLong();
}

bool Soggetti_C::fnVerificaIntegritaReferenziale(qint32 idSoggetto, bool inArchivio)
{
    ErrorReporter &errors = ErrorReporter::instance();
    errors.setQuiet(false);
    // Both always run, so that every reason is listed.
    const bool rappresentante = fnAggancioTabellaSoggetti(idSoggetto);
    const bool prestazioni = fnSoggettiInPrestazioni(idSoggetto);
    bool eliminabile = !rappresentante && !prestazioni;
    if (inArchivio) {
        const bool archivio = m_manager->SoggettoEliminabile(idSoggetto);
        if (m_manager->lastCallFailed())
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        if (!archivio) {
            sbAggiungiIntestazioneErrore();
            eliminabile = false;
        }
    }
    errors.setQuiet(true);
    return eliminabile;
}

bool Soggetti_C::fnAggancioTabellaSoggetti(qint32 idSoggetto)
{
    return motivi(QStringLiteral("SELECT IDRappresentanteLegale, Denominazione FROM %1 WHERE TipoSoggetto = 2 AND "
                                 "idRappresentanteLegale = ? LIMIT 5")
                      .arg(tabella("Soggetto")),
                  {idSoggetto}, QStringLiteral("fnAggancioTabellaSoggetti"), [](const Colonna &testo) {
                      return QStringLiteral("Il soggetto è stato indicato come rappresentante legale della società ")
                             + testo("Denominazione");
                  });
}

bool Soggetti_C::fnSoggettiInPrestazioni(qint32 idSoggetto)
{
    const QString delimitatore = databases().driver().sqlDialect().textDelimiter();
    return motivi(QStringLiteral("SELECT B.DataRegistrazione AS DataReg, B.Descrizione AS DescPrest, B.NumeroRegistrazione AS NumReg "
                                 "FROM %1 AS A LEFT JOIN %2 AS B ON A.IDPrestazione = B.IDPrestazione "
                                 "WHERE A.IDCliente = ? OR A.IDSoggetto = ? LIMIT 5")
                      .arg(tabella("DettaglioPrestazioni"), tabella("Prestazioni")),
                  {idSoggetto, idSoggetto}, QStringLiteral("fnSoggettiInPrestazioni"), [&](const Colonna &testo) {
                      return QStringLiteral("Il soggetto è stato specificato all'interno della prestazione numero ")
                             + testo("NumReg") + QStringLiteral(" - ") + delimitatore + testo("DescPrest") + delimitatore
                             + QStringLiteral(" del ") + CommonApplication::instance().utility().DateToDisplay(testo("DataReg"));
                  });
}

QString Soggetti_C::fnRichiestaDataRettifica()
{
    try {
        Richiesta_F dialog;
        dialog.setScopo(Richiesta_F::Scopo::Variazione);
        dialog.exec();
        return dialog.Data_T->text();
    } catch (const KvError &error) {
        report(error, QStringLiteral("fnRichiestaDataRettifica"), true);
        throw;
    }
}

bool Soggetti_C::fnEliminazioneSoggetto(qint32 idSoggetto, bool inArchivio, const QString &dataRettifica)
{
    DatabaseManager &manager = databases();
    ErrorReporter &errors = ErrorReporter::instance();
    try {
        // The PIN is asked before the first level begins: a dialog inside it would hold
        // the other workstations.
        if (inArchivio && !Utility::VerificaPIN())
            throw KvError(ErrorNumbers::Abandoned, QStringLiteral("Operazione annullata dall'utente."));
        manager.regarchTransactions().BeginTrans();
        manager.mainTransactions().BeginTrans();
        // Asked again now that no other workstation can add a reference.
        errors.setQuiet(false);
        const bool rappresentante = fnAggancioTabellaSoggetti(idSoggetto);
        const bool prestazioni = fnSoggettiInPrestazioni(idSoggetto);
        errors.setQuiet(true);
        if (rappresentante || prestazioni)
            throw KvError(ErrorNumbers::AlreadyReported, QString());
        // Registered meanwhile by another workstation: deleted as it stands, the client would
        // stay in force in the archive; the next try asks the date of its cancellation.
        if (!inArchivio && fnLegameRegarch(idSoggetto) != 0) {
            const bool registrato = m_manager->EsisteSoggetto(idSoggetto);
            if (m_manager->lastCallFailed())
                throw KvError(ErrorNumbers::AlreadyReported, QString());
            if (registrato)
                throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il soggetto è stato consolidato da un'altra postazione durante "
                                                                        "l'eliminazione: ripetere l'eliminazione."));
        }
        // Deleted meanwhile by another workstation, which cancelled it in the archive too.
        if (BoundStatement::execute(manager.mainConnection(),
                                    QStringLiteral("DELETE FROM %1 WHERE IDSoggetto = ?").arg(tabella("Soggetto")), {idSoggetto})
            == 0)
            throw KvError(ErrorNumbers::UserMessage, QStringLiteral("Il soggetto non esiste più: è stato eliminato da un'altra postazione."));
        BoundStatement::execute(manager.mainConnection(),
                                QStringLiteral("DELETE FROM %1 WHERE idSoggetto = ?").arg(tabella("TitolariEffettivi")), {idSoggetto});
        if (inArchivio) {
            m_manager->EliminaSoggetto(idSoggetto, dataRettifica);
            if (m_manager->lastCallFailed())
                throw KvError(ErrorNumbers::AlreadyReported, QString());
        }
        manager.regarchTransactions().CommitTrans();
        manager.mainTransactions().CommitTrans();
        return true;
    } catch (const KvError &error) {
        errors.setQuiet(true);
        if (error.number() != ErrorNumbers::AlreadyReported)
            report(error, QStringLiteral("fnEliminazioneSoggetto"), false);
        if (manager.regarchTransactions().inTransaction())
            manager.regarchTransactions().RollbackTrans();
        if (manager.mainTransactions().inTransaction())
            manager.mainTransactions().RollbackTrans();
        errors.ShowSaveErrors();
        return false;
    }
}
