/*
 * Builds a firm with a known archive and lets a test drive the search filter against it. SetUp
 * adds working clients and services, registers them through the archive engine, writes one
 * rectification by SQL, cancels one service and then creates the filter form. A test fills the
 * form's boxes, takes the resulting condition from text() and passes it to numeri(), which runs it
 * through the grid's own select and gives back registration numbers. Working ids and archive ids
 * are different things, and archived() and codice() lead from the first to the second.
 */
#pragma once

#include "archive_engine/Regarch.h"
#include "main/controls/frmGenericGrid.h"
#include "main/controls/QXTextBox.h"
#include "main/search/FiltroRicerca_f.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/DataFields.h"
#include "platform/components/PasswordHash.h"
#include "platform/data/Recordset.h"
#include "platform/navigator/FilterBase.h"
#include "platform/navigator/GridQuery.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/ParameterCollection.h"
#include "tests/support/NavigatorDesk.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/WorkingServices.h"

#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the global
// namespace, where QString lives. The quotes make an empty text or a trailing blank visible in a
// failure message.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

// A code typed into a code box of the filter and the box left, as the operator does it.
inline void lasciaCodice(FiltroRicerca_f *f, QXTextBox *box, const QString &lookUp, const QString &code)
{
    // Setting the text is not the same as leaving the box, so the steps of leaving are played by
    // hand: Validate, then the look-up's Revalidate, then the filter's own codiceLasciato. What a
    // handler writes into cancel is not looked at.
    box->setText(code);
    bool cancel = false;
    emit box->Validate(cancel);
    f->controlsManager().lookUp(lookUp).Revalidate(false);
    f->codiceLasciato(box);
}

// The archive registrations grid as the filter serves it: the select list, grouping and
// sort of the registrations grid class, over the archive table.
class RegistrazioniGrid_C : public QObject, public IGridClass
{
public:
    // Rows equal in every grouped column come out as one, with their highest IDPrestazione. A
    // rectified registration still gives two rows under one Numero, because its old row has
    // idStato 3 and its new row idStato 1. The columns are qualified with regarchPrestazioni, so
    // the name put after FROM must leave them reachable under that prefix.
    static QString select()
    {
        const QString table = CommonApplication::instance().databaseManager().TableName(QStringLiteral("regarchPrestazioni"));
        return QStringLiteral("SELECT Max(regarchPrestazioni.IDPrestazione) AS IDPrestazione, regarchPrestazioni.Data, "
                              "regarchPrestazioni.DataFinePrestazione, regarchPrestazioni.Descrizione, regarchPrestazioni.importo, "
                              "regarchPrestazioni.DataRettifica AS DataR, regarchPrestazioni.idStato, "
                              "regarchPrestazioni.IDProgressivo AS Numero FROM ")
               + table
               + QStringLiteral(" GROUP BY regarchPrestazioni.Data, regarchPrestazioni.DataFinePrestazione, "
                                "regarchPrestazioni.Descrizione, regarchPrestazioni.importo, regarchPrestazioni.DataRettifica, "
                                "regarchPrestazioni.IDProgressivo, regarchPrestazioni.idStato, regarchPrestazioni.Multipla, "
                                "regarchPrestazioni.idRettificato");
    }
    RegistrazioniGrid_C()
    {
        for (const char *name : {"IDPrestazione", "Numero", "Data", "Descrizione", "importo", "idStato"})
            m_fields.Add(QString::fromLatin1(name)).setCaption(QString::fromLatin1(name));
        // The same sort is written out again in numeri(), which does not read this property; the
        // two have to be changed together.
        m_properties->Add(QStringLiteral("SortCondition")).setValue(QStringLiteral("Numero ASC, Data ASC"));
    }
    void setCurrentNavigator(Navigator *) override {}
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override { return QStringLiteral("Registrazioni"); }
    DataFields *fieldsClass() override { return &m_fields; }
    // Ignored on purpose of the interface only: sqlCommand() builds the statement afresh at each
    // call, so a command set here has no effect.
    void setSqlCommand(const QString &) override {}
    QString sqlCommand() const override { return select(); }
    QString formAction() const override { return QString(); }
    void setFormAction(const QString &) override {}
    QString formFilter() const override { return QStringLiteral("FiltroRicerca_F"); }
    bool DeleteCommand() override { return false; }
    void InitMember() override {}
    QString buttonsVisible() const override { return QStringLiteral("NNNSS"); }
    void PrinterCommand() override {}
    // Replaces the whole collection instead of merging, so the SortCondition added by the
    // constructor is gone unless the new collection brings its own.
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_properties = properties; }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_properties; }

private:
    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
    std::shared_ptr<ParameterCollection> m_properties = std::make_shared<ParameterCollection>();
    DataFields m_fields;
};

// A firm made by the real creation whose archive holds, registered by the archive
// engine: (1) Rossi Mario, a man of Roma, 15,000 euro; (2) D'Angelo Anna, a woman of
// Milano, acting for Verdi Luca of Torino, 2,000 euro; (3) the legal person Alfa of
// Milano, 500 euro; (4) Rossi Mario and Alfa together (a multiple registration);
// (5, 6) a split of Verdi Luca in two parts; (7) Rossi Mario, later rectified;
// (8) Alfa, later cancelled.
class ArchiveSearch : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        // The firm's row goes in before any registration, and its new IDStudio, the highest in the
        // table, becomes the current one in the settings just below. The PIN is stored as a hash.
        BoundStatement::execute(databases().mainConnection(),
                                QStringLiteral("INSERT INTO Studio (CodicePIN, RichiestaPinSingolarmente) VALUES (?, 1)"),
                                {PasswordHash::hash(QStringLiteral("12345"))});
        folder.set(QStringLiteral("IDStudio"), scalar(QStringLiteral("SELECT max(IDStudio) FROM Studio")));
        // The order of the clients and of their registrations must stay as it is. Tests on the
        // archive expect the subject codes 1 for Rossi, 2 for D'Angelo, 3 for Verdi and 4 for
        // Alfa, and a client or registration put in between could shift them.
        rossi = work.addPerson({{"ComuneResidenza", "Roma"}});
        dangelo = work.addPerson({{"Cognome", "D'Angelo"}, {"Nome", "Anna"}, {"Denominazione", "D'Angelo Anna"}, {"Sesso", 2},
                                  {"ComuneResidenza", "Milano"}});
        verdi = work.addPerson({{"Cognome", "Verdi"}, {"Nome", "Luca"}, {"Denominazione", "Verdi Luca"}, {"ComuneResidenza", "Torino"},
                                {"DataNascita", "19751224"}});
        alfa = work.addCompany({{"ComuneResidenza", "Milano"}});
        registra({work.addService({{rossi}}, {{"Descrizione", "Consulenza fiscale"}})});
        registra({work.addService({{dangelo, verdi, "1"}}, {{"Descrizione", "Tenuta contabilità"}, {"ImportoEuro", 2000.0},
                                                        {"DataRegistrazione", "20240410"}})});
        registra({work.addService({{alfa}}, {{"Descrizione", "Revisione"}, {"ImportoEuro", 500.0}, {"DataRegistrazione", "20240505"}})});
        registra({work.addService({{rossi}, {alfa}}, {{"Descrizione", "Perizia"}, {"ImportoEuro", 8000.0}, {"DataRegistrazione", "20240601"}})});
        // Both parts have the same client, description, amount and date, so in the grid's select
        // only columns such as IDProgressivo and Multipla can keep them apart.
        registra({work.addService({{verdi}}, {{"Descrizione", "Rateo"}, {"ImportoEuro", 7000.0}, {"DataRegistrazione", "20240701"}}),
                  work.addService({{verdi}}, {{"Descrizione", "Rateo"}, {"ImportoEuro", 7000.0}, {"DataRegistrazione", "20240701"}})},
                 true);
        // This is the id of the working service, not of an archive row; archived() finds the row
        // once registra() has written it.
        const int rettificata = work.addService({{rossi}}, {{"Descrizione", "Parere"}, {"ImportoEuro", 300.0}, {"DataRegistrazione", "20240801"}});
        registra({rettificata});
        const int annullata = work.addService({{alfa}}, {{"Descrizione", "Visura"}, {"ImportoEuro", 100.0}, {"DataRegistrazione", "20240901"}});
        registra({annullata});
        auto engine = Regarch::createManager();
        // The rectification of a service goes through the service form's work table; its
        // outcome is written as the archive keeps it: the old row superseded, the new one changed.
        const int vecchia = archived(rettificata);
        // Copies the old row under the same idProgressivo, with the old id in idRettificato, state
        // 1 and the amount changed from 300 to 350. The old id had to be read before this insert:
        // afterwards archived() takes the highest id and would give the new row.
        BoundStatement::execute(databases().regarchConnection(),
                                QStringLiteral("INSERT INTO regarchPrestazioni (idProgressivo, Data, DataFinePrestazione, DataRettifica,"
                                               " Descrizione, Divisa, idCliente, idSoggetto, idFrazione, idProfessionista, idRettificato,"
                                               " idStato, idStudio, Importo, TipoRegistrazione, CodiceLegame, Multipla, AnnoProgressivo)"
                                               " SELECT idProgressivo, Data, DataFinePrestazione, '20241001', Descrizione, Divisa, idCliente,"
                                               " idSoggetto, idFrazione, idProfessionista, idPrestazione, 1, idStudio, 350, TipoRegistrazione,"
                                               " CodiceLegame, Multipla, AnnoProgressivo FROM regarchPrestazioni WHERE idPrestazione = ?"),
                                {vecchia});
        // State 3 is not among those archived() accepts, so from here on the service leads to the
        // new row only.
        BoundStatement::execute(databases().regarchConnection(),
                                QStringLiteral("UPDATE regarchPrestazioni SET idStato = 3 WHERE idPrestazione = ?"), {vecchia});
        engine->EliminaPrestazione(archived(annullata), QStringLiteral("20241002"));
        ASSERT_FALSE(engine->lastCallFailed()) << shownErrors().join(QLatin1Char(10)).toStdString();
        // Empties the reporter so that a test starts without entries left by the preparation.
        ErrorReporter::instance().Clear();
        form = new FiltroRicerca_f;
        // The form writes its condition into base, which belongs to the fixture; text() reads it
        // from there.
        form->setBaseFilter(&base);
    }
    void TearDown() override
    {
        // The form was created without a parent, so it is deleted here. It is still null if an
        // assertion ended SetUp early, and deleting null does nothing. Form and navigator go
        // before OpenedFirm takes down the firm they work on.
        delete form;
        nav.navigator.closeAll();
        OpenedFirm::TearDown();
    }

    // A single service goes through SalvaRegistrazione; several services, or a split of any size,
    // go through SalvaRegistrazioni. Services passed in one list are registered in one call, as
    // the two halves of the split are.
    void registra(const QList<int> &services, bool split = false)
    {
        auto engine = Regarch::createManager();
        if (services.size() == 1 && !split)
            engine->SalvaRegistrazione(services.first());
        else
            engine->SalvaRegistrazioni(services, split);
        // A failed assertion leaves this method only, and the caller goes on with its next step.
        // The service id in the message tells which registration it was.
        ASSERT_FALSE(engine->lastCallFailed()) << services.first() << " " << shownErrors().join(QLatin1Char(10)).toStdString();
        ErrorReporter::instance().Clear();
    }
    // What the error lists showed, one entry a line, in order.
    QStringList shownErrors() const
    {
        // The collected errors come first, then for each message shown its kind and text followed
        // by its entries. A message with two entries therefore adds three lines.
        QStringList found = errors();
        for (const auto &shown : desk->shown()) {
            found << shown.kind + QStringLiteral(": ") + shown.text;
            for (const ErrorEntry &entry : shown.entries)
                found << entry.description;
        }
        return found;
    }
    // The archive row in force of a working service.
    static int archived(int service)
    {
        // Multipla is matched with the working service's id. States 2 and 3 are left out, and max
        // picks the newest row among the rest; a result that is not a number becomes 0.
        return scalar(QStringLiteral("SELECT max(idPrestazione) FROM regarchPrestazioni WHERE Multipla = ? AND idStato IN (0, 1, 4)"), {service}).toInt();
    }
    // Searches read the archive.
    static QString scalar(const QString &sql, const QList<KvValue> &values = {})
    {
        // Gives the first field of the first row and ignores the others. Without a row the result
        // is an empty text, so a caller can't tell that from an empty field.
        auto rows = BoundStatement::open(databases().regarchConnection(), sql, values);
        return rows->eof() ? QString() : rows->field(0).value().toString();
    }
    // The archive code of a working client.
    static QString codice(int client)
    {
        return scalar(QStringLiteral("SELECT idSoggettoRegarch FROM Soggetto WHERE IDSoggetto = ?"), {client});
    }

    // The text the filter hands over for the controls as they stand.
    QString text()
    {
        // The marker shows whether Applyfilter wrote anything: a filter that is refused leaves
        // "unchanged", while a filter without conditions can still hand over an empty text.
        base.setFilterText(QStringLiteral("unchanged"));
        form->Applyfilter();
        return base.filterText();
    }
    // The yearly numbers of the registrations the grid's statement finds with a filter text.
    static QList<int> numeri(const QString &filterText)
    {
        // Numbers come back in the order of the sort, and repeated ones are kept. Only the last
        // six digits count, so a Numero ending in 000004 gives 4.
        QList<int> found;
        const QString sql = GridQuery::build(RegistrazioniGrid_C::select(), filterText, QStringLiteral("Numero ASC, Data ASC"));
        for (auto rows = BoundStatement::open(databases().regarchConnection(), sql, {}); !rows->eof(); rows->MoveNext())
            found << rows->field(QStringLiteral("Numero")).value().toString().right(6).toInt();
        return found;
    }

    // Working ids, 0 until SetUp has run; codice() turns them into archive codes.
    int rossi = 0, dangelo = 0, verdi = 0, alfa = 0;
    WorkingServices work{databases()};
    FilterBase base{nullptr, nullptr};
    // Owned by the fixture from the end of SetUp until TearDown.
    FiltroRicerca_f *form = nullptr;
    NavigatorDesk nav;
};
