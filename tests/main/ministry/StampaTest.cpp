#include "tests/main/ministry/MinisteroFixture.h"

namespace {

class Printout : public Ministero
{
protected:
    qint64 communication(const QString &data, const QString &prestazione)
    {
        execute(QStringLiteral("INSERT INTO mefComunicazioni (NumeroIdentificativo, Data, Destinatario, Prestazione, Violazione, "
                               "Allegati, Spedita) VALUES (4, ?, 'Ministero', ?, 'Pagamento in contanti', 'Contratto', 0)"),
                {data, prestazione});
        return scalar(QStringLiteral("SELECT max(IDComunicazione) FROM mefComunicazioni")).toLongLong();
    }
    bool print(const KvValue &id, const KvValue &data)
    {
        text.clear();
        ErrorReporter::instance().Clear();
        PrintRequest request = nav.navigator.PrintObject(QStringLiteral("ComunicazioniMef_Prn"));
        request.parameters()->item(QStringLiteral("IDComunicazione")).setValue(id);
        request.parameters()->item(QStringLiteral("DataSegnalazione")).setValue(data);
        return request.Run();
    }
    // The height on the page of the first word, in points from the top.
    double top(const QString &word) const
    {
        for (const PdfText::Word &found : PdfText::words(pdf, 0))
            if (found.text == word)
                return found.y;
        ADD_FAILURE() << word.toStdString() << " not printed";
        return 0;
    }
};

// The layout of the law in force at the communication's date.
TEST_F(Printout, TheLayoutFollowsTheDate)
{
    const struct
    {
        const char *date;
        const char *reference;
    } cases[] = {{"20080429", "art. 7 del Decreto Legislativo 20 febbraio 2004"}, {"20080430", "art. 51, comma 1"}, {"20240101", "art. 51, comma 1"}};
    for (const auto &c : cases) {
        const qint64 id = communication(QString::fromLatin1(c.date), QStringLiteral("CONSULENZA"));
        ASSERT_TRUE(print(id, QString::fromLatin1(c.date))) << c.date << errors().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.reference))) << c.date << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Pagamento in contanti")));
    }
}

// A long services text moves the violation and the attachments down by its own height.
TEST_F(Printout, ALongServicesTextPushesTheLaterBlocksDown)
{
    ASSERT_TRUE(print(communication(QStringLiteral("20240101"), QStringLiteral("CONSULENZA")), QStringLiteral("20240101")));
    const double violazione = top(QStringLiteral("violazione:"));
    const double allegati = top(QStringLiteral("Allegati:"));
    QString lungo = QStringLiteral("CONSULENZA - Prestazione nr.000001:");
    for (int i = 0; i < 12; ++i)
        lungo += QStringLiteral("\r\n- CLIENTE NUMERO %1").arg(i);
    ASSERT_TRUE(print(communication(QStringLiteral("20240101"), lungo), QStringLiteral("20240101")));
    EXPECT_TRUE(text.contains(QStringLiteral("CLIENTE NUMERO 11"))) << "the whole text printed";
    const double spostamento = top(QStringLiteral("violazione:")) - violazione;
    EXPECT_GT(spostamento, 12 * 8.0) << "twelve more lines";
    EXPECT_NEAR(top(QStringLiteral("Allegati:")) - allegati, spostamento, 1.0);
}

// Only a whole number reaches the filter; an unknown date text is refused.
TEST_F(Printout, ABadIdOrDatePrintsNothing)
{
    const qint64 id = communication(QStringLiteral("20240101"), QStringLiteral("CONSULENZA"));
    for (const auto &[value, date] : {std::pair<KvValue, KvValue>{QStringLiteral("1' OR '1'='1"), QStringLiteral("20240101")},
                                      std::pair<KvValue, KvValue>{id, QStringLiteral("ieri")}}) {
        const int before = printed;
        const qsizetype shownBefore = shown().size();
        EXPECT_FALSE(print(value, date));
        EXPECT_EQ(printed, before);
        EXPECT_EQ(shown().size(), shownBefore + 1) << shown().join(QLatin1Char('\n')).toStdString();
    }
}


// The registrations a communication names: those of two years that share a number are told
// apart by their year, and a long list prints whole.
TEST_F(Printout, TheRegistrationsAreNamedWithTheirYear)
{
    const int persona = work.addPerson();
    const int prima = registra({{persona}}, {{"DataRegistrazione", "20241010"}});
    const int seconda = registra({{persona}}, {{"DataRegistrazione", "20250110"}});
    const qint64 id = communication(QStringLiteral("20250201"), QStringLiteral("CONSULENZA"));
    for (int prestazione : {prima, seconda})
        execute(QStringLiteral("INSERT INTO mefPrestazioniSegnalate (idComunicazione, idPrestazione) VALUES (?, ?)"), {id, prestazione});
    ASSERT_TRUE(print(id, QStringLiteral("20250201"))) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("(registrazioni nr. 000001/2024, 000001/2025):"))) << text.toStdString();

    for (int i = 0; i < 30; ++i)
        execute(QStringLiteral("INSERT INTO mefPrestazioniSegnalate (idComunicazione, idPrestazione) VALUES (?, ?)"),
                {id, registra({{persona}}, {{"DataRegistrazione", "20250111"}})});
    ASSERT_TRUE(print(id, QStringLiteral("20250201")));
    EXPECT_TRUE(text.contains(QStringLiteral("000031/2025):"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("…")));
}

// A communication naming hundreds of registrations goes on over the next page: its text
// holds each number once, in order, whatever the pages cut.
TEST_F(Printout, HundredsOfRegistrationsAreEachNamedOnce)
{
    const int persona = work.addPerson();
    const qint64 id = communication(QStringLiteral("20250201"), QStringLiteral("CONSULENZA"));
    constexpr int kRegistrations = 600;
    for (int i = 0; i < kRegistrations; ++i)
        execute(QStringLiteral("INSERT INTO mefPrestazioniSegnalate (idComunicazione, idPrestazione) VALUES (?, ?)"),
                {id, registra({{persona}}, {{"DataRegistrazione", "20241010"}})});
    ASSERT_TRUE(print(id, QStringLiteral("20250201"))) << errors().join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(PdfText::pages(pdf).size(), 2);
    qsizetype previous = -1;
    for (int i = 1; i <= kRegistrations; ++i) {
        const QString number = QStringLiteral("%1/2024").arg(i, 6, 10, QLatin1Char('0'));
        ASSERT_EQ(text.count(number), 1) << number.toStdString();
        const qsizetype at = text.indexOf(number);
        EXPECT_GT(at, previous) << number.toStdString();
        previous = at;
    }
}

} // namespace
