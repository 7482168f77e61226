#pragma once

#include <QDialog>

class QLabel;

namespace UpdateVarKV {

// The small window that tells what the update program is doing.
class FrmWait : public QDialog
{
    Q_OBJECT

public:
    explicit FrmWait(QWidget *parent = nullptr);
    QString Messaggio() const;
    // Shows the line and lets pending window events run.
    void setMessaggio(const QString &text);

    QLabel *lblMessaggio;
};

} // namespace UpdateVarKV
