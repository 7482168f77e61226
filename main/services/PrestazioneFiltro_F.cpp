#include "main/services/PrestazioneFiltro_F.h"
#include "main/controls/QXTextBox.h"
#include "main/common/FieldValidators.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/FilterBase.h"
#include "shared/system/Utility.h"

#include <QLabel>
#include <QPushButton>

namespace {

void report(const KvError &error, const QString &procedure)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".PrestazioneFiltro_F.") + procedure, ErrorEntry::Failure,
                                     false, 0);
    ErrorReporter::instance().ShowErrors();
}

} // namespace

PrestazioneFiltro_F::PrestazioneFiltro_F(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PrestazioneFiltro_F"));
    setWindowTitle(QStringLiteral("Filtro prestazioni"));
    Twips::setGeometry(this, QRectF(0, 0, 8700, 6030));
    lblNumeroRegistrazione = new QLabel(QStringLiteral("Numero Registrazione"), this);
    lblNumeroRegistrazione->setObjectName(QStringLiteral("lblNumeroRegistrazione"));
    Twips::setGeometry(lblNumeroRegistrazione, QRectF(240, 390, 1950, 255));
    qxNumeroRegistrazione = new QXTextBox(this);
    qxNumeroRegistrazione->setObjectName(QStringLiteral("qxNumeroRegistrazione"));
    qxNumeroRegistrazione->setFormat(0);
    qxNumeroRegistrazione->setMask(QStringLiteral("0"));
    qxNumeroRegistrazione->setMaxLength(9);
    Twips::setGeometry(qxNumeroRegistrazione, QRectF(2280, 360, 1575, 255));

    pnlBottom = new QWidget(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    pnlBottom->setProperty("Tag", QStringLiteral("Ex_All"));
    Twips::setGeometry(pnlBottom, QRectF(0, 6030 - 855, 8700, 855));
    cmdApply = new QPushButton(QStringLiteral("Applica"), pnlBottom);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    Twips::setGeometry(cmdApply, QRectF(5700, 210, 1290, 420));
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), pnlBottom);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    Twips::setGeometry(cmdAnnulla, QRectF(7170, 210, 1290, 420));
    connect(cmdApply, &QPushButton::clicked, this, &PrestazioneFiltro_F::cmdApply_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &PrestazioneFiltro_F::cmdAnnulla_Click);

    ActiveResize = new ResizeControl(this);
    ActiveResize->setObjectName(QStringLiteral("ActiveResize"));
}

void PrestazioneFiltro_F::setResize(ResizeHelper *resize)
{
    m_resize = resize;
    if (resize)
        resize->setMode(0);
}

QObject *PrestazioneFiltro_F::resizer()
{
    return ActiveResize;
}

QString PrestazioneFiltro_F::condizione() const
{
    // Only a number a register can hold reaches the condition, as digits.
    const QString numero = qxNumeroRegistrazione->text().trimmed();
    return ModuloMain::fnErroreNumero(numero, QString()).isEmpty() ? QStringLiteral("NumeroRegistrazione = %1").arg(numero.toLongLong())
                                                                   : QString();
}

void PrestazioneFiltro_F::cmdApply_Click()
{
    try {
        const QString rifiuto = ModuloMain::fnErroreNumero(qxNumeroRegistrazione->text(), QStringLiteral("Numero Registrazione"));
        if (!rifiuto.isEmpty())
            throw KvError(ErrorNumbers::UserMessage, rifiuto);
        const QString testo = condizione();
        if (!m_filter)
            return;
        m_filter->setFilterText(testo);
        m_filter->Apply();
    } catch (const KvError &error) {
        report(error, QStringLiteral("cmdApply_Click"));
    }
}

void PrestazioneFiltro_F::cmdAnnulla_Click()
{
    try {
        if (m_filter)
            m_filter->Cancel();
    } catch (const KvError &error) {
        report(error, QStringLiteral("cmdAnnulla_Click"));
    }
}
