#include "tests/main/ministry/MinisteroFixture.h"
#include "main/ministry/DelegheF24.h"

#include <QDir>
#include <QFile>

namespace {

// The link of the program itself: the month's exchange file and the consolidation
// through the archive engine.
class Link : public Ministero
{
protected:
    void SetUp() override
    {
        Ministero::SetUp();
        exchange = folder.file(QStringLiteral("scambio"));
        QDir().mkpath(exchange);
        folder.settings().Add(QStringLiteral("PathOmnigest"), Setting::Ordinary).setValue(exchange);
    }
    void write(int mese, int anno, const QString &lines)
    {
        QFile file(QDir(exchange).filePath(DelegheF24::NomeFile(mese, anno)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("CodiceFiscale;Importo;ImportoOriginale;Provenienza\r\n" + lines).toLatin1());
    }
    static QStringList month(int mese, int anno)
    {
        return lines(QStringLiteral("SELECT CodiceFiscale, Importo, ImportoOriginale, Stato FROM F24 WHERE Anno = %1 AND Mese = %2 "
                                    "ORDER BY CodiceFiscale, Importo")
                         .arg(anno)
                         .arg(mese));
    }
    QString exchange;
    DelegheF24 link;
};

TEST_F(Link, AMonthReadAgainKeepsItsConsolidatedDelegations)
{
    work.addPerson({{"CodiceFiscale", "RSSMRA80A01H501U"}, {"StatoSoggetto", 4}});
    work.addPerson({{"CodiceFiscale", "VRDNNA80A41H501X"}, {"StatoSoggetto", 3}});
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;20000,00;20000;3\r\nrssmra80a01h501u;500.5;500.5;4\r\nVRDNNA80A41H501X;16000;16000;3\r\n"));
    link.ImportaMese(3, 2024);
    EXPECT_EQ(month(3, 2024), (QStringList{QStringLiteral("RSSMRA80A01H501U|500.5|500.5|2"), QStringLiteral("RSSMRA80A01H501U|20000|20000|2"),
                                           QStringLiteral("VRDNNA80A41H501X|16000|16000|3")}));
    execute(QStringLiteral("UPDATE F24 SET Stato = 4 WHERE CodiceFiscale = 'RSSMRA80A01H501U'"));
    // One kept, one changed, one gone; a new one comes.
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;20000;20000;3\r\nRSSMRA80A01H501U;700;700;4\r\nVRDNNA80A41H501X;16000;16000;3\r\n"));
    link.ImportaMese(3, 2024);
    EXPECT_EQ(month(3, 2024), (QStringList{QStringLiteral("RSSMRA80A01H501U|700|500.5|1"), QStringLiteral("RSSMRA80A01H501U|20000|20000|4"),
                                           QStringLiteral("VRDNNA80A41H501X|16000|16000|3")}));
    write(3, 2024, QStringLiteral("VRDNNA80A41H501X;16000;16000;3\r\n"));
    link.ImportaMese(3, 2024);
    EXPECT_EQ(month(3, 2024), (QStringList{QStringLiteral("RSSMRA80A01H501U|700|500.5|5"), QStringLiteral("RSSMRA80A01H501U|20000|20000|5"),
                                           QStringLiteral("VRDNNA80A41H501X|16000|16000|3")}));
    // A file that does not read changes nothing.
    const QStringList before = month(3, 2024);
    write(3, 2024, QStringLiteral("VRDNNA80A41H501X;molto;16000;3\r\n"));
    EXPECT_THROW(link.ImportaMese(3, 2024), KvError);
    EXPECT_THROW(link.ImportaMese(4, 2024), KvError) << "no file for April";
    EXPECT_EQ(month(3, 2024), before);
}

TEST_F(Link, ADelegationOrItsGroupIsRegisteredInTheArchive)
{
    const int rossi = work.addPerson({{"CodiceFiscale", "RSSMRA80A01H501U"}, {"StatoSoggetto", 4}});
    Q_UNUSED(rossi);
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;20000;20000;3\r\nRSSMRA80A01H501U;7500;7500;4\r\nRSSMRA80A01H501U;7500;7500;5\r\n"));
    link.ImportaMese(3, 2024);
    const int grande = scalar(QStringLiteral("SELECT idF24 FROM F24 WHERE Importo = 20000")).toInt();
    const int piccola = scalar(QStringLiteral("SELECT max(idF24) FROM F24 WHERE Importo = 7500")).toInt();
    link.ConsolidaDelega(QStringLiteral("20/03/2024"), grande);
    EXPECT_EQ(lines(QStringLiteral("SELECT Data, Importo, TipoRegistrazione FROM regarchPrestazioni")), QStringList{QStringLiteral("20240320|20000|0")});
    link.ConsolidaDelega(QStringLiteral("21/03/2024"), piccola);
    EXPECT_EQ(lines(QStringLiteral("SELECT Data, Importo, TipoRegistrazione FROM regarchPrestazioni WHERE Importo = 7500")),
              (QStringList{QStringLiteral("20240321|7500|1"), QStringLiteral("20240321|7500|1")}))
        << "the group as one split registration";
    EXPECT_EQ(month(3, 2024), (QStringList{QStringLiteral("RSSMRA80A01H501U|7500|7500|4"), QStringLiteral("RSSMRA80A01H501U|7500|7500|4"),
                                           QStringLiteral("RSSMRA80A01H501U|20000|20000|4")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Prestazioni")), QStringLiteral("0")) << "the working services went to the archive";
    try {
        link.ConsolidaDelega(QStringLiteral("21/03/2024"), piccola);
        ADD_FAILURE() << "consolidated twice";
    } catch (const KvError &error) {
        EXPECT_EQ(error.description(), QStringLiteral("Delega F24 già consolidata!"));
    }
}

// A registration the engine refuses leaves the delegation and the working register as they were.
TEST_F(Link, ARefusedRegistrationLeavesEverythingAsItWas)
{
    work.addPerson({{"CodiceFiscale", "RSSMRA80A01H501U"}, {"StatoSoggetto", 4}, {"AttivitaLavorativa", ""}});
    write(3, 2024, QStringLiteral("RSSMRA80A01H501U;20000;20000;3\r\n"));
    link.ImportaMese(3, 2024);
    const int id = scalar(QStringLiteral("SELECT idF24 FROM F24")).toInt();
    EXPECT_THROW(link.ConsolidaDelega(QStringLiteral("20/03/2024"), id), KvError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Stato FROM F24")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Prestazioni")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchPrestazioni")), QStringLiteral("0"));
}

} // namespace
