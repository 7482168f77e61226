#include "main/ministry/EstremiSpedizione_f.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/CommonUtility.h"
#include "platform/controls/Twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

QFont verdana()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    return font;
}

} // namespace

EstremiSpedizione_f::EstremiSpedizione_f(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EstremiSpedizione_f"));
    setWindowTitle(QStringLiteral("Estremi di spedizione"));
    setModal(true);
    Twips::setGeometry(this, QRectF(0, 0, 6780, 3510));
    setFixedSize(size());
    setFont(verdana());

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Twips::setGeometry(Picture1, QRectF(75, 135, 6705, 3315));
    chkEstremi = new QCheckBox(QStringLiteral("Estremi di spedizione"), Picture1);
    chkEstremi->setObjectName(QStringLiteral("chkEstremi"));
    Twips::setGeometry(chkEstremi, QRectF(135, 360, 2640, 330));
    lblDataNascita = new QLabel(QStringLiteral("Data fax/postale"), Picture1);
    lblDataNascita->setObjectName(QStringLiteral("lblDataNascita"));
    Twips::setGeometry(lblDataNascita, QRectF(5220, 240, 1425, 195));
    DataFax_T = new QXTextBox(Picture1);
    DataFax_T->setObjectName(QStringLiteral("DataFax_T"));
    DataFax_T->setFormat(2);
    DataFax_T->setMaxLength(10);
    Twips::setGeometry(DataFax_T, QRectF(5400, 465, 1215, 285));
    lblCaratteristiche = new QLabel(QStringLiteral("Note sulla spedizione"), Picture1);
    lblCaratteristiche->setObjectName(QStringLiteral("lblCaratteristiche"));
    Twips::setGeometry(lblCaratteristiche, QRectF(75, 900, 1800, 195));
    NotaSpedizione_T = new QXTextBox(Picture1);
    NotaSpedizione_T->setObjectName(QStringLiteral("NotaSpedizione_T"));
    NotaSpedizione_T->setFormat(1);
    NotaSpedizione_T->setMaxLength(255);
    Twips::setGeometry(NotaSpedizione_T, QRectF(75, 1125, 6540, 1590));
    NotaSpedizione_T->setMultiLine(true);
    cmdOk = new QPushButton(QStringLiteral("OK"), Picture1);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    Twips::setGeometry(cmdOk, QRectF(4005, 2850, 1290, 420));
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), Picture1);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    Twips::setGeometry(cmdAnnulla, QRectF(5325, 2850, 1290, 420));
    connect(cmdOk, &QPushButton::clicked, this, &EstremiSpedizione_f::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &EstremiSpedizione_f::cmdAnnulla_Click);
}

void EstremiSpedizione_f::setSpedita(bool spedita)
{
    m_spedita = spedita;
    chkEstremi->setChecked(spedita);
}

void EstremiSpedizione_f::setDataSpedizione(const QString &data)
{
    m_dataSpedizione = data;
    DataFax_T->setText(CommonApplication::instance().utility().DateToDisplay(data));
}

void EstremiSpedizione_f::setNoteInvio(const QString &note)
{
    m_noteInvio = note;
    NotaSpedizione_T->setText(note);
}

void EstremiSpedizione_f::cmdOk_Click()
{
    LastAction = Ok;
    m_spedita = chkEstremi->isChecked();
    m_dataSpedizione = CommonApplication::instance().utility().DateToStorage(DataFax_T->text());
    m_noteInvio = NotaSpedizione_T->text();
    hide();
    done(QDialog::Accepted);
}

void EstremiSpedizione_f::cmdAnnulla_Click()
{
    LastAction = Annulla;
    m_spedita = false;
    m_dataSpedizione.clear();
    hide();
    done(QDialog::Rejected);
}

void EstremiSpedizione_f::reject()
{
    // The window's own close is no confirmation.
    cmdAnnulla_Click();
}
