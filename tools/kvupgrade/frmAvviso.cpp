#include "tools/kvupgrade/frmAvviso.h"
#include "platform/controls/WebBrowser.h"
#include "platform/os/Windows1252.h"
#include "tools/kvupgrade/Dichiarazioni.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace KVUpgrade {

namespace {

// The value written after the first "=" that follows the name, up to the next ">".
QString valoreDi(const QString &text, const QString &name)
{
    const qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const qsizetype equal = text.indexOf(QLatin1Char('='), at + name.size());
    if (equal < 0)
        return QString();
    const qsizetype end = text.indexOf(QLatin1Char('>'), equal + 1);
    return (end < 0 ? text.mid(equal + 1) : text.mid(equal + 1, end - equal - 1)).trimmed();
}

} // namespace

frmAvviso::frmAvviso(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAvviso"));
    setWindowTitle(QStringLiteral("Quinterra Srl - Messaggio di avviso - ") + Dichiarazioni::instance().edizione.caption);
    WebBrowser1 = new WebBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    ChkAgreement = new QCheckBox(this);
    ChkAgreement->setObjectName(QStringLiteral("ChkAgreement"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cmdContinua = new QPushButton(QStringLiteral("Continua..."), this);
    cmdContinua->setObjectName(QStringLiteral("cmdContinua"));
    cmdContinua->setDefault(true);
    auto *agreement = new QHBoxLayout;
    agreement->addWidget(ChkAgreement);
    agreement->addWidget(Label1, 1);
    agreement->addWidget(cmdContinua);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(WebBrowser1, 1);
    layout->addLayout(agreement);
    resize(760, 560);
    connect(ChkAgreement, &QCheckBox::clicked, this, &frmAvviso::ChkAgreement_Click);
    connect(cmdContinua, &QPushButton::clicked, this, &frmAvviso::cmdContinua_Click);
}

void frmAvviso::Init(const QString &file)
{
    QFile notice(file);
    if (!notice.open(QIODevice::ReadOnly))
        return;
    const QString text = Windows1252::decode(notice.readAll());
    const bool agreement = text.contains(QLatin1String("UseAgreement"), Qt::CaseInsensitive)
        && valoreDi(text, QStringLiteral("UseAgreement")) == QLatin1String("1");
    const QString caption = agreement ? valoreDi(text, QStringLiteral("AgreementCaption")) : QString();
    WebBrowser1->Navigate2(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString());
    ChkAgreement->setVisible(agreement);
    Label1->setText(caption);
    cmdContinua->setEnabled(!agreement);
}

void frmAvviso::ChkAgreement_Click()
{
    cmdContinua->setEnabled(ChkAgreement->isChecked());
}

void frmAvviso::cmdContinua_Click()
{
    Annullato = false;
    accept();
}

} // namespace KVUpgrade
