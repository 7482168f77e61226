#include "main/documents/TitolareEffetivo_prn.h"
#include "main/common/LookUpBuilders.h"
#include "main/controls/QXTextBox.h"
#include "main/documents/StampaRTF_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DataFields.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/LookUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/ListView.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>

namespace {

QString tabella(const char *nome)
{
    return CommonApplication::instance().databaseManager().TableName(QString::fromLatin1(nome), -1, 0);
}

DatabaseConnection &archivio()
{
    return CommonApplication::instance().databaseManager().regarchConnection();
}

} // namespace

TitolareEffetivo_prn::TitolareEffetivo_prn(QWidget *parent)
    : LetteraPrn(QStringLiteral("TitolareEffetivo_prn"), QStringLiteral("Dichiarazione titolare effettivo"), 10700, 7600, parent)
{
    auto *tipo = new QFrame(this);
    tipo->setObjectName(QStringLiteral("pctTipo"));
    Twips::setGeometry(tipo, QRectF(660, 800, 6000, 330));
    optPersonaFisica = new OptionButton(QStringLiteral("Persona fisica"), tipo);
    optPersonaFisica->setObjectName(QStringLiteral("optPersonaFisica"));
    Twips::setGeometry(optPersonaFisica, QRectF(0, 30, 2200, 285));
    optSocietà = new OptionButton(QStringLiteral("Società"), tipo);
    optSocietà->setObjectName(QStringLiteral("optSocietà"));
    Twips::setGeometry(optSocietà, QRectF(2400, 30, 2200, 285));
    QXCliente = casella("QXCliente", "lblCliente", QStringLiteral("Dichiarante"), QRectF(660, 1560, 9255, 285));
    lblCliente = findChild<QLabel *>(QStringLiteral("lblCliente"));
    lblRappresentanteLegale = new QLabel(this);
    lblRappresentanteLegale->setObjectName(QStringLiteral("lblRappresentanteLegale"));
    lblRappresentanteLegale->setWordWrap(true);
    Twips::setGeometry(lblRappresentanteLegale, QRectF(660, 1900, 9255, 500));
    lblRappresentanteLegale->hide();
    NessunCliente = new CheckBox(QStringLiteral("Stampa libera (da compilare)"), this);
    NessunCliente->setObjectName(QStringLiteral("NessunCliente"));
    Twips::setGeometry(NessunCliente, QRectF(660, 2450, 4000, 285));

    pctDitta = new QFrame(this);
    pctDitta->setObjectName(QStringLiteral("pctDitta"));
    Twips::setGeometry(pctDitta, QRectF(660, 2850, 9255, 4500));
    Etichetta = new QLabel(QStringLiteral(" D I C H I A R A"), pctDitta);
    Etichetta->setObjectName(QStringLiteral("Etichetta"));
    Twips::setGeometry(Etichetta, QRectF(0, 0, 4000, 255));
    optAgiscePerContoProprio = new OptionButton(QStringLiteral("Di essere il titolare effettivo"), pctDitta);
    optAgiscePerContoProprio->setObjectName(QStringLiteral("optAgiscePerContoProprio"));
    Twips::setGeometry(optAgiscePerContoProprio, QRectF(0, 330, 9000, 285));
    optNonDeterminabile = new OptionButton(QStringLiteral("Di non essere in grado di determinare l'effettivo titolare"), pctDitta);
    optNonDeterminabile->setObjectName(QStringLiteral("optNonDeterminabile"));
    Twips::setGeometry(optNonDeterminabile, QRectF(0, 660, 9000, 285));
    optAgirePerContoDi = new OptionButton(QStringLiteral("Che il titolare effettivo è"), pctDitta);
    optAgirePerContoDi->setObjectName(QStringLiteral("optAgirePerContoDi"));
    Twips::setGeometry(optAgirePerContoDi, QRectF(0, 990, 9000, 285));
    ListaTitolari_L = new ListView(pctDitta);
    ListaTitolari_L->setObjectName(QStringLiteral("ListaTitolari_L"));
    ListaTitolari_L->setHeaderLabels({QStringLiteral("Titolare")});
    Twips::setGeometry(ListaTitolari_L, QRectF(0, 1350, 9255, 2400));
    lblPerContoDi = new QLabel(QStringLiteral("Aggiungi titolare"), pctDitta);
    lblPerContoDi->setObjectName(QStringLiteral("lblPerContoDi"));
    Twips::setGeometry(lblPerContoDi, QRectF(0, 3850, 2500, 255));
    Label1 = new QLabel(QStringLiteral("Rimuovi titolare"), pctDitta);
    Label1->setObjectName(QStringLiteral("Label1"));
    Twips::setGeometry(Label1, QRectF(2700, 3850, 2500, 255));
    QXTitolare = new QXTextBox(pctDitta);
    QXTitolare->setObjectName(QStringLiteral("QXTitolare"));
    QXTitolare->hide();
    pctDitta->hide();

    connect(optPersonaFisica, &OptionButton::Click, this, &TitolareEffetivo_prn::tipoCliente);
    connect(optSocietà, &OptionButton::Click, this, &TitolareEffetivo_prn::tipoCliente);
    connect(optAgirePerContoDi, &OptionButton::Click, this, [this] { sbAbilitaTitolareEffettivo(true); });
    connect(optAgiscePerContoProprio, &OptionButton::Click, this, [this] { sbAbilitaTitolareEffettivo(false); });
    connect(optNonDeterminabile, &OptionButton::Click, this, [this] { sbAbilitaTitolareEffettivo(false); });
    connect(NessunCliente, &CheckBox::Click, this, &TitolareEffetivo_prn::NessunCliente_Click);
    connect(QXCliente, &QXTextBox::LeaveFocus, this, &TitolareEffetivo_prn::sbAggiornaRappresentanteLegale);
    Label1->installEventFilter(this);

    optPersonaFisica->setValue(true);
    tipoCliente();
    finishLayout();
    try {
        m_LookUpTitolare = ModuloMain::fnCreateLookUpPersonaFisica(QXTitolare, lblPerContoDi, QStringLiteral("CodiceTitolare"));
        if (m_LookUpTitolare) {
            m_LookUpTitolare->setOption1(false);
            connect(m_LookUpTitolare.get(), &LookUp::Validated, this, &TitolareEffetivo_prn::m_LookUpTitolare_Validated);
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("Form_Load"));
    }
}

void TitolareEffetivo_prn::tipoCliente()
{
    try {
        const bool societa = optSocietà->isChecked();
        pctDitta->setVisible(societa);
        sbAggiornaRappresentanteLegale();
        m_LookUpCliente = societa ? ModuloMain::fnCreateLookUpPersonaGiuridica(QXCliente, lblCliente, QStringLiteral("CodiceSoggetto"))
                                  : ModuloMain::fnCreateLookUpPersonaFisica(QXCliente, lblCliente, QStringLiteral("CodiceSoggetto"));
        if (m_LookUpCliente) {
            m_LookUpCliente->setOption1(false);
            m_LookUpCliente->setOption2(false);
            connect(m_LookUpCliente.get(), &LookUp::AfterRaiseZoom, this, &TitolareEffetivo_prn::sbAggiornaRappresentanteLegale);
            connect(m_LookUpCliente.get(), &LookUp::Validated, this, &TitolareEffetivo_prn::sbAggiornaRappresentanteLegale);
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("optSocietà_Click"));
    }
}

void TitolareEffetivo_prn::sbAggiornaRappresentanteLegale()
{
    if (!optPersonaFisica->isChecked() && !QXCliente->text().trimmed().isEmpty() && m_LookUpCliente) {
        lblRappresentanteLegale->setText(leggiLegaleRappresentante(m_LookUpCliente->columns().item(QStringLiteral("idSoggetto")).value().toLongLong()));
        lblRappresentanteLegale->show();
    } else {
        lblRappresentanteLegale->setText(QString());
        lblRappresentanteLegale->hide();
    }
}

QString TitolareEffetivo_prn::leggiLegaleRappresentante(qint64 idSocieta)
{
    try {
        // The owners of the company shown are those of this company alone.
        ListaTitolari_L->Clear();
        auto rs = BoundStatement::open(archivio(),
                                       QStringLiteral("SELECT p.cognome, p.nome, p.codicefiscale, p.idsoggetto FROM %1 AS g JOIN %1 AS p "
                                                      "ON p.idsoggetto = g.idrappresentantelegale WHERE g.idsoggetto = ?")
                                           .arg(tabella("Soggetto")),
                                       {idSocieta});
        if (rs->eof()) {
            m_idRappresentante = 0;
            optNonDeterminabile->setValue(true);
            return QString();
        }
        const QString text = rs->value(QStringLiteral("cognome")).toString() + QLatin1Char(' ') + rs->value(QStringLiteral("nome")).toString()
                             + QStringLiteral(" cod.fisc.:") + rs->value(QStringLiteral("codicefiscale")).toString()
                             + QStringLiteral(" in qualità di rappresentante legale");
        m_idRappresentante = rs->value(QStringLiteral("idsoggetto")).toLongLong();
        auto owners = BoundStatement::open(archivio(),
                                           QStringLiteral("SELECT t.IDSoggettoTitolareEffettivo AS id, s.Denominazione FROM %1 AS t JOIN %2 AS s "
                                                          "ON s.idSoggetto = t.IDSoggettoTitolareEffettivo WHERE t.idSoggetto = ?")
                                               .arg(tabella("TitolariEffettivi"), tabella("Soggetto")),
                                           {idSocieta});
        int count = 0;
        bool onlyRepresentative = true;
        QList<QPair<QString, QString>> found;
        for (; !owners->eof(); owners->MoveNext()) {
            ++count;
            const qint64 id = owners->value(QStringLiteral("id")).toLongLong();
            onlyRepresentative = onlyRepresentative && id == m_idRappresentante;
            found << qMakePair(QStringLiteral("K%1").arg(id), owners->value(QStringLiteral("Denominazione")).toString());
        }
        // Someone other than the representative, or several owners: the declaration lists them.
        const bool listed = count > 1 || (count == 1 && !onlyRepresentative);
        if (listed)
            optAgirePerContoDi->setValue(true);
        else
            optAgiscePerContoProprio->setValue(true);
        sbAbilitaTitolareEffettivo(listed);
        if (listed)
            for (const auto &[key, name] : found)
                if (!ListaTitolari_L->contains(key))
                    ListaTitolari_L->Add(key, name);
        return text;
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("leggiLegaleRappresentante"), false);
        ErrorReporter::instance().ShowErrors();
        return QString();
    }
}

void TitolareEffetivo_prn::sbAbilitaTitolareEffettivo(bool enabled)
{
    lblPerContoDi->setEnabled(enabled);
    Label1->setEnabled(enabled);
    ListaTitolari_L->setEnabled(enabled);
    if (!enabled) {
        if (m_LookUpTitolare)
            m_LookUpTitolare->Clear();
        ListaTitolari_L->Clear();
    }
}

void TitolareEffetivo_prn::m_LookUpTitolare_Validated()
{
    try {
        const qint64 id = m_LookUpTitolare->columns().item(QStringLiteral("idSoggetto")).value().toLongLong();
        const QString key = QStringLiteral("K%1").arg(id);
        if (id > 0 && !ListaTitolari_L->contains(key))
            ListaTitolari_L->Add(key, m_LookUpTitolare->columns().item(QStringLiteral("Denominazione")).value().toString());
    } catch (const KvError &) {
        // A choice that cannot be listed is passed over.
    }
}

bool TitolareEffetivo_prn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease && Label1->isEnabled()) {
        const QString key = ListaTitolari_L->selectedKey();
        if (!key.isEmpty())
            ListaTitolari_L->Remove(key);
    }
    return LetteraPrn::eventFilter(watched, event);
}

int TitolareEffetivo_prn::tipoTitolare() const
{
    if (optPersonaFisica->isChecked())
        return 1;
    if (optAgirePerContoDi->isChecked())
        return 3;
    return optAgiscePerContoProprio->isChecked() ? 1 : 2;
}

bool TitolareEffetivo_prn::fnVerificaSelezione()
{
    if (m_LookUpCliente)
        m_LookUpCliente->Revalidate(false);
    if (optPersonaFisica->isChecked())
        return true;
    // A company is declared by its representative; without one nobody is.
    if (m_idRappresentante == 0 || lblRappresentanteLegale->text().isEmpty()) {
        messaggio(QStringLiteral("E' necessario indicare il rappresentante legale"));
        return false;
    }
    if (optAgirePerContoDi->isChecked()) {
        if (ListaTitolari_L->count() > 0)
            return true;
        Interaction::instance().msgBox(QStringLiteral("Non è stato specificato alcun titolare effettivo!"), Interaction::Critical);
        return false;
    }
    return m_LookUpCliente && m_LookUpCliente->isValid();
}

void TitolareEffetivo_prn::MemorizzaStampe(bool anteprima)
{
    try {
        StampaRTF_C generator;
        ParameterCollection &p = *generator.Parameters();
        const qint64 cliente = optPersonaFisica->isChecked() && m_LookUpCliente
                                   ? m_LookUpCliente->columns().item(QStringLiteral("idSoggetto")).value().toLongLong()
                                   : m_idRappresentante;
        QStringList ids;
        if (optAgirePerContoDi->isChecked())
            for (int i = 0; i < ListaTitolari_L->count(); ++i)
                ids << ListaTitolari_L->key(i).remove(QLatin1Char('K'));
        p.Add(QStringLiteral("CodiceCliente")).setValue(cliente);
        p.Add(QStringLiteral("CodiceTitolare")).setValue(ids.join(QLatin1Char(',')));
        p.Add(QStringLiteral("TipoTitolare")).setValue(tipoTitolare());
        p.Add(QStringLiteral("RappresentanteLegale"))
            .setValue(lblRappresentanteLegale->text().isEmpty()
                          ? QString()
                          : QStringLiteral("in qualità di rappresentante legale della ") + QXCliente->text() + QStringLiteral(", "));
        generator.Stampa(QStringLiteral("TITOLARE_EFFETTIVO"), anteprima, false);
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("MemorizzaStampe"));
    }
}

void TitolareEffetivo_prn::stampaCartaLibera()
{
    StampaRTF_C generator;
    generator.Parameters()->Add(QStringLiteral("TipoSoggetto")).setValue(StampaRTF_C::PersonaGiuridica);
    generator.Parameters()->Add(QStringLiteral("TipoTitolare")).setValue(tipoTitolare());
    generator.StampaCartaLibera(QStringLiteral("TITOLARE_EFFETTIVO"), true);
}

bool TitolareEffetivo_prn::OpenReport()
{
    try {
        if (NessunCliente->isChecked())
            stampaCartaLibera();
        else if (!fnDatiStudioCaricati())
            riportaDatiStudio(QStringLiteral("IFormPrintable_OpenReport"));
        else if (fnVerificaSelezione())
            MemorizzaStampe(true);
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("IFormPrintable_OpenReport"));
    }
    return false;
}

void TitolareEffetivo_prn::PressButton(const QString &, const QString &keyButtonToolbar)
{
    if (keyButtonToolbar.compare(QLatin1String("SALVA1"), Qt::CaseInsensitive) == 0 && fnVerificaSelezione())
        MemorizzaStampe(false);
}

void TitolareEffetivo_prn::NessunCliente_Click()
{
    QSet<QObject *> excluded{NessunCliente};
    for (OptionButton *option : findChildren<OptionButton *>())
        excluded.insert(option);
    sbStatoControlli(NessunCliente->isChecked(), excluded);
}
