#include "platform/controls/LockWaitDialog.h"
#include "platform/controls/Interaction.h"

#include <QLabel>
#include <algorithm>
#include <QProgressBar>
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
