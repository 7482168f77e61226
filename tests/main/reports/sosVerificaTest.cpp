#include "main/reports/sosVerifica_C.h"
#include "platform/os/Windows1252.h"
#include "tests/main/reports/SosFixture.h"

#include <QFile>
#include <QRegularExpression>

namespace {

class Verifica : public ReportFixture
{
protected:
    // The code lists of the coded fields that the checks name, as when the tables are loaded.
    void codeLists()
    {
        run(QStringLiteral("DELETE FROM %1").arg(t("lckSosZoom")));
        run(QStringLiteral("INSERT INTO %1 (Tipo, Codice, Descrizione) VALUES (1, 'O', 'Originaria'), (2, '01', 'Errore'),"
                           " (23, '01', 'Titolare'), (24, '01', 'Esecutore'), (25, '01', 'Coniuge')").arg(t("lckSosZoom")));
    }
};

TEST_F(Verifica, EachMissingDatumGivesItsExactAnomaly)
{
    struct Case { const char *change; QStringList expected; };
    const QList<Case> cases = {
        {"", {}},
        {"UPDATE sosSEGNALAZIONE SET IDSOS_ANNO = '  ' WHERE ID = %1", {"SEGNALAZIONE;Il campo ANNO SEGNALAZIONE è vuoto."}},
        {"UPDATE sosSEGNALAZIONE SET IDSOS_MOD_INOLTRO = NULL WHERE ID = %1", {"SEGNALAZIONE;Il campo MODALITA INOLTRO è vuoto."}},
        {"UPDATE sosSEGNALAZIONE SET CODICE_SEGNALANTE = '' WHERE ID = %1", {"SEGNALAZIONE;Il campo CODICE SEGNALANTE è vuoto."}},
        {"UPDATE sosSEGNALAZIONE SET TIPO_SOS = NULL WHERE ID = %1", {"SEGNALAZIONE;Il campo TIPO SEGNALAZIONE è vuoto."}},
        {"UPDATE sosSEGNALAZIONE SET TIPO_SOS = 'S' WHERE ID = %1",
         {"SEGNALAZIONE;Il campo PROTOCOLLO SEGNALAZIONE è vuoto.", "SEGNALAZIONE;Il campo MOTIVO SOSTITUZIONE è vuoto."}},
        {"UPDATE sosSEGNALAZIONE SET TIPO_SOS = 's' WHERE ID = %1", {}},
        {"DELETE FROM sosSEGNALAZIONE WHERE ID = %1", {"SEGNALAZIONE;La segnalazione non esiste!"}},
        {"UPDATE sosSOGGETTO SET PF_COGNOME = ' ' WHERE soggettoprimario = 1 AND ID_sosSegnalazione = %1",
         {"SOGGETTO_PRIMARIO;Il campo COGNOME è vuoto."}},
        {"UPDATE sosSOGGETTO SET NATURA_GIURIDICA = ' npf ' WHERE soggettoprimario = 1 AND ID_sosSegnalazione = %1",
         {"SOGGETTO_PRIMARIO;Il campo DENOMINAZIONE è vuoto."}},
        {"UPDATE sosSOGGETTO SET NATURA_GIURIDICA = 'XX' WHERE PROG_SOGGETTO = 2 AND ID_sosSegnalazione = %1",
         {"SOGGETTO_COLLEGATO 2;Il campo NATURA GIURIDICA è vuoto."}},
        {"UPDATE sosSOGGETTO SET soggettoprimario = 0 WHERE PROG_SOGGETTO = 1 AND ID_sosSegnalazione = %1",
         {"SOGGETTO_PRIMARIO;Il SOGGETTO PRIMARIO non esiste!"}},
        {"DELETE FROM sosSOGGETTI_SOGGETTI WHERE ID_sosSegnalazione = %1", {"SOGGETTO_COLLEGATO 2;Non ha legami col soggetto primario."}},
        {"UPDATE sosSOGGETTI_SOGGETTI SET TIPO_LEGAME_SOGG_SOGG = ' 999 ', DESCRIZIONE = '  ' WHERE ID_sosSegnalazione = %1",
         {"SOGGETTO_COLLEGATO 2;Il presenza di codice legame 999 il campo descrizione deve essere popolato."}},
        {"DELETE FROM sosOPERAZIONE WHERE ID_sosSegnalazione = %1", {"OPERAZIONE;Non esiste un'OPERAZIONE per questa segnalazione"}},
        {"UPDATE sosOPERAZIONE_SOGGETTO SET PROG_SOGGETTO = 2 WHERE ID_sosSegnalazione = %1",
         {"OPERAZIONE;Questa operazione non ha legami col soggetto primario."}},
        {"UPDATE sosOPERAZIONE_SOGGETTO SET TIPO_LEGAME_OPER_SOGG = NULL WHERE ID_sosSegnalazione = %1",
         {"OPERAZIONE;Il campo LEGAME è obbligatorio."}},
        {"DELETE FROM sosRAPPORTO WHERE ID_sosSegnalazione = %1", {}},
        {"UPDATE sosRAPPORTO SET DATA_ACCENSIONE = NULL, STATO_RAPPORTO = 'E' WHERE ID_sosSegnalazione = %1",
         {"RAPPORTO;Se il rapporto è intrattenuto presso il segnalante la data di accensione è obbligatoria.",
          "RAPPORTO;Se il rapporto è intrattenuto presso il segnalante ed è estinto la data di estinzione è obbligatoria."}},
        {"DELETE FROM sosRAPPORTO_SOGGETTO WHERE ID_sosSegnalazione = %1", {"RAPPORTO;Questa rapporto non ha legami col soggetto primario."}},
        {"UPDATE sosNOTA SET TESTO_NOTA = '   ' WHERE TIPO_NOTA = '01' AND ID_sosSegnalazione = %1",
         {"NOTE;La descrizione dei MOTIVI DEL SOSPETTO è obbligatoria!"}},
        {"DELETE FROM sosNOTA WHERE TIPO_NOTA = '02' AND ID_sosSegnalazione = %1",
         {"NOTE;La descrizione dei DELL'OPERATIVITA' SOSPETTA è obbligatoria!"}},
        // Imported or copied texts longer than their columns (a blank-padded one fits).
        {"UPDATE sosSOGGETTO SET PF_COGNOME = replace(hex(zeroblob(5000)), '0', 'R') WHERE PROG_SOGGETTO = 2 AND ID_sosSegnalazione = %1",
         {"SOGGETTI;Il campo [PF_COGNOME] è lungo 10000 caratteri: ne può contenere al massimo 50."}},
        {"UPDATE sosSEGNALAZIONE SET IDSOS_ANNO = '20240' WHERE ID = %1",
         {"SEGNALAZIONE;Il campo [IDSOS_ANNO] è lungo 5 caratteri: ne può contenere al massimo 4."}},
        {"UPDATE sosSOGGETTI_SOGGETTI SET TIPO_LEGAME_SOGG_SOGG = '0010' WHERE ID_sosSegnalazione = %1",
         {"SOGGETTI;Il campo [TIPO_LEGAME_SOGG_SOGG] è lungo 4 caratteri: ne può contenere al massimo 3."}},
        {"UPDATE sosOPERAZIONE SET DATA_CONT_OPERAZ = '20240230' WHERE ID_sosSegnalazione = %1",
         {"OPERAZIONE;La data [DATA_CONT_OPERAZ] «20240230» non è valida."}},
        {"UPDATE sosRAPPORTO SET DATA_ACCENSIONE = '99991231' WHERE ID_sosSegnalazione = %1",
         {"RAPPORTO;La data [DATA_ACCENSIONE] «31/12/9999» non può essere successiva a oggi."}},
        {"UPDATE sosSOGGETTO SET PF_COGNOME = '   Rossi' || replace(hex(zeroblob(30)), '0', ' ') WHERE PROG_SOGGETTO = 1 AND ID_sosSegnalazione = %1",
         {}},
    };
    codeLists();
    for (const Case &c : cases) {
        const qint64 id = completeReport();
        QString change = QString::fromUtf8(c.change).arg(id);
        for (const char *table : {"sosSEGNALAZIONE", "sosSOGGETTO", "sosSOGGETTI_SOGGETTI", "sosOPERAZIONE_SOGGETTO", "sosOPERAZIONE",
                                  "sosRAPPORTO_SOGGETTO", "sosRAPPORTO", "sosNOTA"})
            change.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromLatin1(table))), t(table));
        if (!change.isEmpty())
            run(change);
        sosVerifica_C check;
        EXPECT_TRUE(check.VerificaSegnalazione(id));
        EXPECT_EQ(check.Anomalie(), c.expected) << c.change;
        EXPECT_EQ(check.EsisteAnomalie(), !c.expected.isEmpty());
    }
    EXPECT_EQ(errors(), QStringList());
}

// The intelligence unit's code tables ship empty: a coded field left empty is named as one
// that its list cannot fill, beside its own anomaly; a list with codes adds nothing.
TEST_F(Verifica, AnEmptyFieldWhoseCodeListIsEmptyIsNamedAsUnfillable)
{
    const auto unfillable = [](const char *section, const char *field, const char *list) {
        return QStringLiteral("%1;Il campo %2 non si può compilare dall'elenco «%3»: la tabella lckSosZoom non ne contiene i codici, "
                              "che vengono dalle tabelle dell'Unità di informazione finanziaria non fornite con il programma.")
            .arg(QString::fromUtf8(section), QString::fromUtf8(field), QString::fromUtf8(list));
    };
    run(QStringLiteral("DELETE FROM %1").arg(t("lckSosZoom")));
    const qint64 id = completeReport();
    run(QStringLiteral("UPDATE %1 SET TIPO_SOS = NULL WHERE ID = %2").arg(t("sosSEGNALAZIONE")).arg(id));
    run(QStringLiteral("UPDATE %1 SET TIPO_LEGAME_OPER_SOGG = NULL WHERE ID_sosSegnalazione = %2").arg(t("sosOPERAZIONE_SOGGETTO")).arg(id));
    run(QStringLiteral("UPDATE %1 SET TIPO_LEGAME_RAPP_SOGG = ' ' WHERE ID_sosSegnalazione = %2").arg(t("sosRAPPORTO_SOGGETTO")).arg(id));
    sosVerifica_C check;
    EXPECT_TRUE(check.VerificaSegnalazione(id));
    EXPECT_EQ(check.Anomalie(), (QStringList{QStringLiteral("SEGNALAZIONE;Il campo TIPO SEGNALAZIONE è vuoto."),
                                             unfillable("SEGNALAZIONE", "TIPO SEGNALAZIONE", "Tipo segnalazione"),
                                             QStringLiteral("OPERAZIONE;Il campo LEGAME è obbligatorio."),
                                             unfillable("OPERAZIONE", "LEGAME", "Legame Operazione / Soggetto"),
                                             QStringLiteral("RAPPORTO;Il campo LEGAME è obbligatorio."),
                                             unfillable("RAPPORTO", "LEGAME", "Legame Rapporto/Soggetto")}));

    // Once the operation's list has codes, only its own anomaly stays.
    run(QStringLiteral("INSERT INTO %1 (Tipo, Codice, Descrizione) VALUES (24, '01', 'Esecutore')").arg(t("lckSosZoom")));
    EXPECT_TRUE(check.VerificaSegnalazione(id));
    EXPECT_TRUE(check.Anomalie().contains(QStringLiteral("OPERAZIONE;Il campo LEGAME è obbligatorio.")));
    EXPECT_FALSE(check.Anomalie().contains(unfillable("OPERAZIONE", "LEGAME", "Legame Operazione / Soggetto")));
    EXPECT_EQ(errors(), QStringList());
}

TEST_F(Verifica, ThePageHasOneBlockPerSectionItsValuesEscapedAndANewFileEachRead)
{
    sosVerifica_C check;
    EXPECT_EQ(check.AnomalieHtml(),
              QStringLiteral("<HTML><HEAD><META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></HEAD>"
                             "<BODY>\r\n<div align=\"justify\"> <font size=\"2\" face=\"Arial, Helvetica, sans-serif\">\r\n"
                             "<ul><strong>Nessuna anomalia è stata riscontrata.</strong>\r\n</ul></div>\r\n</BODY></HTML>"));

    const qint64 id = report();
    subject(id, 1);
    subject(id, 2, 0, QStringLiteral(" "));
    subject(id, 5, 0, QStringLiteral(" "));
    run(QStringLiteral("UPDATE %1 SET PROG_SOGGETTO = '<b>7' WHERE PROG_SOGGETTO = 5").arg(t("sosSOGGETTO")));
    ASSERT_TRUE(check.VerificaSegnalazione(id));
    const QString page = check.AnomalieHtml();
    EXPECT_EQ(page.count(QStringLiteral("<div align")), 5) << page.toStdString();   // no primary, two linked, operation, notes
    EXPECT_TRUE(page.contains(QStringLiteral("<ul><strong>SOGGETTO_COLLEGATO 2</strong>\r\n<li>Il campo COGNOME è vuoto.</li>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>7")));
    EXPECT_TRUE(page.contains(QStringLiteral("SOGGETTO_COLLEGATO &lt;b&gt;7")));

    const QString first = check.UrlAnomalieHtml();
    const QString second = check.UrlAnomalieHtml();
    EXPECT_NE(first, second);
    for (const QString &path : {first, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(Windows1252::decode(file.readAll()), page);
    }
}

} // namespace
