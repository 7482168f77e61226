#include "main/clients/TipoSoggetto_f.h"
#include "platform/controls/OleColor.h"
#include "platform/controls/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr quint32 FocusedBack = 0x00FFFF;    // yellow
constexpr quint32 WindowBack = 0x8000000F;   // the window background

void sfondo(QWidget *option, quint32 colour)
{
    QPalette palette = option->palette();
    palette.setColor(QPalette::Window, OleColor::toColor(colour));
    option->setPalette(palette);
}

} // namespace

TipoSoggetto_f::TipoSoggetto_f(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TipoSoggetto_f"));
    setWindowTitle(QStringLiteral("Tipo soggetto"));
    setModal(true);
    Twips::setGeometry(this, QRectF(0, 0, 3540, 2010));
    setFixedSize(size());

    Cornice = new QFrame(this);
    Cornice->setObjectName(QStringLiteral("Cornice"));
    Cornice->setFrameShape(QFrame::NoFrame);
    Twips::setGeometry(Cornice, QRectF(0, 0, 3540, 2010));

    PersonaFisica_O = new QRadioButton(QStringLiteral("Persona fisica"), Cornice);
    PersonaFisica_O->setObjectName(QStringLiteral("PersonaFisica_O"));
    Twips::setGeometry(PersonaFisica_O, QRectF(600, 240, 2340, 300));
    Societa_O = new QRadioButton(QStringLiteral("Società"), Cornice);
    Societa_O->setObjectName(QStringLiteral("Societa_O"));
    Twips::setGeometry(Societa_O, QRectF(600, 660, 2340, 300));
    for (QRadioButton *option : {PersonaFisica_O, Societa_O}) {
        option->setAutoFillBackground(true);
        option->installEventFilter(this);
    }
    PersonaFisica_O->setChecked(true);

    OK_B = new QPushButton(QStringLiteral("OK"), Cornice);
    OK_B->setObjectName(QStringLiteral("OK_B"));
    OK_B->setDefault(true);
    Twips::setGeometry(OK_B, QRectF(240, 1260, 1395, 420));
    Annulla_B = new QPushButton(QStringLiteral("Annulla"), Cornice);
    Annulla_B->setObjectName(QStringLiteral("Annulla_B"));
    Twips::setGeometry(Annulla_B, QRectF(1905, 1260, 1395, 420));
    connect(OK_B, &QPushButton::clicked, this, &TipoSoggetto_f::OK_B_Click);
    connect(Annulla_B, &QPushButton::clicked, this, &TipoSoggetto_f::Annulla_B_Click);

    setTabOrder(PersonaFisica_O, Societa_O);
    setTabOrder(Societa_O, OK_B);
    setTabOrder(OK_B, Annulla_B);
}

void TipoSoggetto_f::rispondi(Azione azione)
{
    LastAction = azione;
    Selection = PersonaFisica_O->isChecked() ? 1 : 2;
    hide();
}

void TipoSoggetto_f::OK_B_Click()
{
    rispondi(OK);
}

void TipoSoggetto_f::Annulla_B_Click()
{
    rispondi(Annulla);
}

void TipoSoggetto_f::reject()
{
    rispondi(Annulla);
    QDialog::reject();
}

void TipoSoggetto_f::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TipoSoggetto_f::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == PersonaFisica_O || watched == Societa_O)) {
        sfondo(static_cast<QWidget *>(watched), FocusedBack);
        sfondo(watched == PersonaFisica_O ? Societa_O : PersonaFisica_O, WindowBack);
    }
    return QDialog::eventFilter(watched, event);
}
