#include "main/firm/CodicePIN_f.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CodicePIN_f::CodicePIN_f(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CodicePIN_f"));
    setWindowTitle(QStringLiteral("P.I.N."));
    setModal(true);

    lbl_Firmatario = new QLabel(this);
    lbl_Firmatario->setObjectName(QStringLiteral("lbl_Firmatario"));
    lbl_Firmatario->setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
    lbl_Firmatario->setAutoFillBackground(true);
    QPalette white = lbl_Firmatario->palette();
    white.setColor(QPalette::Window, Qt::white);
    lbl_Firmatario->setPalette(white);

    Label1 = new QLabel(QStringLiteral("Massimo 10 caratteri:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    txt_Pin = new QLineEdit(this);
    txt_Pin->setObjectName(QStringLiteral("txt_Pin"));
    txt_Pin->setEchoMode(QLineEdit::Password);
    txt_Pin->setAlignment(Qt::AlignCenter);
    txt_Pin->setFont(QFont(QStringLiteral("Verdana"), 14, QFont::Bold));
    txt_Pin->setMaxLength(MaxLength);

    Ok = new QPushButton(QStringLiteral("&Ok"), this);
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setDefault(true);
    Annulla = new QPushButton(QStringLiteral("&Annulla"), this);
    Annulla->setObjectName(QStringLiteral("Annulla"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Annulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl_Firmatario);
    layout->addWidget(Label1);
    layout->addWidget(txt_Pin);
    layout->addLayout(buttons);
    // The dialog takes the size its caption needs, which the caller writes after it is made.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Ok, &QPushButton::clicked, this, &CodicePIN_f::Ok_Click);
    connect(Annulla, &QPushButton::clicked, this, &QDialog::hide);
}

void CodicePIN_f::Ok_Click()
{
    // Blanks around the PIN never count, wherever it is typed.
    m_codicePIN = txt_Pin->text().trimmed().left(MaxLength);
    Confermato = true;
    hide();
}
