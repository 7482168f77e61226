#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <QSize>
#include <QString>

class GridBase;
class Navigator;

// A child window of the main window as the navigator keeps it: the form it shows,
// the form's kind and the objects handed to it.
class NavigatorWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    NavigatorWindow(Navigator *navigator, QWidget *form, int kind, QWidget *parent = nullptr);

    QWidget *form() const { return m_form; }
    int kind() const { return m_kind; }
    // The form's size as designed, before the window showed it, and whether the
    // navigator shows it maximised.
    QSize designSize() const { return m_designSize; }
    bool opensMaximized() const { return m_opensMaximized; }
    void setDesign(const QSize &size, bool maximized)
    {
        m_designSize = size;
        m_opensMaximized = maximized;
    }

    // The window that was in front when this one opened (its grid, the form that asked for
    // it), or the menu page: it comes back to the front when this one closes.
    QPointer<NavigatorWindow> cameFrom;
    bool cameFromMenu = false;
    // The form and focused control that opened this window with RunFormClass.
    QPointer<QWidget> openerForm;
    QPointer<QWidget> openerControl;
    // The grid whose row this data-entry window shows.
    QPointer<GridBase> fromGrid;
    // Opened to change a stored row (a grid's "Modifica"), not for a new record.
    bool openedForChange = false;
    // Set when a window opened from this one closed: the form is refreshed on activation.
    bool refreshPending = false;
    bool saved = false;
    // Its close was accepted; the area lets it go later.
    bool closed = false;
    // The menu link that opened it ("grid:soggetti_c"), empty otherwise.
    QString menuLink;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    Navigator *m_navigator;
    QPointer<QWidget> m_form;
    int m_kind;
    QSize m_designSize;
    bool m_opensMaximized = false;
};
