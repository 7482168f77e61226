#include "main/documents/ConferimentoIncarico_prn.h"
#include "main/common/LookUpBuilders.h"
#include "main/controls/HoverControl.h"
#include "main/controls/QXTextBox.h"
#include "main/documents/StampaRTF_C.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DataFields.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/LookUp.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ParameterCollection.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>

namespace {

QString tabella(const char *nome)
{
    return CommonApplication::instance().databaseManager().TableName(QString::fromLatin1(nome), -1, 0);
}

DatabaseConnection &principale()
{
    return CommonApplication::instance().databaseManager().mainConnection();
}

} // namespace

ConferimentoIncarico_prn::ConferimentoIncarico_prn(QWidget *parent)
    : LetteraPrn(QStringLiteral("ConferimentoIncarico_prn"), QStringLiteral("Conferimento incarico"), 10700, 7300, parent)
{
    QXCliente = casella("QXCliente", "lblCliente", QStringLiteral("Cliente"), QRectF(660, 900, 9255, 285));
    lblCliente = findChild<QLabel *>(QStringLiteral("lblCliente"));
    QXAmministratore = casella("QXAmministratore", "lblAmministratore", QStringLiteral("Rappresentante legale"),
                               QRectF(660, 1500, 9255, 285));
    lblAmministratore = findChild<QLabel *>(QStringLiteral("lblAmministratore"));
    QXAmministratore->setEnabled(false);
    imgSelectAll = new HoverControl(this);
    imgSelectAll->setObjectName(QStringLiteral("imgSelectAll"));
    imgSelectAll->setCaption(QString());
    imgSelectAll->setToolTip(QStringLiteral("Seleziona tutto"));
    imgSelectAll->setImage(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    Twips::setGeometry(imgSelectAll, QRectF(660, 1905, 270, 270));
    imgUnselect = new HoverControl(this);
    imgUnselect->setObjectName(QStringLiteral("imgUnselect"));
    imgUnselect->setCaption(QString());
    imgUnselect->setToolTip(QStringLiteral("Deseleziona tutto"));
    imgUnselect->setImage(style()->standardIcon(QStyle::SP_DialogResetButton).pixmap(16, 16));
    Twips::setGeometry(imgUnselect, QRectF(960, 1905, 270, 270));
    lstElencoPrestazioni = new QListWidget(this);
    lstElencoPrestazioni->setObjectName(QStringLiteral("lstElencoPrestazioni"));
    lstElencoPrestazioni->setFont(QFont(QStringLiteral("Verdana"), 8));
    Twips::setGeometry(lstElencoPrestazioni, QRectF(660, 2190, 9255, 3180));
    QXAltro = casella("QXAltro", "lblAltro", QStringLiteral("Altro"), QRectF(660, 5850, 4530, 705));
    QXAltro->setMaxLength(150);
    QXAltro->setMultiLine(true);
    Fondi_T = casella("Fondi_T", "Label1", QString(), QRectF(5370, 5850, 4530, 705));
    Fondi_T->setMaxLength(150);
    Fondi_T->setMultiLine(true);
    auto *fondi = findChild<QLabel *>(QStringLiteral("Label1"));
    fondi->setText(QStringLiteral("I fondi per eseguire l\u2019operazione oggetto della prestazione professionale provengono da: (facoltativo)"));
    fondi->setWordWrap(true);
    Twips::setGeometry(fondi, QRectF(5370, 5300, 4530, 520));
    NessunCliente = new CheckBox(QStringLiteral("Stampa libera (da compilare)"), this);
    NessunCliente->setObjectName(QStringLiteral("NessunCliente"));
    Twips::setGeometry(NessunCliente, QRectF(660, 6630, 4000, 285));

    finishLayout();
    try {
        m_LookUpCliente = ModuloMain::fnCreateLookUpCodiceSoggettoAO(QXCliente, lblCliente, QStringLiteral("CodiceCliente"), false, false);
        m_LookUpAmministratore =
            ModuloMain::fnCreateLookUpCodiceSoggettoAO(QXAmministratore, lblAmministratore, QStringLiteral("CodiceAmm"), false, false);
        if (m_LookUpAmministratore)
            m_LookUpAmministratore->setFilter(QStringLiteral("TipoSoggetto = 1"));
        if (m_LookUpCliente)
            connect(m_LookUpCliente.get(), &LookUp::Validated, this, &ConferimentoIncarico_prn::m_LookUpCliente_Validated);
        CaricamentoAttivita();
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("Form_Load"));
    }
    connect(NessunCliente, &CheckBox::Click, this, &ConferimentoIncarico_prn::NessunCliente_Click);
    connect(imgSelectAll, &HoverControl::Click, this, [this] {
        for (int i = 0; i < lstElencoPrestazioni->count(); ++i)
            lstElencoPrestazioni->item(i)->setCheckState(Qt::Checked);
    });
    connect(imgUnselect, &HoverControl::Click, this, [this] {
        for (int i = 0; i < lstElencoPrestazioni->count(); ++i)
            lstElencoPrestazioni->item(i)->setCheckState(Qt::Unchecked);
    });
}

qint64 ConferimentoIncarico_prn::idCliente() const
{
    return m_LookUpCliente ? m_LookUpCliente->columns().item(QStringLiteral("idSoggetto")).value().toLongLong() : 0;
}

void ConferimentoIncarico_prn::CaricamentoAttivita()
{
    auto rs = principale().OpenRecordset(
        QStringLiteral("SELECT IDDescrizione, Descrizione FROM %1 WHERE IDTipoDescrizione = 1 ORDER BY Descrizione").arg(tabella("lckDescrizioni")));
    for (; !rs->eof(); rs->MoveNext()) {
        auto *item = new QListWidgetItem(rs->value(QStringLiteral("Descrizione")).toString(), lstElencoPrestazioni);
        item->setData(Qt::UserRole, rs->value(QStringLiteral("IDDescrizione")).toLongLong());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void ConferimentoIncarico_prn::SelezionaElemento(qint64 id)
{
    for (int i = 0; i < lstElencoPrestazioni->count(); ++i)
        if (lstElencoPrestazioni->item(i)->data(Qt::UserRole).toLongLong() == id) {
            lstElencoPrestazioni->item(i)->setCheckState(Qt::Checked);
            return;
        }
}

void ConferimentoIncarico_prn::m_LookUpCliente_Validated()
{
    try {
        sbSuggerimentoAmministratore();
        CaricamentoSelezione();
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("m_LookUpCliente_Validated"), false);
        ErrorReporter::instance().ShowErrors();
    }
}

void ConferimentoIncarico_prn::sbSuggerimentoAmministratore()
{
    auto rs = BoundStatement::open(principale(),
                                   QStringLiteral("SELECT r.idSoggetto, r.Denominazione FROM %1 AS s JOIN %1 AS r ON r.idSoggetto = s.IDRappresentanteLegale "
                                                  "WHERE s.idSoggetto = ? AND s.IDRappresentanteLegale <> 0")
                                       .arg(tabella("Soggetto")),
                                   {idCliente()});
    if (rs->eof()) {
        QXAmministratore->setText(QString());
        if (m_LookUpAmministratore)
            m_LookUpAmministratore->columns().item(QStringLiteral("idSoggetto")).setValue(KvValue());
        return;
    }
    QXAmministratore->setText(rs->value(QStringLiteral("Denominazione")).toString());
    if (m_LookUpAmministratore)
        m_LookUpAmministratore->columns().item(QStringLiteral("idSoggetto")).setValue(rs->value(QStringLiteral("idSoggetto")));
}

void ConferimentoIncarico_prn::CaricamentoSelezione()
{
    for (int i = 0; i < lstElencoPrestazioni->count(); ++i)
        lstElencoPrestazioni->item(i)->setCheckState(Qt::Unchecked);
    QXAltro->setText(QString());
    Fondi_T->setText(QString());
    auto rs = BoundStatement::open(principale(),
                                   QStringLiteral("SELECT id_descrizione, descrizione FROM %1 WHERE idsoggetto = ?").arg(tabella("selezioneutente")),
                                   {idCliente()});
    for (; !rs->eof(); rs->MoveNext()) {
        const qint64 code = rs->value(QStringLiteral("id_descrizione")).toLongLong();
        const QString text = rs->value(QStringLiteral("descrizione")).toString();
        if (code == -1)
            QXAltro->setText(text);
        else if (code == -2)
            Fondi_T->setText(text);
        else if (code > 0)
            SelezionaElemento(code);
    }
}

bool ConferimentoIncarico_prn::fnControlloDati()
{
    if (QXCliente->text().isEmpty()) {
        messaggio(QStringLiteral("E' necessario selezionare il cliente"));
        return false;
    }
    if (QXAmministratore->text().trimmed().isEmpty() && RecuperaDatiCliente(idCliente()) == 2) {
        messaggio(QStringLiteral("E' necessario indicare il rappresentante legale"));
        return false;
    }
    bool ticked = false;
    for (int i = 0; i < lstElencoPrestazioni->count(); ++i)
        ticked = ticked || lstElencoPrestazioni->item(i)->checkState() == Qt::Checked;
    if (!ticked && QXAltro->text().isEmpty()) {
        messaggio(QStringLiteral("E' necessario selezionare almeno un tipo di prestazione"));
        return false;
    }
    return true;
}

int ConferimentoIncarico_prn::RecuperaDatiCliente(qint64 id)
{
    auto rs = BoundStatement::open(principale(), QStringLiteral("SELECT TipoSoggetto FROM %1 WHERE idSoggetto = ?").arg(tabella("Soggetto")), {id});
    return rs->eof() ? 0 : rs->value(QStringLiteral("TipoSoggetto")).toInt();
}

void ConferimentoIncarico_prn::MemorizzaSelezione()
{
    try {
        const QString table = tabella("selezioneutente");
        const qint64 id = idCliente();
        BoundStatement::execute(principale(), QStringLiteral("DELETE FROM %1 WHERE idsoggetto = ? AND id_descrizione > 0").arg(table), {id});
        const QString insert = QStringLiteral("INSERT INTO %1 (idsoggetto, id_descrizione, descrizione) VALUES (?, ?, ?)").arg(table);
        for (int i = 0; i < lstElencoPrestazioni->count(); ++i)
            if (lstElencoPrestazioni->item(i)->checkState() == Qt::Checked)
                BoundStatement::execute(principale(), insert,
                                        {id, lstElencoPrestazioni->item(i)->data(Qt::UserRole).toLongLong(), lstElencoPrestazioni->item(i)->text()});
        for (const auto &[code, box] : {std::pair{-1, QXAltro}, std::pair{-2, Fondi_T}}) {
            BoundStatement::execute(principale(), QStringLiteral("DELETE FROM %1 WHERE idsoggetto = ? AND id_descrizione = ?").arg(table), {id, code});
            if (!box->text().isEmpty())
                BoundStatement::execute(principale(), insert, {id, code, box->text()});
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("MemorizzaSelezione"));
    }
}

QString ConferimentoIncarico_prn::ComponiElencoAttività() const
{
    // The paragraphs are RTF of the letter; the texts inside them are data.
    QString text;
    for (int i = 0; i < lstElencoPrestazioni->count(); ++i)
        if (lstElencoPrestazioni->item(i)->checkState() == Qt::Checked)
            text += QStringLiteral("\\par -") + StampaRTF_C::TestoRtf(lstElencoPrestazioni->item(i)->text().trimmed());
    if (!QXAltro->text().isEmpty())
        text += QStringLiteral("\\par -") + StampaRTF_C::TestoRtf(QXAltro->text());
    return text;
}

void ConferimentoIncarico_prn::MemorizzaStampe(bool anteprima)
{
    try {
        StampaRTF_C generator;
        const qint64 amministratore =
            !QXAmministratore->text().isEmpty() && m_LookUpAmministratore
                ? m_LookUpAmministratore->columns().item(QStringLiteral("idSoggetto")).value().toLongLong()
                : 0;
        ParameterCollection &p = *generator.Parameters();
        p.Add(QStringLiteral("CodiceCliente")).setValue(idCliente());
        p.Add(QStringLiteral("CodiceAmm")).setValue(amministratore);
        p.Add(QStringLiteral("Fondi")).setValue(Fondi_T->text());
        p.Add(QStringLiteral("TipoSoggetto"))
            .setValue(RecuperaDatiCliente(idCliente()) == 1 ? QStringLiteral("Persona Fisica") : StampaRTF_C::PersonaGiuridica);
        p.Add(QStringLiteral("ElencoAttività")).setValue(ComponiElencoAttività());
        generator.Stampa(QStringLiteral("CONFERIMENTO_INCARICO"), anteprima, false);
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("MemorizzaStampe"));
    }
}

bool ConferimentoIncarico_prn::OpenReport()
{
    try {
        if (NessunCliente->isChecked()) {
            StampaRTF_C generator;
            generator.Parameters()->Add(QStringLiteral("TipoSoggetto")).setValue(StampaRTF_C::PersonaGiuridica);
            generator.StampaCartaLibera(QStringLiteral("CONFERIMENTO_INCARICO"), true);
        } else if (!fnDatiStudioCaricati()) {
            riportaDatiStudio(QStringLiteral("IFormPrintable_OpenReport"));
        } else if (fnControlloDati()) {
            MemorizzaSelezione();
            MemorizzaStampe(true);
        }
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("IFormPrintable_OpenReport"));
    }
    return false;
}

void ConferimentoIncarico_prn::PressButton(const QString &, const QString &keyButtonToolbar)
{
    if (keyButtonToolbar.compare(QLatin1String("SALVA1"), Qt::CaseInsensitive) != 0)
        return;
    if (fnControlloDati()) {
        MemorizzaSelezione();
        MemorizzaStampe(false);
    }
}

void ConferimentoIncarico_prn::NessunCliente_Click()
{
    const bool ticked = NessunCliente->isChecked();
    if (Navigator *navigator = Navigator::current()) {
        if (ticked)
            navigator->DisableButton(Navigator::PrintToolbar, QStringLiteral("salva1"));
        else
            navigator->EnableButton(Navigator::PrintToolbar, QStringLiteral("salva1"));
    }
    sbStatoControlli(ticked, {NessunCliente});
}
