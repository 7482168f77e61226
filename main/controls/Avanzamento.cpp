#include "main/controls/Avanzamento.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/Twips.h"

#include <QApplication>
#include <QProgressDialog>

Avanzamento::Avanzamento(const QString &testo, int totale)
{
    // Without widgets (a command-line run) there is nothing to show.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    m_dialog = std::make_unique<QProgressDialog>(testo, QString(), 0, totale, QApplication::activeWindow());
    m_dialog->setObjectName(QStringLiteral("Avanzamento"));
    m_dialog->setWindowTitle(Interaction::programTitle());
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setCancelButton(nullptr);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumWidth(Twips::toPixelsX(5000));
    // At its first value the window's delay starts again from the duration set.
    m_dialog->setValue(0);
    m_dialog->setMinimumDuration(1000);
    // A hundred steps at most, so that a long list costs no drawing per row.
    m_passo = qMax(1, totale / 100);
}

Avanzamento::~Avanzamento() = default;

void Avanzamento::setValore(int fatti)
{
    if (!m_dialog || (fatti - m_ultimo < m_passo && fatti < m_dialog->maximum()))
        return;
    m_ultimo = fatti;
    m_dialog->setValue(fatti);
    // The window shows after its delay only while events run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
