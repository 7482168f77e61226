#include "main/services/Prestazione_C.h"
#include "archive_engine/Regarch.h"
#include "main/controls/QXTextBox.h"
#include "main/controls/Richiesta_F.h"
#include "main/services/PrestazioniLavoro.h"
#include "main/users/VerificaPIN.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/common/DatabaseManager.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

namespace {

DatabaseManager &databases()
{
    return CommonApplication::instance().databaseManager();
}

KvError abbandono()
{
    return KvError(ErrorNumbers::Abandoned, QStringLiteral("Operazione annullata dall'utente."));
}

} // namespace

Prestazione_C::Prestazione_C(QObject *parent) : QObject(parent), m_parameters(std::make_shared<ParameterCollection>())
{
    m_parameters->Add(QStringLiteral("ModificaEliminaRegarch")).setValue(false);
    m_parameters->Add(QStringLiteral("IDPrestazioneRegarch")).setValue(0);
}

void Prestazione_C::report(const KvError &error, const QString &member)
{
    if (error.number() != ErrorNumbers::AlreadyReported)
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".Prestazione_C.") + member, ErrorEntry::Failure,
                                         true, 0);
}

QString Prestazione_C::sqlCommand() const
{
    DatabaseManager &manager = databases();
    const QString delimiter = manager.driver().sqlDialect().textDelimiter();
    QStringList stati;
    for (const char *stato : {"0", "1", "4"})
        stati << delimiter + QString::fromLatin1(stato) + delimiter;
    return QStringLiteral(" Select  0 as Consolidato, IDPrestazione,  NumeroRegistrazione as numero, DataRegistrazione As datap, "
                          "DataFinePrestazione, ' ' as DataR,  importoeuro  as importo, Descrizione From ")
           + manager.TableName(QStringLiteral("Prestazioni"), -1, 0)
           + QStringLiteral(" Union All Select 1 as Consolidato,  max(IDPrestazione) as IDPrestazione, idProgressivo As numero, "
                            " Data As datap,DataFinePrestazione, DataRettifica as DataR,  importo  as importo, Descrizione from ")
           + manager.TableName(QStringLiteral("regarchPrestazioni"))
           + QStringLiteral(" where idStato IN(") + stati.join(QLatin1Char(',')) + QStringLiteral(")")
           + QStringLiteral(" Group By idProgressivo, Data, DataFinePrestazione, DataRettifica,  importo, Descrizione, Multipla");
}

void Prestazione_C::InitMember()
{
    try {
        using PrestazioniLavoro::Immagine;
        ValueList stati;
        ValueListItem &lavoro = stati.Add(0, QStringLiteral("Da Consolidare"));
        lavoro.setCode(QStringLiteral(" "));
        lavoro.setPicture(Immagine("vuota16.bmp"));
        ValueListItem &archivio = stati.Add(1, QStringLiteral("Consolidate"));
        archivio.setCode(QStringLiteral("X"));
        archivio.setPicture(Immagine("consolidata.bmp"));
        ValueList importi;
        importi.Add(0, QStringLiteral("non determinabile"));

        m_fields.Clear();
        PrestazioniLavoro::AggiungiCampi(m_fields, {{"IDPrestazione", nullptr, -1, 0, 0},
                                                    {"Consolidato", " ", 500, DataField::WholeNumber, DataField::Centre},
                                                    {"Numero", "Numero", 1000, 0, DataField::Right},
                                                    {"DataP", "Data", 1300, DataField::Date, DataField::Centre},
                                                    {"DataFinePrestazione", "Fine", 1300, DataField::Date, DataField::Centre},
                                                    {"Importo", "Importo", 1800, DataField::Amount, DataField::Right},
                                                    {"Descrizione", nullptr, 4800, DataField::Text, DataField::Left},
                                                    {"DataR", "Data Rettifica", 1500, DataField::Date, DataField::Centre}});
        m_fields.item(QStringLiteral("IDPrestazione")).setKey(true);
        DataField &consolidato = m_fields.item(QStringLiteral("Consolidato"));
        consolidato.setValueList(stati);
        consolidato.setShowUnlisted(false);
        DataField &importo = m_fields.item(QStringLiteral("Importo"));
        importo.setValueList(importi);
        importo.setTranslateValues(true);
        importo.setShowUnlisted(true);

        if (m_extended) {
            const std::pair<const char *, KvValue> proprieta[] = {
                {"SortCondition", QStringLiteral("Consolidato ASC, datap ASC, numero ASC")},
                {"AllowSort", true},
                {"AllowMultipleSort", true},
                {"KeyField", QStringLiteral("IDPrestazione")}};
            for (const auto &[key, value] : proprieta) {
                const QString name = QString::fromLatin1(key);
                if (!m_extended->contains(name))
                    m_extended->Add(name);
                m_extended->item(name).setValue(value);
            }
        }
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_InitMember"));
        throw;
    }
}

bool Prestazione_C::DeleteCommand()
{
    if (!PrestazioniLavoro::ConfermaEliminazione())
        return true;
    try {
        const qint32 idPrestazione = PrestazioniLavoro::Chiave(m_fields);
        if (m_fields.item(QStringLiteral("Consolidato")).value().toInt() == 0) {
            // Nothing of the archive is touched: no PIN.
            PrestazioniLavoro::Elimina(idPrestazione);
            return true;
        }
        return annullaRegistrazione(idPrestazione);
    } catch (const KvError &error) {
        report(error, QStringLiteral("IGridClass_DeleteCommand"));
        throw;
    }
}

bool Prestazione_C::annullaRegistrazione(qint32 idPrestazioneRegarch)
{
    // Everything is asked before the first level begins: a dialog inside it would hold
    // the other workstations.
    if (!Utility::VerificaPIN())
        throw abbandono();
    QString data;
    {
        Richiesta_F dialog;
        dialog.setScopo(Richiesta_F::Scopo::Variazione);
        dialog.exec();
        data = dialog.Data_T->text();
    }
    if (data.trimmed().isEmpty())
        throw abbandono();
    const QString dataRettifica = CommonApplication::instance().utility().DateToStorage(data);

    DatabaseManager &manager = databases();
    ErrorReporter::instance().Clear();
    manager.mainTransactions().BeginTrans();
    try {
        std::unique_ptr<_RegarchManager_C> engine = Regarch::createManager();
        // A declined split-group question answers False with nothing done and no failure.
        engine->EliminaPrestazione(idPrestazioneRegarch, dataRettifica);
        if (engine->lastCallFailed()) {
            manager.mainTransactions().RollbackTrans();
            return false;
        }
        manager.mainTransactions().CommitTrans();
        return true;
    } catch (const KvError &) {
        if (manager.mainTransactions().inTransaction())
            manager.mainTransactions().RollbackTrans();
        throw;
    }
}
