#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace UpdateVarKV {

class Aggiornamenti;
class Databases;
struct Database;

// The choice of the firms to update, with their versions and the versions to apply.
class FrmMain : public QDialog
{
    Q_OBJECT

public:
    explicit FrmMain(QWidget *parent = nullptr);

    // Works out each firm's versions and fills the list; False with LastErrorMessage.
    bool Init();
    // What "&Aggiorna" does, without showing the window.
    void NoShow();
    // The first catalogue version after the given one; "" when none.
    QString VersioneSuccessiva(const QString &versione) const;
    // The catalogue versions a firm's list line names, joined by ", ".
    QString VersioniDaApplicare(const Database &firm) const;

    Databases *DBs = nullptr;
    Aggiornamenti *Aggs = nullptr;
    bool P_Annulla = true;
    QString LastErrorMessage;

    QLabel *lblVersione;
    QComboBox *cboVersioni;
    QLabel *lblDatabase;
    QTreeWidget *lvDatabase;
    QPushButton *cmdAggiorna;
    QPushButton *cmdAnnulla;
    QMenu *mnuPopup;
    QMenu *mnuAggiornaDa;
    QAction *mnuSelezionaTutto;
    QAction *mnuDeselezionaTutto;

private:
    void RiempiLV();
    void itemChecked(QTreeWidgetItem *item, int column);
    void popup(const QPoint &at);
    void checkAll(bool checked);
    Database *firmOf(const QTreeWidgetItem *item) const;
    static bool noneAvailable(const Database &firm);

    bool m_settingChecks = false;
};

} // namespace UpdateVarKV
