#include "tests/main/reports/ReportFixture.h"

#include <QDate>
#include <QPushButton>

namespace {

using Segnalazioni = ReportForm;

TEST_F(Segnalazioni, NewReportProposesAndSavesTheWholeReport)
{
    const int rossi = work->addPerson({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Denominazione", "Rossi Mario"}});
    const int multipla = registered({{bianchi}, {verdi}, {rossi}}, {{"Descrizione", "Compravendita"}});
    const int legata = registered({{bianchi, alfa, QStringLiteral("1")}},
                                  {{"Descrizione", "Consulenza"}, {"DataRegistrazione", "20240420"}});
    writeAddressee("Spett.le UIF\r\nRoma\r\n");

    Segnalazioni_f *form = openReport(0, {multipla, legata});
    ASSERT_NE(form, nullptr) << errors();
    EXPECT_EQ(child<QLabel>(form, "lblTipologiaSegnalazione")->text(), QStringLiteral("- Segnalazione Iniziale -"));
    // Every row of both registration numbers, the chosen ones first.
    EXPECT_EQ(form->cltID().Count(), 4);
    EXPECT_EQ(form->cltID().Item(1).toInt(), multipla);
    EXPECT_EQ(form->cltID().Item(2).toInt(), legata);
    const QString caratteristiche = child<QPlainTextEdit>(form, "txtCaratteristiche")->toPlainText();
    EXPECT_TRUE(caratteristiche.startsWith(QStringLiteral("COMPRAVENDITA - Prestazione nr.000001:\n- BIANCHI LUCA (DIPENDENTE) \n- ROSSI MARIO (DIPENDENTE) \n- VERDI ANNA (DIPENDENTE) "))) << caratteristiche.toStdString();
    EXPECT_TRUE(caratteristiche.contains(QStringLiteral("\n\nCONSULENZA - Prestazione nr.000002:"))) << caratteristiche.toStdString();
    EXPECT_TRUE(caratteristiche.contains(QStringLiteral("\n- BIANCHI LUCA (DIPENDENTE)  per conto di ALFA SRL SRL")))
        << caratteristiche.toStdString();
    EXPECT_DOUBLE_EQ(form->importoTotale(), 30000.0) << "the multiple registration counts once";
    const QString oggi = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(text(form, "QXDataSegnalazione"), oggi);
    EXPECT_EQ(text(form, "QXDataInvio"), oggi);
    EXPECT_EQ(text(form, "QXNumeroSegnalanti"), QStringLiteral("1"));
    EXPECT_EQ(child<QXTextBox>(form, "QXDestinatario")->text(), QStringLiteral("Spett.le UIF\r\nRoma"));
    EXPECT_FALSE(child<QPushButton>(form, "cmdDatiSpedizione")->isVisible());
    EXPECT_FALSE(child<QXTextBox>(form, "QXNumeroIdentificativo")->isVisible());
    EXPECT_TRUE(form->authorizeAbandon()) << "nothing typed yet";

    child<QPlainTextEdit>(form, "txtMotivoSegnalazione")->setPlainText(QStringLiteral("Pagamento in contanti"));
    ASSERT_TRUE(save()) << shownMessages();
    const QString anno = QString::number(QDate::currentDate().year());
    EXPECT_EQ(column(QStringLiteral("SELECT Anno || ' ' || qaNumeroIdentificativo || ' ' || qaInizialeSostitutiva || ' ' || "
                                    "qcImportoTotale || ' ' || qbCognome || ' ' || qbCodiceFiscale || ' ' || qcDataOperazione "
                                    "|| ' ' || idStudio || ' ' || Destinatario FROM sgnSegnalazioni")),
              QStringList{anno + QStringLiteral(" 1 0 30000.0 Neri NREPLA70A41H501X 20240420 ")
                          + value(QStringLiteral("SELECT IDStudio FROM Studio")) + QStringLiteral(" Spett.le UIF\r\nRoma")});
    EXPECT_EQ(value(QStringLiteral("SELECT qcDescrizioneSospetto FROM sgnSegnalazioni")), QStringLiteral("Pagamento in contanti"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sgnPrestazioniSegnalate")), QStringLiteral("4"));
    EXPECT_EQ(column(QStringLiteral("SELECT Cognome FROM sgnQuadroD ORDER BY Cognome")),
              (QStringList{"BIANCHI", "ROSSI", "VERDI"}));
    EXPECT_EQ(column(QStringLiteral("SELECT Cognome || ' ' || TipoLegame FROM sgnQuadroF")), QStringList{"BIANCHI 1"});
    EXPECT_EQ(column(QStringLiteral("SELECT Denominazione || ' ' || CodiceFiscaleSocieta FROM sgnQuadroE")).size(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT Progressivo FROM regarchProgressivi WHERE Tabella = 2")), QStringList{"1"});
    EXPECT_EQ(addressee(), QByteArray("Spett.le UIF\r\nRoma\r\n"));

    // The new report is printed at once: its number, the firm and each person in its section.
    ASSERT_EQ(stampate, 1);
    EXPECT_TRUE(stampa.contains(QStringLiteral("modello dal 30 aprile 2008"))) << stampa.toStdString();
    EXPECT_TRUE(stampa.contains(QStringLiteral("N. identificativo: 1/") + anno)) << stampa.toStdString();
    EXPECT_TRUE(stampa.contains(QStringLiteral("Neri Paola"))) << stampa.toStdString();
    const qsizetype d = stampa.indexOf(QStringLiteral("QUADRO D")), e = stampa.indexOf(QStringLiteral("QUADRO E")),
                    f = stampa.indexOf(QStringLiteral("QUADRO F"));
    ASSERT_TRUE(d > 0 && e > d && f > e) << stampa.toStdString();
    for (const char *persona : {"VERDI ANNA", "ROSSI MARIO"}) {
        const qsizetype at = stampa.indexOf(QString::fromLatin1(persona), d);
        EXPECT_TRUE(at > d && at < e) << persona;
    }
    EXPECT_GT(stampa.indexOf(QStringLiteral("ALFA SRL"), d), e) << "the company in section E";
    EXPECT_GT(stampa.indexOf(QStringLiteral("BIANCHI LUCA"), f), f);
}

// The form of the report's date: the earlier one up to 29 April 2008.
TEST_F(Segnalazioni, ThePrintoutFollowsTheFormOfTheReportDate)
{
    const int row = registered({{bianchi}});
    for (const auto &[data, modello] : {std::pair{"29/04/2008", "modello fino al 29 aprile 2008"},
                                        std::pair{"30/04/2008", "modello dal 30 aprile 2008"}}) {
        ASSERT_TRUE(saveNew({row}, QString::fromLatin1(data))) << shownMessages();
        EXPECT_TRUE(stampa.contains(QString::fromLatin1(modello))) << data << stampa.toStdString();
        EXPECT_TRUE(stampa.contains(QStringLiteral("N. identificativo: 1/2008"))
                    || stampa.contains(QStringLiteral("N. identificativo: 2/2008")));
    }
    // Two reports of one year are numbered one after the other.
    EXPECT_EQ(column(QStringLiteral("SELECT qaNumeroIdentificativo FROM sgnSegnalazioni ORDER BY idSegnalazioni")),
              (QStringList{"1", "2"}));
}

} // namespace
