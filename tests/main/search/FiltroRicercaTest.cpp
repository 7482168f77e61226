#include "main/controls/QXTextBox.h"
#include "platform/common/FormControlsManager.h"
#include "platform/common/LookUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/OptionButton.h"
#include "tests/main/search/SearchFixture.h"
#include "tests/support/UserInput.h"
#include "tests/support/WaitFor.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QLabel>
#include <functional>

namespace {

using Filtro = ArchiveSearch;

QString table(const char *name)
{
    return CommonApplication::instance().databaseManager().TableName(QString::fromLatin1(name));
}

struct Caso
{
    const char *name;
    std::function<void(FiltroRicerca_f *)> controls;
    QString from;    // what follows "FROM "; %P, %S stand for the table names
    QList<int> found;
};

TEST_F(Filtro, EachCriterionGivesItsTextAndFindsItsRegistrations)
{
    const QString J_S = QStringLiteral(" LEFT JOIN %S SOGGETTO  ON regarchPrestazioni.idSoggetto = SOGGETTO.idCodice ");
    const QString J_C = QStringLiteral(" LEFT JOIN %S CLIENTE  ON regarchPrestazioni.idCliente = CLIENTE.idCodice ");
    const QList<int> all{1, 2, 3, 4, 5, 5, 6, 6, 7};
    const Caso cases[] = {
        {"nothing", [](FiltroRicerca_f *) {}, QStringLiteral("%P"), all},
        {"description, like", [](FiltroRicerca_f *f) { f->QXPrestazione->setText(QStringLiteral(" rateo ")); },
         QStringLiteral("%P WHERE (regarchPrestazioni.Descrizione like '%rateo%' ESCAPE '\\')"), {5, 5}},
        {"registration dates",
         [](FiltroRicerca_f *f) {
             f->QXDaDataRegistrazione->setText(QStringLiteral("01/04/2024"));
             f->QXADataRegistrazione->setText(QStringLiteral("31/05/2024"));
         },
         QStringLiteral("%P WHERE (regarchPrestazioni.Data >= '20240401' and regarchPrestazioni.Data <= '20240531')"), {2, 3}},
        {"numbers, last six characters",
         [](FiltroRicerca_f *f) {
             f->QXDaPrestazioneNr->setText(QStringLiteral("2"));
             f->QXAPrestazioneNr->setText(QStringLiteral("3"));
         },
         QStringLiteral("%P WHERE (RIGHT(regarchPrestazioni.idProgressivo, 6) >= '000002' and "
                        "RIGHT(regarchPrestazioni.idProgressivo, 6) <= '000003')"),
         {2, 3}},
        {"a number of seven digits", [](FiltroRicerca_f *f) { f->QXDaPrestazioneNr->setText(QStringLiteral("1234567")); },
         QStringLiteral("%P WHERE (RIGHT(regarchPrestazioni.idProgressivo, 6) >= '234567')"), {}},
        {"reversed numbers as typed",
         [](FiltroRicerca_f *f) {
             f->QXDaPrestazioneNr->setText(QStringLiteral("3"));
             f->QXAPrestazioneNr->setText(QStringLiteral("2"));
         },
         QStringLiteral("%P WHERE (RIGHT(regarchPrestazioni.idProgressivo, 6) >= '000003' and "
                        "RIGHT(regarchPrestazioni.idProgressivo, 6) <= '000002')"),
         {}},
        {"amount 0 is no bound", [](FiltroRicerca_f *f) { f->QXAImportoPrestazione->setText(QStringLiteral("500")); },
         QStringLiteral("%P WHERE (regarchPrestazioni.Importo <= 500)"), {3, 6, 6, 7}},
        {"one kind excluded", [](FiltroRicerca_f *f) { f->chkPiuImporti->setValue(false); },
         QStringLiteral("%P WHERE (regarchPrestazioni.TipoRegistrazione <> '1')"), {1, 2, 3, 4, 6, 6, 7}},
        {"every kind excluded",
         [](FiltroRicerca_f *f) {
             f->chkRegistrazioneUnImporto->setValue(false);
             f->chkPiuImporti->setValue(false);
             f->chkPiuSoggetti->setValue(false);
         },
         QStringLiteral("%P WHERE (regarchPrestazioni.TipoRegistrazione <> '0') AND (regarchPrestazioni.TipoRegistrazione <> '1')"
                        " AND (regarchPrestazioni.TipoRegistrazione <> '2')"),
         {}},
        {"rectified services",
         [](FiltroRicerca_f *f) {
             f->chkSoloClientiModAnnAnag->setValue(true);
             f->QXDaDataPrestazione->setText(QStringLiteral("01/10/2024"));
             f->QXADataPrestazione->setText(QStringLiteral("31/10/2024"));
         },
         QStringLiteral("%P WHERE (regarchPrestazioni.DataRettifica >= '20241001' and regarchPrestazioni.DataRettifica <= '20241031')"),
         {6, 7}},
        {"rectification ticked without dates", [](FiltroRicerca_f *f) { f->chkSoloClientiModAnnAnag->setValue(true); },
         QStringLiteral("%P"), all},
        {"blanks only", [](FiltroRicerca_f *f) { f->clienti.comune->setText(QStringLiteral("   ")); }, QStringLiteral("%P"), all},
        {"subject's town", [](FiltroRicerca_f *f) { f->soggetti.comune->setText(QStringLiteral("torino")); },
         QStringLiteral("%P") + J_S + QStringLiteral(" WHERE (SOGGETTO.Comune like '%torino%' ESCAPE '\\')"), {2}},
        {"legal persons, stored with one blank", [](FiltroRicerca_f *f) { f->clienti.giuridiche->setValue(true); },
         QStringLiteral("%P") + J_C + QStringLiteral(" WHERE (Trim(CLIENTE.idSesso) = '')"), {3, 4, 7}},
        {"women", [](FiltroRicerca_f *f) { f->clienti.donne->setValue(true); },
         QStringLiteral("%P") + J_C + QStringLiteral(" WHERE (CLIENTE.idSesso = '2')"), {2}},
        {"no sex chosen joins without a condition", [](FiltroRicerca_f *f) { f->clienti.tutti->setValue(false); },
         QStringLiteral("%P") + J_C, all},
        {"only an exact date still joins", [](FiltroRicerca_f *f) { f->soggetti.dataNascita->setText(QStringLiteral("24/12/1975")); },
         QStringLiteral("%P") + J_S + QStringLiteral(" WHERE (SOGGETTO.DataNascita = '19751224')"), {2}},
        {"direct identification", [](FiltroRicerca_f *f) { f->clienti.diretta->setValue(true); },
         QStringLiteral("%P") + J_C + QStringLiteral(" WHERE (CLIENTE.idIdentificazione = 'A')"), {1, 2, 4, 5, 5, 6, 6}},
        {"indirect identification", [](FiltroRicerca_f *f) { f->soggetti.indiretta->setValue(true); },
         QStringLiteral("%P") + J_S + QStringLiteral(" WHERE (SOGGETTO.idIdentificazione > 'A')"), {}},
        {"clients and subjects: the parenthesis of two joins",
         [](FiltroRicerca_f *f) {
             f->clienti.donne->setValue(true);
             f->soggetti.comune->setText(QStringLiteral("TORINO"));
         },
         QStringLiteral("(%P") + J_S + QStringLiteral(")") + J_C
             + QStringLiteral(" WHERE (CLIENTE.idSesso = '2') AND (SOGGETTO.Comune like '%TORINO%' ESCAPE '\\')"),
         {2}},
        {"OR between tabs, no parentheses of their own",
         [](FiltroRicerca_f *f) {
             f->optOR->setValue(true);
             f->QXPrestazione->setText(QStringLiteral("revisione"));
             f->QXValutaOriginaria->setText(QStringLiteral("EUR"));
             f->clienti.comune->setText(QStringLiteral("roma"));
         },
         QStringLiteral("%P") + J_C
             + QStringLiteral(" WHERE (regarchPrestazioni.Descrizione like '%revisione%' ESCAPE '\\') AND (regarchPrestazioni.Divisa = 'EUR')"
                              " OR (CLIENTE.Comune like '%roma%' ESCAPE '\\')"),
         {1, 3, 4, 6, 6}},
        {"OR with one tab is AND",
         [](FiltroRicerca_f *f) {
             f->optOR->setValue(true);
             f->clienti.comune->setText(QStringLiteral("milano"));
             f->clienti.donne->setValue(true);
         },
         QStringLiteral("%P") + J_C + QStringLiteral(" WHERE (CLIENTE.Comune like '%milano%' ESCAPE '\\') AND (CLIENTE.idSesso = '2')"), {2}},
        {"a name as the archive writes it", [](FiltroRicerca_f *f) { f->clienti.denominazione->setText(QStringLiteral("D'Angelo")); },
         QStringLiteral("%P") + J_C + QStringLiteral(" WHERE (CLIENTE.Denominazione like '%D´ANGELO%' ESCAPE '\\')"), {2}},
        {"a client by code; the name typed is then no criterion",
         [](FiltroRicerca_f *f) {
             lasciaCodice(f, f->QXCodiceCliente, QStringLiteral("CodiceClientePrestazione"), QStringLiteral("1"));
             f->clienti.denominazione->setText(QStringLiteral("Verdi"));
         },
         // The code clears the tab's sex options, so its join comes without a condition.
         QStringLiteral("%P") + J_C + QStringLiteral(" WHERE (regarchPrestazioni.idCliente = '1') AND (regarchPrestazioni.idCliente = '1')"),
         {1, 4, 6, 6}},
    };
    for (const Caso &c : cases) {
        SCOPED_TRACE(c.name);
        delete form;
        form = new FiltroRicerca_f;
        form->setBaseFilter(&base);
        c.controls(form);
        QString expected = QStringLiteral("FROM ") + c.from;
        expected.replace(QStringLiteral("%P"), table("regarchPrestazioni")).replace(QStringLiteral("%S"), table("regarchSoggetti"));
        EXPECT_EQ(text(), expected);
        EXPECT_EQ(numeri(base.filterText()), c.found);
        EXPECT_EQ(errors(), QStringList());
    }
}

TEST_F(Filtro, TheNameCountsAgainOnceTheCodeIsRemoved)
{
    lasciaCodice(form, form->QXCodiceCliente, QStringLiteral("CodiceClientePrestazione"), QStringLiteral("1"));
    lasciaCodice(form, form->QXCodiceCliente, QStringLiteral("CodiceClientePrestazione"), QStringLiteral("   "));
    EXPECT_EQ(form->QXCodiceCliente->text(), QString()) << "a code of blanks is no code";
    form->clienti.denominazione->setText(QStringLiteral("rossi"));
    EXPECT_EQ(numeri(text()), (QList<int>{1, 4, 6, 6}));
    EXPECT_TRUE(text().endsWith(QStringLiteral(" WHERE (CLIENTE.Denominazione like '%ROSSI%' ESCAPE '\\')")));
}

TEST_F(Filtro, BoundsThatCannotBeReadAreShownAndTheFilterIsNotApplied)
{
    struct Illeggibile
    {
        QXTextBox *FiltroRicerca_f::*box;
        const char *typed;
        const char *shown;    // what the error list must say
    };
    const Illeggibile cases[] = {
        {&FiltroRicerca_f::QXDaPrestazioneNr, "abc", "Il campo \"Da prestazione n.ro\" non contiene un numero di registrazione valido: \"abc\"."},
        {&FiltroRicerca_f::QXAPrestazioneNr, "-5", "Il campo \"A prestazione n.ro\" contiene un numero negativo: \"-5\"."},
        {&FiltroRicerca_f::QXDaPrestazioneNr, "99999999999", "Il campo \"Da prestazione n.ro\" non contiene un numero di registrazione valido: \"99999999999\"."},
        {&FiltroRicerca_f::QXDaPrestazioneNr, "2x", "Il campo \"Da prestazione n.ro\" non contiene un numero di registrazione valido: \"2x\"."},
        {&FiltroRicerca_f::QXDaImportoPrestazione, "abc", "Il campo \"Da Importo\" non contiene un importo valido: \"abc\"."},
        {&FiltroRicerca_f::QXAImportoPrestazione, "-5", "Il campo \"A Importo\" contiene un importo negativo: \"-5,00\"."},
        {&FiltroRicerca_f::QXAImportoPrestazione, "12345678901234567890123",
         "Il campo \"A Importo\" contiene un importo troppo grande: al massimo 13 cifre prima dei decimali."},
    };
    for (const Illeggibile &c : cases) {
        SCOPED_TRACE(c.typed);
        delete form;
        form = new FiltroRicerca_f;
        form->setBaseFilter(&base);
        form->QXPrestazione->setText(QStringLiteral("rateo"));
        (form->*c.box)->setText(QString::fromUtf8(c.typed));
        const qsizetype before = desk->shown().size();
        EXPECT_EQ(text(), QStringLiteral("unchanged")) << "the grid keeps its rows";
        ASSERT_EQ(desk->shown().size(), before + 1) << "the list is shown";
        const auto &shown = desk->shown().last();
        EXPECT_EQ(shown.kind, QStringLiteral("errors"));
        QStringList texts;
        for (const ErrorEntry &entry : shown.entries)
            texts << entry.description;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.shown))) << texts.join(QLatin1Char(10)).toStdString();
    }
    // The same boxes read once corrected.
    delete form;
    form = new FiltroRicerca_f;
    form->setBaseFilter(&base);
    form->QXDaPrestazioneNr->setText(QStringLiteral(" 5 "));
    form->QXAImportoPrestazione->setText(QStringLiteral("7.000,00"));
    EXPECT_EQ(numeri(text()), (QList<int>{5, 5, 6, 6, 7}));
    EXPECT_EQ(errors(), QStringList());
}

// The amounts typed into the filter are read as the amount boxes read them: a registration of
// five thousand billion is found, and what is not exactly one amount is refused naming its box,
// when the box is left and when the filter is applied.
TEST_F(Filtro, TypedAmountsAreReadAsTheBoxesReadThemOrRefusedNamingTheBox)
{
    registra({work.addService({{alfa}}, {{"Descrizione", "Cessione"}, {"ImportoEuro", 5e12}, {"DataRegistrazione", "20241101"}})});
    const auto typeInto = [](QXTextBox *box, const QString &keys) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &in);
        UserInput::type(box->edit(), keys);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &out);
    };
    typeInto(form->QXDaImportoPrestazione, QStringLiteral("5.000.000.000.000"));
    EXPECT_EQ(numeri(text()), QList<int>{8}) << "the eighth registration of 2024, alone";
    EXPECT_EQ(errors(), QStringList());

    const struct
    {
        const char *typed;
        const char *applied;   // the filter's refusal
        const char *left;      // the range check's, when the box is left
    } cases[] = {
        {"1234.567", "Il campo \"Da Importo\" non contiene un importo valido: \"1234.567\".",
         "Il campo [Da Importo] non è valido: Il campo ammette al massimo 2 decimali: «1234.567» ne ha 3."},
        {"inf", "Il campo \"Da Importo\" non contiene un importo valido: \"inf\".",
         "Il campo [Da Importo] non è valido: «inf» non è un numero scritto con la virgola per i decimali (per esempio 1.234,56)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        delete form;
        form = new FiltroRicerca_f;
        form->setBaseFilter(&base);
        form->QXAImportoPrestazione->setText(QStringLiteral("100"));
        const qsizetype before = desk->shown().size();
        typeInto(form->QXDaImportoPrestazione, QString::fromUtf8(c.typed));
        QStringList texts;
        for (qsizetype i = before; i < desk->shown().size(); ++i)
            for (const ErrorEntry &entry : desk->shown().at(i).entries)
                texts << entry.description;
        EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.left)});
        EXPECT_EQ(form->QXDaImportoPrestazione->textMaskered(), QString::fromUtf8(c.typed)) << "kept as typed";
        EXPECT_EQ(text(), QStringLiteral("unchanged")) << "the grid keeps its rows";
        texts.clear();
        for (const ErrorEntry &entry : desk->shown().last().entries)
            texts << entry.description;
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.applied))) << texts.join(QLatin1Char(10)).toStdString();
    }
}

// A date that does not exist reads as no date: the filter would list everything. It is
// refused naming its box, also while the box still has the focus (typed, then "Applica Filtro").
TEST_F(Filtro, AnImpossibleDateIsRefusedNamingItsBoxAndNothingIsApplied)
{
    const struct
    {
        std::function<QXTextBox *(FiltroRicerca_f *)> box;
        const char *typed;
        bool left;    // the box was left before applying
        const char *shown;
    } cases[] = {
        {[](FiltroRicerca_f *f) { return f->QXDaDataRegistrazione; }, "29022023", false,
         "La data «29/02/2023» del campo \"Da data registrazione\" non è valida."},
        {[](FiltroRicerca_f *f) { return f->QXADataRegistrazione; }, "00002024", true,
         "La data «00/00/2024» del campo \"A data registrazione\" non è valida."},
        {[](FiltroRicerca_f *f) { return f->QXADataFinePrestazione; }, "31042024", false,
         "La data «31/04/2024» del campo \"A data fine prestazione\" non è valida."},
        {[](FiltroRicerca_f *f) { return f->soggetti.dataNascita; }, "30021975", true,
         "La data «30/02/1975» del campo \"Data di nascita (Soggetto)\" non è valida."},
        {[](FiltroRicerca_f *f) { return f->clienti.dataRilascio; }, "31062020", true,
         "La data «31/06/2020» del campo \"Data di rilascio (Cliente)\" non è valida."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        delete form;
        form = new FiltroRicerca_f;
        form->setBaseFilter(&base);
        form->clienti.diretta->setValue(true);
        form->QXPrestazione->setText(QStringLiteral("rateo"));
        QXTextBox *box = c.box(form);
        box->setEnabled(true);
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box->edit(), &in);
        UserInput::type(box->edit(), QString::fromLatin1(c.typed));
        if (c.left) {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(box->edit(), &out);
        }
        const qsizetype before = desk->shown().size();
        EXPECT_EQ(text(), QStringLiteral("unchanged")) << "the grid keeps its rows";
        ASSERT_EQ(desk->shown().size(), before + 1) << "the list is shown";
        QStringList texts;
        for (const ErrorEntry &entry : desk->shown().last().entries)
            texts << entry.description;
        EXPECT_EQ(texts, QStringList{QString::fromUtf8(c.shown)});
        // Corrected, the same box filters.
        box->setText(QStringLiteral("01/01/2024"));
        EXPECT_NE(text(), QStringLiteral("unchanged"));
        EXPECT_EQ(errors(), QStringList());
    }
}

TEST_F(Filtro, WildcardsTypedInATextAreTakenLiterally)
{
    const struct
    {
        const char *typed;
        QList<int> found;
    } cases[] = {{"%", {}}, {"_", {}}, {"r_teo", {}}, {"\\", {}}, {"rateo", {5, 5}}, {"ATEO", {5, 5}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        delete form;
        form = new FiltroRicerca_f;
        form->setBaseFilter(&base);
        form->QXPrestazione->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(numeri(text()), c.found);
        EXPECT_EQ(errors(), QStringList());
    }
    // A description that does hold the wildcards is found by them.
    BoundStatement::execute(databases().regarchConnection(),
                            QStringLiteral("UPDATE regarchPrestazioni SET Descrizione = ? WHERE Descrizione = ?"),
                            {QStringLiteral("Sconto 10%_a\\b"), QStringLiteral("Revisione")});
    form->QXPrestazione->setText(QStringLiteral("10%_a\\"));
    EXPECT_EQ(numeri(text()), QList<int>{3});
}

TEST_F(Filtro, ANameInCapitalsWithAnAccentFindsItsRegistration)
{
    const int niccolo = work.addPerson({{"Cognome", "Bianchi"}, {"Nome", "Niccolò"}, {"Denominazione", "Bianchi Niccolò"}});
    registra({work.addService({{niccolo}}, {{"Descrizione", "Successione"}, {"DataRegistrazione", "20241101"}})});
    ASSERT_EQ(scalar(QStringLiteral("SELECT count(*) FROM regarchSoggetti WHERE Denominazione = ?"), {QStringLiteral("BIANCHI NICCOLO´")}),
              QStringLiteral("1"));
    form->clienti.denominazione->setText(QStringLiteral("bianchi"));
    const QList<int> registrata = numeri(text());
    ASSERT_EQ(registrata.size(), 1);
    for (const char *typed : {"NICCOLÒ", "niccolò", "Niccolò", "bianchi  NICCOLÒ"}) {
        SCOPED_TRACE(typed);
        delete form;
        form = new FiltroRicerca_f;
        form->setBaseFilter(&base);
        form->clienti.denominazione->setText(QString::fromUtf8(typed));
        EXPECT_EQ(numeri(text()), registrata);
    }
}

} // namespace
