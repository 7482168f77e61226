#include "main/users/frmRichiestaPassword.h"
#include "main/common/FormHelpers.h"
#include "main/common/Shape.h"
#include "platform/components/PasswordHash.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorReporter.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit *passwordBox(QWidget *parent, const char *name, const QRectF &place)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(20);
    Twips::setGeometry(box, place);
    return box;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRectF &place)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    Twips::setGeometry(result, place);
    return result;
}

} // namespace

frmRichiestaPassword::frmRichiestaPassword(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRichiestaPassword"));
    setWindowTitle(QStringLiteral("Richiesta Password"));
    Twips::setGeometry(this, QRectF(0, 0, 6705, 2760));
    setFixedSize(size());

    lblMessaggio = label(this, "lblMessaggio", QString(), QRectF(840, 180, 4140, 390));
    lblMessaggio->setWordWrap(true);
    lblMessaggio->setAutoFillBackground(true);
    QPalette palette = lblMessaggio->palette();
    palette.setColor(QPalette::Window, Qt::white);
    lblMessaggio->setPalette(palette);
    QFont bold(QStringLiteral("Verdana"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lblMessaggio->setFont(bold);

    lblVecchiaPassword = label(this, "lblVecchiaPassword", QStringLiteral("Password Corrente"), QRectF(840, 780, 2055, 225));
    txtPassword = passwordBox(this, "txtPassword", QRectF(840, 1020, 2055, 285));
    shSep = new Shape(this);
    shSep->setObjectName(QStringLiteral("shSep"));
    Twips::setGeometry(shSep, QRectF(120, 1725, 5130, 45));
    shCap2 = label(this, "shCap2", QStringLiteral(" Modifica Password "), QRectF(1650, 1620, 2100, 225));
    shCap2->setAlignment(Qt::AlignCenter);
    shCap2->setFont(bold);
    // The caption reads over the line, which it interrupts.
    shCap2->setAutoFillBackground(true);
    lblNuovaPassword = label(this, "lblNuovaPassword", QStringLiteral("Nuova Password"), QRectF(840, 2100, 2055, 225));
    txtNuovaPassword = passwordBox(this, "txtNuovaPassword", QRectF(840, 2340, 2055, 285));
    lblConfermaNuovaPassword = label(this, "lblConfermaNuovaPassword", QStringLiteral("Conferma"), QRectF(3180, 2100, 2055, 225));
    txtConfermaNuovaPassword = passwordBox(this, "txtConfermaNuovaPassword", QRectF(3180, 2340, 2055, 285));

    Ok = new QPushButton(QStringLiteral("&Ok"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Twips::setGeometry(Ok, QRectF(5400, 180, 1185, 375));
    Annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    Annulla->setObjectName(QStringLiteral("Annulla"));
    Twips::setGeometry(Annulla, QRectF(5400, 630, 1185, 375));
    // Enter presses only the button that has the focus.
    Ok->setAutoDefault(false);
    Annulla->setAutoDefault(false);
    connect(Ok, &QPushButton::clicked, this, &frmRichiestaPassword::Ok_Click);
    connect(Annulla, &QPushButton::clicked, this, &frmRichiestaPassword::Annulla_Click);

    setTabOrder(txtPassword, txtNuovaPassword);
    setTabOrder(txtNuovaPassword, txtConfermaNuovaPassword);
    setTabOrder(txtConfermaNuovaPassword, Ok);
    setTabOrder(Ok, Annulla);
    for (QLineEdit *box : {txtPassword, txtNuovaPassword, txtConfermaNuovaPassword})
        box->installEventFilter(this);
}

int frmRichiestaPassword::Init()
{
    ErrorReporter::instance().Clear();
    if (Modifica) {
        lblMessaggio->setText(QStringLiteral("Inserire la password corrente dell'utente per confermare la modifica."));
        return 0;
    }
    shSep->setFillColor(0x984E00);
    // The change part is cut off whole: the window ends above its heading, which would
    // otherwise show cut in half at the bottom edge.
    for (QWidget *control : std::initializer_list<QWidget *>{shSep, shCap2, lblNuovaPassword, lblConfermaNuovaPassword,
                                                            txtNuovaPassword, txtConfermaNuovaPassword}) {
        control->setEnabled(false);
        control->hide();
    }
    lblVecchiaPassword->setText(QStringLiteral("Conferma Password"));
    lblMessaggio->setText(QStringLiteral("Inserire nuovamente la password per conferma."));
    setFixedHeight(shCap2->y());
    return 0;
}

bool frmRichiestaPassword::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // In the last box to fill, Enter confirms; in the others it moves on.
            if (box == txtConfermaNuovaPassword || (box == txtPassword && !txtNuovaPassword->isEnabled()))
                Ok->click();
            else
                focusNextChild();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        ModuloMain::sbFillColor(box, true);
        ModuloMain::sbSelectionControl(box);
        break;
    case QEvent::FocusOut:
        ModuloMain::sbFillColor(box, false);
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmRichiestaPassword::fallita(const QString &message, QLineEdit *box)
{
    Interaction::instance().msgBox(message, Interaction::Exclamation);
    box->setFocus();
    return false;
}

bool frmRichiestaPassword::fnVerificaPassword()
{
    ErrorReporter::instance().Clear();
    const QString typed = txtPassword->text();
    if (typed.isEmpty())
        return fallita(QStringLiteral("E' necessario introdurre la password nell'apposito campo PASSWORD CORRENTE per conferma."),
                       txtPassword);
    // A stored password is only a hash: it is checked, never compared as text.
    const bool matches = Modifica ? PasswordHash::verify(PasswordCorrente, typed) : typed == PasswordCorrente;
    if (!matches)
        return fallita(QStringLiteral("La password introdotta nel campo PASSWORD CORRENTE non corrisponde alla password inserita nell'utente."),
                       txtPassword);
    if (!Modifica) {
        PasswordCorrente = typed;
        return true;
    }
    if (txtNuovaPassword->text().isEmpty())
        return fallita(QStringLiteral("La NUOVA PASSWORD deve essere inserita."), txtNuovaPassword);
    if (txtConfermaNuovaPassword->text().isEmpty())
        return fallita(QStringLiteral("E' necessario inserire la nuova password sul campo CONFERMA."), txtConfermaNuovaPassword);
    if (txtNuovaPassword->text() != txtConfermaNuovaPassword->text())
        return fallita(QStringLiteral("La nuova password introdotta non corrisponde alla password di conferma."), txtNuovaPassword);
    Interaction::instance().msgBox(QStringLiteral("Password modificata correttamente"), Interaction::Information);
    PasswordCorrente = txtNuovaPassword->text();
    return true;
}

void frmRichiestaPassword::Ok_Click()
{
    ErrorReporter::instance().Clear();
    if (!fnVerificaPassword())
        return;
    Conferma = true;
    accept();
}

void frmRichiestaPassword::Annulla_Click()
{
    reject();
}
