#pragma once

#include <QIcon>
#include <QMainWindow>

class QLabel;
class QMdiArea;
class QToolBar;

// The main window's frame: the MDI area of the child windows, the toolbar "Toolbar1"
// and the status bar "StatusBar1" with its two sections.
class MainWindowShell : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindowShell(QWidget *parent = nullptr);

    QMdiArea *mdiArea() const { return m_mdiArea; }
    QToolBar *toolbar1() const { return m_toolbar; }
    // Sections 1 and 2 of the status bar.
    void setPanelText(int section, const QString &text);
    QString panelText(int section) const;
    // The toolbar pictures by key (ImageList3).
    QIcon image(const QString &pictureKey) const;

private:
    QMdiArea *m_mdiArea;
    QToolBar *m_toolbar;
    QLabel *m_panels[2];
};
