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
    save();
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
}

} // namespace
