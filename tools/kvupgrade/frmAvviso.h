#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class WebBrowser;

namespace KVUpgrade {

// The release's notice page, with the agreement the operator may have to tick first.
class frmAvviso : public QDialog
{
    Q_OBJECT

public:
    explicit frmAvviso(QWidget *parent = nullptr);

    // Shows the notice file; errors leave the window as it was made.
    void Init(const QString &file);
    bool Annullato = true;

public slots:
    void ChkAgreement_Click();
    void cmdContinua_Click();

private:
    WebBrowser *WebBrowser1;
    QCheckBox *ChkAgreement;
    QLabel *Label1;
    QPushButton *cmdContinua;
};

} // namespace KVUpgrade
