/*
 * Builds the main window's frame once, in the constructor, then serves the status bar texts by
 * section number and the button pictures by key.
 */
#include "platform/navigator/MainWindowShell.h"
#include "platform/navigator/Navigator.h"

#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>
#include <QToolBar>

MainWindowShell::MainWindowShell(QWidget *parent)
    : QMainWindow(parent), m_mdiArea(new QMdiArea(this)), m_toolbar(new QToolBar(QStringLiteral("Toolbar1"), this))
{
    m_mdiArea->setObjectName(QStringLiteral("MDIArea"));
    m_mdiArea->setBackground(QColor(0xe8, 0xec, 0xf0));
    // Navigator::setMainWindow takes the MDI area from here; finding another kind of central
    // widget, it would install an area of its own and mdiArea() would not be the one in use.
    setCentralWidget(m_mdiArea);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(24, 24));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < 2; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        m_panels[i]->setMinimumWidth(200);
        // Permanent: a passing message (a save's confirmation) shows beside them, never over them.
        statusBar()->addPermanentWidget(m_panels[i]);
    }
    resize(1024, 720);
}

// Sections count from 1 and the array from 0: section 2 writes m_panels[1], while 0 or 3 is
// ignored.
void MainWindowShell::setPanelText(int section, const QString &text)
{
    if (section >= 1 && section <= 2)
        m_panels[section - 1]->setText(text);
}

QString MainWindowShell::panelText(int section) const
{
    return section >= 1 && section <= 2 ? m_panels[section - 1]->text() : QString();
}

QIcon MainWindowShell::image(const QString &pictureKey) const
{
    return Navigator::picture(pictureKey);
}
