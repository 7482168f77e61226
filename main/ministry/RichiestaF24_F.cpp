#include "main/ministry/RichiestaF24_F.h"
#include "main/common/FieldValidators.h"
#include "main/controls/QXTextBox.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>

namespace {

void segnala(const KvError &error, const QString &evento)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".RichiestaF24_F.") + evento, ErrorEntry::Failure,
                                     false, 0);
    ErrorReporter::instance().ShowErrors();
}

} // namespace

RichiestaF24_F::RichiestaF24_F(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RichiestaF24_F"));
    setWindowTitle(QStringLiteral("Richiesta..."));
    setModal(true);
    Twips::setGeometry(this, QRectF(0, 0, 2895, 1950));
    setFixedSize(size());
    Data_L = new QLabel(QStringLiteral("Mese"), this);
    Data_L->setObjectName(QStringLiteral("Data_L"));
    Twips::setGeometry(Data_L, QRectF(420, 120, 600, 225));
    Label1 = new QLabel(QStringLiteral("Anno"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Twips::setGeometry(Label1, QRectF(1140, 120, 900, 225));
    Mese_T = new QXTextBox(this);
    Mese_T->setObjectName(QStringLiteral("Mese_T"));
    Mese_T->setFormat(0);
    Mese_T->setMaxLength(2);
    Twips::setGeometry(Mese_T, QRectF(420, 360, 615, 285));
    Anno_T = new QXTextBox(this);
    Anno_T->setObjectName(QStringLiteral("Anno_T"));
    Anno_T->setFormat(0);
    Anno_T->setMaxLength(4);
    Twips::setGeometry(Anno_T, QRectF(1140, 360, 975, 285));
    OK_B = new QPushButton(QStringLiteral("OK"), this);
    OK_B->setObjectName(QStringLiteral("OK_B"));
    OK_B->setDefault(true);
    Twips::setGeometry(OK_B, QRectF(105, 1350, 1290, 420));
    Annulla_B = new QPushButton(QStringLiteral("Annulla"), this);
    Annulla_B->setObjectName(QStringLiteral("Annulla_B"));
    Twips::setGeometry(Annulla_B, QRectF(1500, 1350, 1290, 420));
    setTabOrder(Mese_T, Anno_T);
    setTabOrder(Anno_T, OK_B);
    setTabOrder(OK_B, Annulla_B);
    connect(OK_B, &QPushButton::clicked, this, &RichiestaF24_F::OK_B_Click);
    connect(Annulla_B, &QPushButton::clicked, this, &RichiestaF24_F::Annulla_B_Click);
}

void RichiestaF24_F::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void RichiestaF24_F::Form_Activate()
{
    if (m_proposto)
        return;
    m_proposto = true;
    const QDate oggi = QDate::currentDate();
    Mese_T->setText(QStringLiteral("%1").arg(oggi.month(), 2, 10, QLatin1Char('0')));
    Anno_T->setText(QString::number(oggi.year()));
}

void RichiestaF24_F::OK_B_Click()
{
    try {
        bool numero = false;
        const int mese = Mese_T->text().trimmed().toInt(&numero);
        if (!numero || mese < 1 || mese > 12)
            throw KvError(ErrorNumbers::GenericMessage, QStringLiteral("Il mese immesso non è valido!"));
        if (Anno_T->text().trimmed().isEmpty())
            throw KvError(ErrorNumbers::GenericMessage, QStringLiteral("L'anno immesso non è valido!"));
        // A year of 0 would read as Annulla: only a year of the registers is taken.
        const QString anno = ModuloMain::fnErroreAnno(Anno_T->text(), QStringLiteral("Anno"));
        if (!anno.isEmpty())
            throw KvError(ErrorNumbers::GenericMessage, anno);
        hide();
        done(QDialog::Accepted);
    } catch (const KvError &error) {
        segnala(error, QStringLiteral("OK_B_Click"));
    }
}

void RichiestaF24_F::Annulla_B_Click()
{
    Mese_T->setText(QStringLiteral("0"));
    Anno_T->setText(QStringLiteral("0"));
    hide();
    done(QDialog::Rejected);
}

void RichiestaF24_F::reject()
{
    Annulla_B_Click();
}
