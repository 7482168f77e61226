#include "platform/controls/LockWaitDialog.h"
#include "platform/controls/Interaction.h"

#include <QLabel>
#include <algorithm>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

LockWaitDialog::LockWaitDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblAttesa(new QLabel(this)), barAttesa(new QProgressBar(this))
{
    setObjectName(QStringLiteral("LockWaitDialog"));
    setWindowTitle(Interaction::programTitle());
    lblAttesa->setObjectName(QStringLiteral("lblAttesa"));
    lblAttesa->setWordWrap(true);
    barAttesa->setObjectName(QStringLiteral("barAttesa"));
    barAttesa->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblAttesa);
    layout->addWidget(barAttesa);
    setFixedWidth(520);
}

void LockWaitDialog::setWait(const QString &text, int elapsed, int limit)
{
    lblAttesa->setText(text);
    barAttesa->setRange(0, std::max(limit, 1));
    barAttesa->setValue(std::clamp(elapsed, 0, std::max(limit, 1)));
    // The text may need more lines than the last one did.
    adjustSize();
}

void LockWaitDialog::setCancellable()
{
    if (m_cancellable)
        return;
    m_cancellable = true;
    auto *cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("cmdAnnulla"));
    connect(cancel, &QPushButton::clicked, this, &LockWaitDialog::reject);
    layout()->addWidget(cancel);
    layout()->setAlignment(cancel, Qt::AlignRight);
    adjustSize();
}

void LockWaitDialog::reject()
{
    // The window stays until the waiting code has ended what it waits for.
    if (m_cancellable)
        m_cancelled = true;
    else
        QDialog::reject();
}
