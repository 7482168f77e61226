#pragma once

#include "platform/navigator/ParameterCollection.h"
#include "platform/navigator/PrintBase.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class DataFields;
class GridBase;
class IFormClass;
class IGridClass;
class INavigatorHost;
class NavigatorWindow;
class QIcon;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QScrollArea;
class QSize;
class QStatusBar;
class QToolBar;
class QWidget;

// Shows the menu pages, the toolbars and the child windows of the main window, asks the
// main window for the program's objects by name and drives them through their contracts.
class Navigator : public QObject
{
    Q_OBJECT
public:
    // The five toolbars.
    static const QString MenuToolbar;       // "TM:"
    static const QString GridToolbar;       // "TG:"
    static const QString DataEntryToolbar;  // "TD:"
    static const QString FilterToolbar;     // "TF:"
    static const QString PrintToolbar;      // "TP:"
    // Told when a row opened for change is no longer there.
    static const QString ElementoEliminato;
    // The window flags of a form made for one size: its window has a title and a close
    // button, no maximise or minimise button. A form that sets flags of its own keeps them.
    static constexpr Qt::WindowFlags UnaMisura = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                 | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // What fills or shows a report object of a print form.
    struct ReportOutput
    {
        std::function<void(QObject *report)> preview;
        std::function<void(QObject *report)> print;
    };

    explicit Navigator(QObject *parent = nullptr);
    ~Navigator() override;

    // The navigator of the main window (the last one bound to a window).
    static Navigator *current();
    // The picture of a toolbar button by its key.
    static QIcon picture(const QString &pictureKey);
    // Whether the key has a picture of its own (a file of images/ or a standard one),
    // not one drawn with its first letters.
    static bool hasPicture(const QString &pictureKey);

    void setMainWindow(QMainWindow *window, INavigatorHost *host);
    // A cast that asks the object: the filter of the application still sees the window's
    // events while it is destroyed, when it is no longer a main window.
    QMainWindow *mainWindow() const { return qobject_cast<QMainWindow *>(m_mainWindow.data()); }
    void setToolbar(QToolBar *toolbar);
    void setStatusBar(QStatusBar *statusBar);
    // A short confirmation in the status bar, which goes by itself and stops nothing.
    void showStatus(const QString &text);
    QString statusText() const;
    // The folder of the menu pages; the environment's HTML folder unless set.
    void setHtmlFolder(const QString &folder) { m_htmlFolder = folder; }
    QString htmlFolder() const;
    void setReportOutput(ReportOutput output) { m_reportOutput = std::move(output); }

    void AddCache(const QString &table, const QString &cacheName);
    // The table of a cache; "" when no cache has that name.
    QString cacheTable(const QString &cacheName) const;
    void ReleaseCaches();

    void OpenMenuPage(const QString &page);
    void ShowPage(const QString &fileName);
    bool Start();
    bool Activate();

    QString currentToolbar() const;
    QString shownToolbar() const { return m_shownToolbar; }
    void AddToolbarButton(const QString &toolbarKey, int position, const QString &buttonKey, const QString &pictureKey,
                          const QString &tooltip, int number);
    void ShowToolbar(const QString &toolbarKey, bool flag = false);
    void HideToolbarButton(const QString &toolbarKey, const QString &buttonKey);
    void EnableButton(const QString &toolbarKey, const QString &buttonKey);
    void DisableButton(const QString &toolbarKey, const QString &buttonKey);
    // How long after the toolbar's buttons change a click on them is not taken.
    static constexpr int ToolbarSettleMs = 500;
    bool toolbarJustChanged() const;
    // The buttons shown now, in order (keys).
    QStringList shownButtons() const;
    bool isButtonEnabled(const QString &toolbarKey, const QString &buttonKey) const;

    // Opens the class's form; the calling form and its focused control are remembered.
    // The navigator owns the class from then on.
    bool RunFormClass(IFormClass *formClass);
    bool RunDataEntryForm(int mode, IGridClass *gridClass);
    PrintRequest PrintObject(const QString &printFormName);

    // What the menu links and the standard buttons do.
    void openGrid(const QString &gridClassName);
    void openClass(const QString &className);
    // A form by its name; the caption, when given, is its title.
    void openForm(const QString &formName, const QString &caption = QString());
    void openProgramFile(const QString &relativePath);
    // A link of a menu page ("grid", "class" or "form" and its target): the window it
    // opened before, while still open, comes to the front instead of a second copy.
    void openFromMenu(const QString &kind, const QString &target);
    // The open windows in turn, the menu page left out (Ctrl+F6, Ctrl+Shift+F6).
    void activateNextWindow(int step);
    void PressButton(const QString &toolbarKey, const QString &buttonKey);

    // Asks the form's AuthorizeAbandon; False keeps it open.
    bool closeForm(QWidget *form);
    bool closeAll();
    QWidget *activeForm() const;
    QList<QWidget *> forms() const;
    QMdiArea *mdiArea() const { return m_mdiArea; }
    INavigatorHost *host() const { return m_host; }

    // Used by GridBase and the print requests.
    bool openDataEntry(IGridClass *gridClass, int mode, GridBase *fromGrid);
    bool runPrintForm(QObject *printForm, bool showPage);
    void openFilter(GridBase *grid);
    void closeFilterPage(QWidget *page);

signals:
    void menuPageShown(const QString &page);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind { Menu, Grid, DataEntry, Filter, Print, Other };
    struct Button
    {
        QString toolbar, key, picture, tooltip;
        int number = 0;
        // The form whose button it is; the standard buttons (added while no form was
        // active) belong to every window. A form's button goes with its form.
        QPointer<QWidget> owner;
        bool standard = false;
        bool shownFor(const QWidget *form) const;
    };

    NavigatorWindow *addWindow(QWidget *form, Kind kind, bool maximized);
    void placeAtDesignSize(NavigatorWindow *window, QWidget *content, const QSize &design);
    // A window restored from maximised stays whole inside the area.
    void keepInside(NavigatorWindow *window);
    QString titleFor(QWidget *form, Kind kind) const;
    QString menuLinkText(const QString &link) const;
    void updateMainTitle();
    void updateMenuBarButtons();
    void updateFilterNote();
    bool isOwnTopWindow(const QWidget *widget) const;
    void keepFocusInFront();
    void giveFrontBack();
    NavigatorWindow *windowOf(QWidget *form) const;
    void windowActivated(QMdiSubWindow *window);
    void rebuildToolbar();
    void ownAction(const QString &toolbarKey, const QString &buttonKey, bool &forward);
    bool openFormClass(IFormClass *formClass, QObject *owned);
    // Hands a data-entry form its FormBase and helpers, runs Init (and Read for an
    // existing row) and shows it; null when the object is no data-entry form or Init failed.
    NavigatorWindow *showDataEntry(QObject *object, const QString &caption, int mode, DataFields *fields,
                                   std::shared_ptr<ParameterCollection> parameters);
    bool showPrintPage(QObject *printForm);
    void nameReport(QObject *report) const;
    void showMenu(const QString &page, bool remember);
    void showCollectedErrors();
    void fillWindowsMenu();
    QString toolbarOf(Kind kind) const;
    QObject *create(const QString &factory, const QString &name);
    void windowClosed(NavigatorWindow *window);

    // The window may go first: the filter of the application still sees events after it.
    QPointer<QObject> m_mainWindow;
    INavigatorHost *m_host = nullptr;
    QMdiArea *m_mdiArea = nullptr;
    QPointer<QWidget> m_viewport;
    QPointer<class QMenu> m_windowsMenu;
    QToolBar *m_toolbar = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QPointer<QLabel> m_filterNote;
    QString m_htmlFolder;
    ReportOutput m_reportOutput;
    QHash<QString, QString> m_caches;   // lower-case cache name -> table
    QList<Button> m_buttons;
    QSet<QString> m_hidden, m_disabled;  // "toolbar|button"
    QString m_shownToolbar;
    QString m_toolbarLayout;
    QElapsedTimer m_toolbarChanged;
    QPointer<QWidget> m_activeForm;
    QPointer<class FormBase> m_drivenBase;   // the form being opened, before its window shows
    QPointer<NavigatorWindow> m_menuWindow;
    // The window coming back to the front after a close, until it is active.
    QPointer<QMdiSubWindow> m_comingBack;
    QString m_baseTitle, m_mainTitle;
    QStringList m_menuHistory;
    // Filter caches per grid class and filter form, for the run.
    QHash<QString, std::shared_ptr<ParameterCollection>> m_filterCaches;
    friend class NavigatorWindow;
};
