#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class NetScanner;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// Asks where the server installation lies: the shared folder holding "studio.ini", found
// on the network or chosen by hand. The caller reads the public fields after exec().
class FrmSceltaServer : public QDialog
{
    Q_OBJECT

public:
    explicit FrmSceltaServer(QWidget *parent = nullptr);
    ~FrmSceltaServer() override;

    QString P_NomeApplicazione;
    // Ends with the separator.
    QString P_PercorsoServerSelezionato;
    bool P_Annulla = false;

    // Where the automatic search writes its log.
    QString logFile() const { return m_logFile; }

public slots:
    void BtnSfogliaA_Click();
    void BtnSfogliaM_Click();
    void BtnOk_Click();
    void BtnAnnulla_Click();
    void ListView1_ItemClick(QTreeWidgetItem *item);

private slots:
    void ns_FoundPC(const QString &PCName);
    void ns_StartFileSearch(const QString &PCName);
    void ns_FileSearchFound(const QString &PCName, const QString &Share);
    void ns_StopFileSearch(const QString &PCName);

private:
    void Form_Load();
    QTreeWidgetItem *itemOf(const QString &name) const;
    void warn(const QString &message);

    QLabel *m_header;
    QRadioButton *m_automatic;
    QPushButton *m_search;
    QLabel *m_status;
    QTreeWidget *m_list;
    QRadioButton *m_manual;
    QPushButton *m_browse;
    QLineEdit *m_path;

    QTreeWidgetItem *m_chosen = nullptr;
    bool m_notSearched = true;
    QString m_logFile;
    std::unique_ptr<NetScanner> m_scanner;
};
