#include "main/common/LookUpBuilders.h"
#include "main/common/TaxCode.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/errors/ErrorReporter.h"
#include "tests/support/FirmSuite.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestTextBox.h"
#include "tests/support/ZoomSearch.h"

#include <QCoreApplication>
#include <QLabel>
#include <functional>
#include <gtest/gtest.h>

using namespace ModuloMain;

namespace {

class LookUpBuilders : public FirmSuite
{
protected:
    static void run(const QString &sql) { CommonApplication::instance().databaseManager().mainConnection().Execute(sql); }
    static int count(const QString &table, const QString &filter)
    {
        auto rows = CommonApplication::instance().databaseManager().mainConnection().OpenRecordset(
            QStringLiteral("SELECT COUNT(*) AS n FROM %1 WHERE %2").arg(table, filter));
        return rows->value(QStringLiteral("n")).toInt();
    }
    // Types the text and leaves the box, as the operator does.
    static KvValue pick(LookUp &lookUp, const QString &text)
    {
        lookUp.textBox()->setText(text);
        lookUp.Revalidate(true);
        return lookUp.value();
    }

    std::shared_ptr<ScriptedInteraction> operatorView = ScriptedInteraction::install();
    QWidget form;
    TestTextBox box{QStringLiteral("QXBox"), &form};
    QLabel label{QStringLiteral("Etichetta"), &form};
};

// "name width type key" of each column, in order.
QStringList columnsOf(LookUp &lookUp)
{
    QStringList columns;
    for (const DataField &column : lookUp.columns())
        columns << QStringLiteral("%1 %2 %3%4").arg(column.name()).arg(column.width()).arg(column.type())
                       .arg(column.key() ? QStringLiteral(" key") : QString());
    return columns;
}

QString switches(const LookUp &lookUp)
{
    return QStringLiteral("%1%2%3").arg(int(lookUp.option1())).arg(int(lookUp.option2())).arg(int(lookUp.option3()));
}

} // namespace

TEST_F(LookUpBuilders, EachBuilderSetsItsTableColumnsAndKey)
{
    struct Case
    {
        std::function<std::shared_ptr<LookUp>()> build;
        const char *table, *display, *switches;
        QStringList columns;
        const char *filter;
    };
    const QString inForce = QStringLiteral("idStato = '0' or idStato = '1' or idStato = '4'");
    const Case cases[] = {
        {[&] { return fnCreateLookUpSettoreDiInteresse(&box, &label, "Attivita", true); }, "lckAttivita", "Descrizione", "000",
         {"IDAttivita -1 2 key", "Codice 1000 1", "Descrizione 5000 1"}, ""},
        {[&] { return fnCreateLookUpTipoDocumento(&box, &label, "Documento"); }, "regarchlckDocumento", "Codice", "010",
         {"IDDocumento -1 2 key", "Codice 1000 1", "Descrizione 5000 1"}, ""},
        {[&] { return fnCreateLookUpPaeseEstero(&box, &label, "Paese"); }, "lckPaesiEsteri", "Descrizione", "000",
         {"IDPaeseEstero -1 2 key", "Descrizione 5000 1"}, ""},
        {[&] { return fnCreateLookUpComune(&label, &box, "Comune", false); }, "lckComuni", "Descrizione", "000",
         {"IDComune -1 2 key", "Descrizione 4000 1", "CAP 1500 1", "SiglaProvincia 1500 1"}, ""},
        {[&] { return fnCreateLookUpSiglaProvincia(&label, &box, "Sigla"); }, "lckProvince", "SiglaProvincia", "000",
         {"NomeProvincia 3000 1", "SiglaProvincia 1000 1 key"}, ""},
        {[&] { return fnCreateLookUpCAP(&box, &label, "CAP", false, true); }, "lckComuni", "CAP", "000",
         {"idComune -1 2 key", "CAP 2000 1", "Descrizione 4500 1", "SiglaProvincia 1500 1"}, ""},
        {[&] { return fnCreateLookUpProvinciaResidenza(&box, &label, "Provincia", false, true); }, "lckProvince", "NomeProvincia",
         "000", {"SiglaProvincia 1500 1 key", "NomeProvincia 5000 1"}, ""},
        {[&] { return fnCreateLookUpCodiceSoggetto(&box, &label, "Soggetto", true); }, "regarchSoggetti", "idCodice", "010",
         {"idCodice -1 1 key", "Denominazione 4000 1", "idStato -1 1"}, "in force"},
        {[&] { return fnCreateLookUpCodiceSoggetto(&box, &label, "Soggetto", false); }, "regarchSoggetti", "Denominazione", "000",
         {"idCodice -1 1 key", "Denominazione 4000 1", "idStato -1 1"}, "in force"},
        {[&] { return fnCreateLookUpIncaricati(&box, &label, "Incaricato", false); }, "incaricato", "cognome", "000",
         {"idincaricato -1 2 key", "cognome 5000 1", "nome 4000 1"}, ""},
        {[&] { return fnCreateLookUpCodiceSoggettoAO(&box, &label, "Cliente", true, false); }, "Soggetto", "idSoggetto", "010",
         {"idSoggetto 1250 2 key", "Cognome -1 1", "Denominazione 4000 1", "CodiceFiscale -1 1"}, ""},
        {[&] { return fnCreateLookUpCodiceSoggettoAO(&box, &label, "Cliente", true, true); }, "Soggetto", "Cognome", "010",
         {"idSoggetto 1250 2 key", "Cognome -1 1", "Denominazione 4000 1", "CodiceFiscale -1 1"}, ""},
        {[&] { return fnCreateLookUpPersonaGiuridica(&box, &label, "PG", true, true); }, "Soggetto", "Denominazione", "010",
         {"idSoggetto 1250 2 key", "Denominazione 4000 1", "CodiceFiscale -1 1"}, "TipoSoggetto = 2"},
        {[&] { return fnCreateLookUpPersonaFisica(&box, &label, "PF", false, true); }, "Soggetto", "Denominazione", "010",
         {"idSoggetto 1250 2 key", "Denominazione 4000 1", "CodiceFiscale -1 1"}, "TipoSoggetto = 1"},
        {[&] { return fnCreateLookUpCodiceFiscale(&box, &label, "CF"); }, "regarchSoggetti", "CodiceFiscale", "000",
         {"IDSoggetto -1 2 key", "CodiceFiscale 2500 1", "Denominazione 4000 1", "idStato -1 1"}, "in force"},
    };
    for (const Case &c : cases) {
        const std::shared_ptr<LookUp> lookUp = c.build();
        ASSERT_TRUE(lookUp);
        SCOPED_TRACE(lookUp->name().toStdString());
        EXPECT_EQ(lookUp->tableName(), c.table);
        EXPECT_EQ(lookUp->displayField(), c.display);
        EXPECT_EQ(switches(*lookUp), c.switches);
        EXPECT_EQ(columnsOf(*lookUp), c.columns);
        EXPECT_EQ(lookUp->filter(), QString::fromLatin1(c.filter) == QLatin1String("in force") ? inForce : QString::fromLatin1(c.filter));
        EXPECT_EQ(lookUp->textBox(), &box);
        EXPECT_EQ(lookUp->label(), &label);
        for (const DataField &column : lookUp->columns())
            EXPECT_EQ(column.caption(), column.name());
    }
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

// The search of a list looks in every shown column, without regard to case or accents:
// the activities and the clients of the letters by code and by a word of the text.
TEST_F(LookUpBuilders, TheListsFindACodeOrAWordTypedWithoutCaseOrAccents)
{
    run(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, Denominazione, Cognome, CodiceFiscale) VALUES (1, 'Rossi Niccolò', 'Rossi', 'RSSNCC80A01H501U')"));
    run(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, Denominazione, CodiceFiscale) VALUES (2, 'Alfa Srl', '12345678903')"));
    const auto id = [](const char *name) {
        return CommonApplication::instance().databaseManager().mainConnection()
            .OpenRecordset(QStringLiteral("SELECT idSoggetto FROM Soggetto WHERE Denominazione = '%1'").arg(QString::fromUtf8(name)))
            ->field(0).value().toString();
    };
    const QString rossi = id("Rossi Niccolò"), alfa = id("Alfa Srl");
    const auto activities = fnCreateLookUpSettoreDiInteresse(&box, &label, "Attivita", true);
    const auto people = fnCreateLookUpPersonaFisica(&box, &label, "Cliente");
    const auto companies = fnCreateLookUpPersonaGiuridica(&box, &label, "Cliente");
    struct Case
    {
        LookUp *list;
        QString typed, row;
        bool only;   // the row is the only one listed
    };
    const QList<Case> cases = {
        {activities.get(), "03", "03|Libero professionista", false},
        {activities.get(), "libero", "03|Libero professionista", true},
        {activities.get(), "ATTIVITA IMMOBILIARI", "15|Attività immobiliari", true},
        {people.get(), rossi, rossi + "|Rossi Niccolò", false},
        {people.get(), "rossi", rossi + "|Rossi Niccolò", true},
        {people.get(), "NICCOLO", rossi + "|Rossi Niccolò", true},
        {companies.get(), alfa, alfa + "|Alfa Srl", false},
        {companies.get(), "alfa", alfa + "|Alfa Srl", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ZoomSearch zoom(c.typed);
        c.list->Zoom();
        ASSERT_EQ(zoom.shown, 1);
        if (c.only)
            EXPECT_EQ(zoom.listed, QStringList{c.row}) << zoom.listed.join(QLatin1Char(' ')).toStdString();
        else
            EXPECT_TRUE(zoom.listed.contains(c.row)) << zoom.listed.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

// Every list of the builders is headed by words, not by its column names, and no heading is cut.
TEST_F(LookUpBuilders, EveryListIsHeadedByWordsThatFit)
{
    const std::shared_ptr<LookUp> lists[] = {
        fnCreateLookUpSettoreDiInteresse(&box, &label, "Attivita", true),
        fnCreateLookUpTipoDocumento(&box, &label, "Documento"),
        fnCreateLookUpPaeseEstero(&box, &label, "Paese"),
        fnCreateLookUpComune(&label, &box, "Comune", false),
        fnCreateLookUpSiglaProvincia(&label, &box, "Sigla"),
        fnCreateLookUpCAP(&box, &label, "CAP", false, true),
        fnCreateLookUpProvinciaResidenza(&box, &label, "Provincia", false, true),
        fnCreateLookUpCodiceSoggetto(&box, &label, "Soggetto", true),
        fnCreateLookUpIncaricati(&box, &label, "Incaricato", false),
        fnCreateLookUpCodiceSoggettoAO(&box, &label, "Cliente", true, false),
        fnCreateLookUpPersonaGiuridica(&box, &label, "PG"),
        fnCreateLookUpPersonaFisica(&box, &label, "PF"),
        fnCreateLookUpCodiceFiscale(&box, &label, "CF"),
    };
    ZoomSearch zoom;
    for (const auto &list : lists) {
        ASSERT_TRUE(list);
        list->Zoom();
    }
    EXPECT_EQ(zoom.shown, int(std::size(lists)));
    EXPECT_TRUE(zoom.faults.isEmpty()) << zoom.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

TEST_F(LookUpBuilders, FreeTextAndRequiredSettings)
{
    struct Case
    {
        std::shared_ptr<LookUp> lookUp;
        bool freeText;
        int required;
        const char *message;
    };
    const Case cases[] = {
        {fnCreateLookUpSettoreDiInteresse(&box, &label, "Attivita", false), false, 1,
         "L'attività lavorativa / Settore di Interesse non è stata inserito."},
        {fnCreateLookUpSettoreDiInteresse(&box, &label, "Attivita", true), false, 0, ""},
        {fnCreateLookUpComune(&label, &box, "Comune", true), true, 0, ""},
        {fnCreateLookUpCAP(&box, &label, "CAP", true, false), true, 0, ""},
        {fnCreateLookUpCAP(&box, &label, "CAP", true, true), false, 1, "Il CAP non è stato inserito."},
        {fnCreateLookUpProvinciaResidenza(&box, &label, "Provincia", true, false), true, 0, ""},
        {fnCreateLookUpProvinciaResidenza(&box, &label, "Provincia", true, true), false, 1, "La Provincia non è stata inserita."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lookUp->name().toStdString());
        EXPECT_EQ(c.lookUp->freeText(), c.freeText);
        EXPECT_EQ(c.lookUp->requiredType(), c.required);
        EXPECT_EQ(c.lookUp->requiredMessage(), QString::fromUtf8(c.message));
    }
}

TEST_F(LookUpBuilders, RequiredLookUpsLeftEmptyGiveTheirMessages)
{
    FormControlsManager manager;
    TestTextBox provinceBox{QStringLiteral("QXProvinciaResidenza"), &form};
    manager.AddLookUp(fnCreateLookUpSettoreDiInteresse(&box, &label, "Attivita", false));
    manager.AddLookUp(fnCreateLookUpProvinciaResidenza(&provinceBox, &label, "Provincia", false, true));
    EXPECT_FALSE(manager.Validate(false));
    QStringList messages;
    for (const ErrorEntry &entry : ErrorReporter::instance().entries())
        messages << entry.description;
    EXPECT_EQ(messages, (QStringList{QStringLiteral("L'attività lavorativa / Settore di Interesse non è stata inserito."),
                                     QStringLiteral("La Provincia non è stata inserita.")}));
}

TEST_F(LookUpBuilders, PlacesAndKindsResolveOnTheShippedTables)
{
    EXPECT_EQ(pick(*fnCreateLookUpSiglaProvincia(&label, &box, "Sigla"), "mi").toString(), QStringLiteral("MI"));
    EXPECT_EQ(pick(*fnCreateLookUpProvinciaResidenza(&box, &label, "Provincia", false, true), "L'Aquila").toString(),
              QStringLiteral("AQ"));
    const auto town = fnCreateLookUpComune(&label, &box, "Comune", false);
    EXPECT_FALSE(pick(*town, "Agliè").isBlank());
    EXPECT_EQ(town->columns().item(QStringLiteral("CAP")).value().toString(), QStringLiteral("10011"));
    const auto cap = fnCreateLookUpCAP(&box, &label, "CAP", false, true);
    EXPECT_FALSE(pick(*cap, "67100").isBlank());
    EXPECT_EQ(cap->columns().item(QStringLiteral("Descrizione")).value().toString(), QStringLiteral("L'Aquila"));
    EXPECT_FALSE(pick(*fnCreateLookUpPaeseEstero(&box, &label, "Paese"), "francia").isBlank());
    EXPECT_EQ(pick(*fnCreateLookUpTipoDocumento(&box, &label, "Documento"), "03").toInt(), 3);
    EXPECT_EQ(pick(*fnCreateLookUpSettoreDiInteresse(&box, &label, "Attivita", false), "Imprenditore").toInt(), 4);
}

TEST_F(LookUpBuilders, ArchiveSubjectsInForceOnly)
{
    for (int state = 0; state <= 4; ++state)
        run(QStringLiteral("INSERT INTO regarchSoggetti (idCodice, idStato, Denominazione, CodiceFiscale) "
                           "VALUES ('%1', %1, 'Soggetto %1', 'CF%1')").arg(state));
    for (bool byCode : {true, false}) {
        const auto subjects = fnCreateLookUpCodiceSoggetto(&box, &label, "Soggetto", byCode);
        EXPECT_EQ(count(QStringLiteral("regarchSoggetti"), subjects->filter()), 3);
        for (int state = 0; state <= 4; ++state) {
            const QString shown = byCode ? QString::number(state) : QStringLiteral("Soggetto %1").arg(state);
            EXPECT_EQ(pick(*subjects, shown).isBlank(), state == 2 || state == 3) << state;
        }
    }
    const auto codes = fnCreateLookUpCodiceFiscale(&box, &label, "CF");
    EXPECT_TRUE(pick(*codes, "CF1").toInt() > 0);
    EXPECT_TRUE(pick(*codes, "CF3").isBlank());
}

TEST_F(LookUpBuilders, StaffLookUpIdentifiesThePerson)
{
    run(QStringLiteral("INSERT INTO incaricato (Cognome, Nome) VALUES ('Verdi', 'Anna')"));
    run(QStringLiteral("INSERT INTO incaricato (Cognome, Nome) VALUES ('Neri', 'Paolo')"));
    const auto bySurname = fnCreateLookUpIncaricati(&box, &label, "Incaricato", false);
    EXPECT_TRUE(bySurname->sqlText().startsWith(QStringLiteral("SELECT IDIncaricato, cognome, nome FRom ")));
    const KvValue id = pick(*bySurname, "Neri");
    ASSERT_FALSE(id.isBlank());
    EXPECT_EQ(bySurname->columns().item(QStringLiteral("nome")).value().toString(), QStringLiteral("Paolo"));

    const auto byId = fnCreateLookUpIncaricati(&box, &label, "Incaricato", true);
    byId->setValue(id);
    EXPECT_EQ(box.text(), id.toString());
    EXPECT_EQ(byId->columns().item(QStringLiteral("cognome")).value().toString(), QStringLiteral("Neri"));
}

TEST_F(LookUpBuilders, ClientLookUpsKeepToTheirKind)
{
    run(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, Denominazione, Cognome, CodiceFiscale) VALUES (1, 'Rossi Mario', 'Rossi', 'RSSMRA85T10H501O')"));
    run(QStringLiteral("INSERT INTO Soggetto (TipoSoggetto, Denominazione, CodiceFiscale) VALUES (2, 'Rossi Srl', '12345678903')"));
    const auto natural = fnCreateLookUpPersonaFisica(&box, &label, "PF");
    const auto legal = fnCreateLookUpPersonaGiuridica(&box, &label, "PG");
    EXPECT_FALSE(pick(*natural, "Rossi Mario").isBlank());
    EXPECT_TRUE(pick(*natural, "Rossi Srl").isBlank());
    EXPECT_FALSE(pick(*legal, "Rossi Srl").isBlank());
    EXPECT_TRUE(pick(*legal, "Rossi Mario").isBlank());
    EXPECT_FALSE(pick(*fnCreateLookUpCodiceSoggettoAO(&box, &label, "Cliente", false, true), "rossi").isBlank());
}

TEST_F(LookUpBuilders, CadastralCodeOfATown)
{
    EXPECT_EQ(fnRecuperaCodiceComune("L'AQUILA", "AQ"), QStringLiteral("A345"));
    EXPECT_EQ(fnRecuperaCodiceComune("AGLIÈ", "TO"), QStringLiteral("A074"));
    EXPECT_EQ(fnRecuperaCodiceComune("Milano", "MI"), QStringLiteral("F205"));
    EXPECT_EQ(fnRecuperaCodiceComune("Milano", "RM"), QString());
    EXPECT_EQ(fnRecuperaCodiceComune("Atlantide", "MI"), QString());
    // No town, no tax code.
    EXPECT_EQ(fnCalcolaCodiceFiscale("Rossi", "Mario", "19851210", "M", fnRecuperaCodiceComune("Milano", "RM")), QString());
    EXPECT_EQ(ErrorReporter::instance().errorCount(), 0);
}

TEST_F(LookUpBuilders, FailuresAreCollectedAndGiveNoLookUp)
{
    // A box whose widget is gone cannot be served.
    class DeadBox : public ITextBox
    {
        int format() const override { return Text; }
        void setFormat(int) override {}
        QString text() const override { return QString(); }
        void setText(const QString &) override {}
        QWidget *widget() override { return nullptr; }
    } dead;
    EXPECT_FALSE(fnCreateLookUpComune(&label, &dead, "Comune", false));
    ASSERT_EQ(ErrorReporter::instance().errorCount(), 1);
    EXPECT_EQ(ErrorReporter::instance().item(1).source, QCoreApplication::applicationName() + QStringLiteral(".ModuloMain.fnCreateLookUpComune"));
    EXPECT_EQ(ErrorReporter::instance().item(1).kind, ErrorEntry::Failure);

    // A column added twice: the second is refused, the look-up keeps the first.
    const auto towns = fnCreateLookUpComune(&label, &box, "Comune", false);
    sbAggiuntaColonnaLU(towns.get(), QStringLiteral("CAP"), 100, 1, -1);
    EXPECT_EQ(towns->columns().count(), 4);
    EXPECT_FALSE(towns->columns().item(QStringLiteral("CAP")).key());
    EXPECT_EQ(ErrorReporter::instance().item(2).source, QCoreApplication::applicationName() + QStringLiteral(".ModuloMain.sbAggiuntaColonnaLU"));
}
