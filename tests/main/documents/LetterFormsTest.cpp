/*
 * Opens the letter forms through the navigator, fills in their controls, presses toolbar buttons,
 * and compares the messages shown and the letters written. An opening runs from openClass to a
 * factory that SetUp registers in the host, and from there to ExecuteClass of the main window, so
 * the names are tested along with the forms. A press goes to whichever form is active, which is
 * why one form is closed before the next is opened. The tests work on the database rows and
 * message log of the LetterFirm base, and call chooseOutput before a press that is meant to write
 * a letter.
 */
#include "main/controls/QXTextBox.h"
#include "main/documents/AutoArt30_prn.h"
#include "main/documents/ConferimentoIncarico_prn.h"
#include "main/documents/IncaricoResponsabile_Prn.h"
#include "main/documents/LetteraPrn.h"
#include "main/documents/RifiutoIncarico_prn.h"
#include "main/documents/TitolareEffetivo_prn.h"
#include "main/startup/MDIMain.h"
#include "platform/common/DataFields.h"
#include "platform/common/LookUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OptionButton.h"
#include "tests/main/documents/LetterFirm.h"
#include "tests/support/NavigatorDesk.h"

#include <QLabel>
#include <QListWidget>

// The letter forms as the menu opens them: through the navigator and the main window's names.
class LetterForms : public LetterFirm
{
protected:
    void SetUp() override
    {
        // The base prepares the database that the insert below writes to, so it has to run first.
        LetterFirm::SetUp();
        // Both rows have IDTipoDescrizione 1 and appear in the engagement form's list of services,
        // where RememberedChoicesComeBack looks them up by their exact description.
        exec("INSERT INTO lckDescrizioni (IDDescrizione, IDTipoDescrizione, Descrizione) VALUES (901, 1, 'Consulenza fiscale'), "
             "(902, 1, 'Tenuta contabilit\u00e0')");
        // The host's keys are in upper case, while ExecuteClass receives the name in the case
        // written here. Each factory copies name, because the loop variable is gone by the time a
        // form is opened.
        for (const char *name : {"ConferimentoIncarico_prn", "AutoCertificazione_Prn", "RifiutoPrestazione_Prn",
                                 "TitolareEffettivo_prn", "incaricoresponsabile_prn"})
            nav.host.classes[QString::fromLatin1(name).toUpper()] = [this, name] {
                // Stays null unless ExecuteClass sets it, so a name that yields no object reaches
                // the navigator as null and not as an uninitialised pointer.
                QObject *result = nullptr;
                main.ExecuteClass(QString::fromLatin1(name), result);
                return result;
            };
    }
    // Returns the active form as a T after opening the class. qobject_cast gives null both when
    // there is no active form and when the form is of another class, so callers test the result
    // before using it.
    template<class T> T *open(const char *name)
    {
        nav.navigator.openClass(QString::fromLatin1(name));
        return qobject_cast<T *>(nav.navigator.activeForm());
    }
    void press(const char *key) { nav.navigator.PressButton(Navigator::PrintToolbar, QString::fromLatin1(key)); }
    // The latest message shown, or an empty string when there is none, since last() must not be
    // called on an empty list.
    QString last() const { return shownTexts().isEmpty() ? QString() : shownTexts().last(); }

    // Members are destroyed in reverse order, so nav, whose factories call into main, goes before
    // main does. Keep this order of declaration.
    MDIMain main;
    NavigatorDesk nav;
};

TEST_F(LetterForms, EachOpensWithTheDiskButtonInPlaceOfPrint)
{
    const std::pair<const char *, const char *> forms[] = {
        {"ConferimentoIncarico_prn", "Conferimento incarico"}, {"AutoCertificazione_Prn", "Stampa autocertificazione art.30"},
        {"RifiutoPrestazione_Prn", "Stampa rifiuto della prestazione"}, {"TitolareEffettivo_prn", "Dichiarazione titolare effettivo"},
        {"incaricoresponsabile_prn", "Stampa lettera di nomina incaricati"}};
    for (const auto &[name, header] : forms) {
        // All five forms are reached through their common base LetteraPrn, which holds the title,
        // so one loop serves them all.
        auto *form = open<LetteraPrn>(name);
        ASSERT_NE(form, nullptr) << name;
        EXPECT_EQ(form->title.LblHeaders->text(), QString::fromUtf8(header));
        EXPECT_TRUE(nav.navigator.shownButtons().contains(QStringLiteral("salva1"))) << name;
        EXPECT_FALSE(nav.navigator.shownButtons().contains(QStringLiteral("stampa"))) << name;
        // The refusal opens in free print, its disk button off.
        EXPECT_EQ(nav.navigator.isButtonEnabled(Navigator::PrintToolbar, QStringLiteral("salva1")),
                  QByteArray(name) != "RifiutoPrestazione_Prn")
            << name;
        // Closed within the loop, so that the buttons read in the next round belong to the next
        // form.
        nav.navigator.closeForm(form);
    }
}

// What each form says when something is missing, in the form's own words.
TEST_F(LetterForms, MissingChoicesAreToldExactly)
{
    // One missing choice: the form to open, the step that fills it up to the gap, the button to
    // press and the message that must be the last one shown.
    struct Case
    {
        const char *form;
        std::function<void(QWidget *)> prepare;
        const char *action;
        QString message;
    };
    // Builds a prepare step that chooses the client with this id. The id is captured by value
    // because the step runs after the call has returned, and the static_cast is unchecked, so pair
    // it only with ConferimentoIncarico_prn.
    const auto cliente = [](qint64 id) {
        return [id](QWidget *w) { static_cast<ConferimentoIncarico_prn *>(w)->m_LookUpCliente->setValue(id); };
    };
    // The two cases of ConferimentoIncarico_prn show the order of its checks: with nothing chosen
    // it asks for the client, and once a client is chosen it asks for a type of service.
    const QList<Case> cases = {
        {"incaricoresponsabile_prn", [](QWidget *) {}, "salva1", QStringLiteral("E' necessario selezionare almeno un incaricato")},
        {"AutoCertificazione_Prn", [](QWidget *) {}, "Anteprima", QStringLiteral("E' necessario selezionare il cliente")},
        {"ConferimentoIncarico_prn", [](QWidget *) {}, "salva1", QStringLiteral("E' necessario selezionare il cliente")},
        {"ConferimentoIncarico_prn", cliente(persona), "salva1", QStringLiteral("E' necessario selezionare almeno un tipo di prestazione")},
        {"RifiutoPrestazione_Prn", [](QWidget *w) { static_cast<RifiutoIncarico_prn *>(w)->NessunCliente->setChecked(false); }, "salva1",
         QStringLiteral("E' necessario selezionare il soggetto")},
        {"TitolareEffettivo_prn",
         [this](QWidget *w) {
             auto *f = static_cast<TitolareEffetivo_prn *>(w);
             f->optSocietà->setValue(true);
             f->m_LookUpCliente->setValue(societa);
             // Choosing the company fills the list with its owners, so the list has to be cleared
             // after the client is set, not before.
             f->ListaTitolari_L->Clear();
         },
         "Anteprima", QStringLiteral("Non è stato specificato alcun titolare effettivo!")},
    };
    for (const Case &c : cases) {
        auto *form = open<QWidget>(c.form);
        ASSERT_NE(form, nullptr) << c.form;
        c.prepare(form);
        press(c.action);
        EXPECT_EQ(last(), c.message) << c.form;
        nav.navigator.closeForm(form);
    }

    // A company without its representative is declared by nobody.
    exec("UPDATE Soggetto SET IDRappresentanteLegale = 0 WHERE idSoggetto = ?", {societa});
    auto *engagement = open<ConferimentoIncarico_prn>("ConferimentoIncarico_prn");
    engagement->m_LookUpCliente->setValue(societa);
    // No service is ticked, and this free text counts as one. Without it the press would stop at
    // the missing type of service and never reach the check of the representative.
    engagement->QXAltro->setText(QStringLiteral("x"));
    press("salva1");
    EXPECT_EQ(last(), QStringLiteral("E' necessario indicare il rappresentante legale"));
    nav.navigator.closeForm(engagement);
    auto *owner = open<TitolareEffetivo_prn>("TitolareEffettivo_prn");
    owner->optSocietà->setValue(true);
    owner->m_LookUpCliente->setValue(societa);
    // Without a representative the form itself turns to the owner that cannot be determined and
    // lists nobody, although the company's owners are still on record.
    EXPECT_TRUE(owner->optNonDeterminabile->isChecked());
    EXPECT_EQ(owner->ListaTitolari_L->count(), 0);
    press("salva1");
    EXPECT_EQ(last(), QStringLiteral("E' necessario indicare il rappresentante legale"));
    nav.navigator.closeForm(owner);

    // Without the firm's VAT number the preview stops; the message reaches the operator.
    exec("UPDATE Studio SET PartitaIVA = ' '");
    // A VAT number of one blank counts as missing. The client is chosen so that the press gets
    // past the request for a client.
    auto *self = open<AutoArt30_prn>("AutoCertificazione_Prn");
    self->m_LookUpCliente->setValue(persona);
    press("Anteprima");
    EXPECT_EQ(last(), QStringLiteral("Impossibile eseguire la stampa. Non sono ancora stati inseriti i dati dell'anagrafica dello "
                                     "studio (menu Lavori di servizio > Anagrafica studio): manca la Partita IVA dello studio."));
    // Without the firm's row nothing of it is entered; the entry named is the menu's own.
    exec("DELETE FROM Studio");
    // The form is still open from the press before: the firm's data are looked up again at each
    // press, so the message changes without opening the form anew.
    press("Anteprima");
    EXPECT_EQ(last(), LetteraPrn::DatiStudioMancanti);
}

// The engagement letter and the refusal remember their choices per client, apostrophes too.
TEST_F(LetterForms, RememberedChoicesComeBack)
{
    auto *form = open<ConferimentoIncarico_prn>("ConferimentoIncarico_prn");
    form->m_LookUpCliente->setValue(societa);
    EXPECT_EQ(form->QXAmministratore->text(), QStringLiteral("Neri Carla"));
    // Captures form by reference, so once form points to the reopened form the same lambda
    // searches the new list. value(0) gives null when no entry matches.
    const auto voce = [&form](const char *text) {
        return form->lstElencoPrestazioni->findItems(QString::fromUtf8(text), Qt::MatchExactly).value(0);
    };
    ASSERT_NE(voce("Tenuta contabilità"), nullptr);
    voce("Tenuta contabilità")->setCheckState(Qt::Checked);
    // An apostrophe ends a string in SQL and braces delimit groups in RTF, so these two texts test
    // the storing of the choices as well as the escaping in the letter.
    form->QXAltro->setText(QStringLiteral("Revisione dell'anno"));
    form->Fondi_T->setText(QStringLiteral("Risparmi {personali}"));
    chooseOutput();
    press("salva1");
    const QString text = letter(QStringLiteral("Lettere di Conferimento incarico"), QStringLiteral("Conferimento incarico di Alfa S.r.l."));
    EXPECT_TRUE(text.contains(QStringLiteral("\\par -Tenuta contabilit\u00e0\\par -Revisione dell'anno"))) << qPrintable(shownTexts().join('|'));
    EXPECT_TRUE(text.contains(QStringLiteral("Risparmi \\{personali\\}")));
    nav.navigator.closeForm(form);

    // Opened again after the closing, so the tick and the texts checked below have to come back
    // from what the press stored for this client.
    form = open<ConferimentoIncarico_prn>("ConferimentoIncarico_prn");
    form->m_LookUpCliente->setValue(societa);
    EXPECT_EQ(voce("Consulenza fiscale")->checkState(), Qt::Unchecked);
    EXPECT_EQ(voce("Tenuta contabilità")->checkState(), Qt::Checked);
    EXPECT_EQ(form->QXAltro->text(), QStringLiteral("Revisione dell'anno"));
    EXPECT_EQ(form->Fondi_T->text(), QStringLiteral("Risparmi {personali}"));
    nav.navigator.closeForm(form);

    auto *refusal = open<RifiutoIncarico_prn>("RifiutoPrestazione_Prn");
    // Free print has to be left first, or the disk button would still be off at the press.
    refusal->NessunCliente->setChecked(false);
    refusal->m_LookUpSoggetto->setValue(persona);
    refusal->QXPrestazioneRichiesta->setText(QStringLiteral("Perizia d'ufficio"));
    chooseOutput();
    press("salva1");
    EXPECT_TRUE(letter(QStringLiteral("Lettere di rifiuto incarico"), QStringLiteral("Rifiuto incarico Verdi Luigi"))
                    .contains(QStringLiteral("Perizia d'ufficio")));
    nav.navigator.closeForm(refusal);
    refusal = open<RifiutoIncarico_prn>("RifiutoPrestazione_Prn");
    refusal->NessunCliente->setChecked(false);
    refusal->m_LookUpSoggetto->setValue(persona);
    EXPECT_EQ(refusal->QXPrestazioneRichiesta->text(), QStringLiteral("Perizia d'ufficio"));
    // The engagement letter's rows of the subject are not the refusal's.
    EXPECT_EQ(value("SELECT COUNT(*) FROM selezioneutente WHERE idsoggetto = ?", {societa}).toInt(), 3);
}

// A company with two owners lists them and declares on their behalf; free print keeps
// the options usable and gives every control back its state.
TEST_F(LetterForms, BeneficialOwnerDeclaration)
{
    auto *form = open<TitolareEffetivo_prn>("TitolareEffettivo_prn");
    form->optSocietà->setValue(true);
    form->m_LookUpCliente->setValue(societa);
    EXPECT_TRUE(form->lblRappresentanteLegale->text().startsWith(QStringLiteral("Neri Carla cod.fisc.:NRECRL75B41F205Y")));
    EXPECT_TRUE(form->optAgirePerContoDi->isChecked());
    ASSERT_EQ(form->ListaTitolari_L->count(), 2);
    chooseOutput();
    press("salva1");
    // The declarant is the representative and not the company, so the file is named after the
    // representative's surname while the company stands in the text.
    const QString text = letter(QStringLiteral("Dichiarazioni sul titolare effettivo"), QStringLiteral("Dichiarazione del cliente Neri"));
    EXPECT_TRUE(text.contains(QStringLiteral("BRUNI PAOLO")) && text.contains(QStringLiteral("GIALLI SARA"))) << qPrintable(last());
    EXPECT_TRUE(text.contains(QStringLiteral("della Alfa S.r.l., ")));

    // One owner who is not the representative is still listed.
    exec("DELETE FROM TitolariEffettivi WHERE idSoggettoTitolareEffettivo = ?", {titolare2});
    // Choosing the same client again makes the form read the owners anew, now that one of the two
    // has been deleted.
    form->m_LookUpCliente->setValue(societa);
    EXPECT_TRUE(form->optAgirePerContoDi->isChecked());
    EXPECT_EQ(form->ListaTitolari_L->count(), 1);

    // Disabled by hand before entering free print. On leaving it QXCliente is enabled again but
    // Label1 is not, which shows that each control gets back its own earlier state; simply
    // enabling everything would fail the last check.
    form->Label1->setEnabled(false);
    form->NessunCliente->setChecked(true);
    EXPECT_FALSE(form->QXCliente->isEnabled());
    EXPECT_TRUE(form->optPersonaFisica->isEnabled());
    form->NessunCliente->setChecked(false);
    EXPECT_TRUE(form->QXCliente->isEnabled());
    EXPECT_FALSE(form->Label1->isEnabled());
}
