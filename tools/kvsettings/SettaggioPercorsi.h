#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;

// The workstation's settings: the folders the programs of the suite take from the settings
// file beside the program, and the auto-complete option. The program ends with the window.
class SettaggioPercorsi : public QDialog
{
    Q_OBJECT

public:
    // The settings file lies in programFolder (the program's own folder unless given).
    explicit SettaggioPercorsi(const QString &programFolder = QString(), QWidget *parent = nullptr);

    QString fileSettaggi() const { return m_file; }
    // Rows 1 to 5.
    QLineEdit *TxtPath(int index) const { return m_paths.value(index - 1); }
    QCheckBox *autoComplete() const { return ChkAutoComplete; }

    void LeggiSettaggi();
    // False, told to the operator, when the file could not be written.
    bool SalvaSettaggi();
    // Why the box's path cannot be kept: a control character, a character the file cannot
    // hold, or (for a folder the operator changed here) no such folder; "" when it can.
    QString PercorsoNonValido(int index, bool cartella) const;
    // Checks and completes the entries; True when they may be written.
    bool Verifica();
    void SelezionaFolder(int index);

    // The items of a comma-separated text, empty ones included; nothing for an empty text
    // or a lone comma.
    static std::optional<QStringList> ElencoInCollezione(const QString &text);

public slots:
    void CMD_OK_Click();
    void CMD_Annulla_Click();
    void Lbl_Directory_Click(int index);

private:
    QWidget *pagina(const QString &name, const QString &heading);
    void riga(QWidget *page, int index, const QString &caption);
    void erroreInterno(const QString &operation, const std::exception &error, int step);

    QString m_file;
    QTabWidget *Folders;
    QList<QLineEdit *> m_paths;
    // The boxes as the settings file gave them: a folder kept as it was is not the
    // operator's doing, and is saved even when it does not exist on this workstation.
    QStringList m_read;
    QStringList m_captions;
    QCheckBox *ChkAutoComplete;
};
