#include "tools/updatevarkv/FrmWait.h"
#include "tools/updatevarkv/UpdateCaption.h"
#include "platform/controls/Interaction.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace UpdateVarKV {

FrmWait::FrmWait(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), lblMessaggio(new QLabel(this))
{
    setObjectName(QStringLiteral("FrmWait"));
    setWindowTitle(UpdateCaption::text());
    lblMessaggio->setObjectName(QStringLiteral("lblMessaggio"));
    lblMessaggio->setAlignment(Qt::AlignCenter);
    lblMessaggio->setWordWrap(true);
    lblMessaggio->setText(QStringLiteral("Attendere prego... caricamento in corso."));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblMessaggio);
    setFixedSize(480, 110);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString FrmWait::Messaggio() const
{
    return lblMessaggio->text();
}

void FrmWait::setMessaggio(const QString &text)
{
    lblMessaggio->setText(text);
    Interaction::instance().doEvents();
}

} // namespace UpdateVarKV
