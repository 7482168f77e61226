#include "platform/navigator/Navigator.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/TableRecord.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportPreview.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/WebBrowser.h"
#include "platform/os/Shell.h"
#include "platform/os/Windows1252.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/FilterBase.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/IFormClass.h"
#include "platform/navigator/IFormDataEntry.h"
#include "platform/navigator/IFormFiltrable.h"
#include "platform/navigator/IFormGridable.h"
#include "platform/navigator/IFormMenuable.h"
#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/INavigatorHost.h"
#include "platform/navigator/IPressToolbarButton.h"
#include "platform/navigator/IRefresh.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/IScrollable.h"
#include "platform/common/ITextBox.h"
#include "platform/navigator/MenuBase.h"
#include "platform/navigator/NavigatorWindow.h"
#include "platform/navigator/ResizeHelper.h"

#include <QAction>
#include <QElapsedTimer>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

const QString Navigator::MenuToolbar = QStringLiteral("TM:");
const QString Navigator::ElementoEliminato =
    QStringLiteral("L'elemento selezionato non esiste più: è stato eliminato da un'altra postazione.");
const QString Navigator::GridToolbar = QStringLiteral("TG:");
const QString Navigator::DataEntryToolbar = QStringLiteral("TD:");
const QString Navigator::FilterToolbar = QStringLiteral("TF:");
const QString Navigator::PrintToolbar = QStringLiteral("TP:");

namespace {

const QString kSource = QStringLiteral("Navigator");

QString buttonId(const QString &toolbar, const QString &button)
{
    return toolbar.toLower() + QLatin1Char('|') + button.toLower();
}

bool sameKey(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void reportFailure(const KvError &error, const QString &where)
{
    ErrorReporter::instance().Report(error, kSource + QLatin1Char('.') + where);
}

// Runs a contract member; a member that throws is a failed call.
template<class F> bool guarded(const QString &where, F &&call)
{
    try {
        call();
        return true;
    } catch (const KvError &error) {
        reportFailure(error, where);
    } catch (const std::exception &error) {
        ErrorReporter::instance().Report(ErrorNumbers::GenericMessage, 0, QString::fromLocal8Bit(error.what()),
                                         kSource + QLatin1Char('.') + where);
    }
    return false;
}

// The text a key may change in the control it was typed in.
QString editedText(const QObject *control)
{
    if (auto *plain = qobject_cast<const QPlainTextEdit *>(control))
        return plain->toPlainText();
    if (auto *line = qobject_cast<const QLineEdit *>(control))
        return line->text();
    return QString();
}

// F5 asks for a fast insert, F3 and F4 for a zoom, in any box of a data-entry form. An Esc
// that undid nothing in its box reaches the form itself: it means "Indietro".
class FormKeys : public QObject
{
public:
    FormKeys(Navigator *navigator, FormBase *base, QWidget *form)
        : QObject(base), m_navigator(navigator), m_base(base), m_form(form)
    {
        form->installEventFilter(this);
        watch(form);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded)
            if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                watch(child);
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
            escape(watched);
            return false;
        }
        if (key != Qt::Key_F5 && key != Qt::Key_F3 && key != Qt::Key_F4)
            return false;
        // A key the edit ignores travels on to the box holding it: one press, one request.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event == m_lastEvent && m_lastWidget && widget && widget->isAncestorOf(m_lastWidget))
            return false;
        m_lastEvent = event;
        m_lastWidget = widget;
        // The box the key was typed in, not the edit inside it.
        QObject *control = watched;
        for (QObject *up = watched; up && up != m_form; up = up->parent())
            if (dynamic_cast<ITextBox *>(up)) {
                control = up;
                break;
            }
        if (key == Qt::Key_F5)
            emit m_base->FastInsert(control->objectName());
        else
            emit m_base->Zoom(control->objectName());
        // The box's own key handling still sees the key.
        return false;
    }

private:
    void escape(QObject *watched)
    {
        // Seen first where it was typed, last on the form when no control took it.
        if (watched == QApplication::focusWidget()) {
            m_escControl = watched;
            m_escText = editedText(watched);
        }
        if (watched != m_form || (m_escControl && editedText(m_escControl) != m_escText))
            return;
        QPointer<QWidget> form = m_form;
        QPointer<Navigator> navigator = m_navigator;
        QTimer::singleShot(0, m_form, [navigator, form] {
            if (navigator && form && navigator->activeForm() == form)
                navigator->PressButton(navigator->currentToolbar(), QStringLiteral("indietro"));
        });
    }
    void watch(QWidget *widget)
    {
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
    }
    QPointer<Navigator> m_navigator;
    FormBase *m_base;
    QWidget *m_form;
    QPointer<QObject> m_escControl;
    QString m_escText;
    const QEvent *m_lastEvent = nullptr;
    QPointer<QWidget> m_lastWidget;
};

// The resize helper, and the scroll object for the forms that scroll.
void handOverHelpers(QWidget *form)
{
    if (auto *resizable = dynamic_cast<IResizable *>(form))
        resizable->setResize(new ResizeHelper(form, form));
    if (auto *scrollable = dynamic_cast<IScrollable *>(form))
        scrollable->setScroll(new ScrollObject(form));
}

// The authored picture of a key: a file of images/ in the program folder.
QString pictureFile(const QString &pictureKey)
{
    const QDir images(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("images")));
    for (const QString &file : images.entryList({QStringLiteral("*.png")}, QDir::Files))
        if (sameKey(QFileInfo(file).completeBaseName(), pictureKey))
            return images.filePath(file);
    return QString();
}

const QHash<QString, QStyle::StandardPixmap> &standardPictures()
{
    static const QHash<QString, QStyle::StandardPixmap> standard{
        {QStringLiteral("web_indietro"), QStyle::SP_ArrowBack},    {QStringLiteral("web_home"), QStyle::SP_DirHomeIcon},
        {QStringLiteral("salva"), QStyle::SP_DialogSaveButton},    {QStringLiteral("esci"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("about"), QStyle::SP_MessageBoxInformation}, {QStringLiteral("help"), QStyle::SP_DialogHelpButton},
        {QStringLiteral("stampaanteprima"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("visualizzatree"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("filtro_off"), QStyle::SP_DialogResetButton}, {QStringLiteral("filtro_on"), QStyle::SP_DialogApplyButton},
    };
    return standard;
}

} // namespace

bool Navigator::hasPicture(const QString &pictureKey)
{
    return !pictureFile(pictureKey).isEmpty() || standardPictures().contains(pictureKey.toLower());
}

// The picture of a button: images/<key>.png of the program folder when there is one, else a plain drawn one.
QIcon Navigator::picture(const QString &pictureKey)
{
    if (const QString file = pictureFile(pictureKey); !file.isEmpty())
        return QIcon(file);
    const auto found = standardPictures().constFind(pictureKey.toLower());
    if (found != standardPictures().constEnd())
        return QApplication::style()->standardIcon(found.value());
    // A plain picture with the key's first letters.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x2f, 0x5f, 0x8f));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, pictureKey.left(2).toUpper());
    return QIcon(pixmap);
}

namespace {
QPointer<Navigator> g_current;
}

Navigator::Navigator(QObject *parent)
    : QObject(parent), m_reportOutput{ReportPreview::preview, ReportPreview::print}
{
}

Navigator::~Navigator()
{
    if (g_current == this)
        TableRecord::setNavigatorLink({});
}

Navigator *Navigator::current()
{
    return g_current;
}

bool Navigator::eventFilter(QObject *watched, QEvent *event)
{
    // The main window's close button ends the program as "Esci" does: every changed form
    // asks first, and a No keeps the program running.
    if (event->type() == QEvent::Close && watched == mainWindow() && !closeAll()) {
        event->ignore();
        return true;
    }
    if (m_toolbar && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                      || event->type() == QEvent::MouseButtonDblClick)
        && watched->parent() == m_toolbar && toolbarJustChanged())
        return true;
    // Whatever the activation comes back from (a dialog, a preview, another program), the
    // focus it restores is the front window's: with none, the first box of the main window
    // would take it, and bring a window hidden long before to the front.
    if (event->type() == QEvent::WindowActivate && watched == mainWindow())
        keepFocusInFront();
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType())
        if (auto *widget = static_cast<QWidget *>(watched); isOwnTopWindow(widget)) {
            if (event->type() == QEvent::Show)
                keepFocusInFront();
            else
                giveFrontBack();
        }
    // The area's children send events here while the area is destroyed: only the
    // viewport's own pointer is used, never the area.
    if (event->type() == QEvent::Resize && watched == m_viewport && m_menuWindow && !m_menuWindow->isMaximized())
        m_menuWindow->setGeometry(m_viewport->rect());
    return QObject::eventFilter(watched, event);
}

// A dialog, a preview or a message of the program over its main window.
bool Navigator::isOwnTopWindow(const QWidget *widget) const
{
    if (!mainWindow() || widget == mainWindow() || !widget->isWindow() || !mainWindow()->isVisible())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Dialog || type == Qt::Window || type == Qt::Sheet;
}

void Navigator::keepFocusInFront()
{
    NavigatorWindow *front = windowOf(m_activeForm);
    if (!front || !mainWindow())
        return;
    QWidget *focus = mainWindow()->focusWidget();
    if (focus && (focus == front || front->isAncestorOf(focus) || !m_mdiArea->isAncestorOf(focus)))
        return;
    QWidget *inside = front->widget() ? front->widget()->focusWidget() : nullptr;
    if (inside && inside->isVisible() && inside->isEnabled())
        inside->setFocus(Qt::OtherFocusReason);
    else
        front->setFocus(Qt::OtherFocusReason);
}

// Once a window of the program over the main window has closed, the window that was in
// front comes back, not the one that took the focus on the way.
void Navigator::giveFrontBack()
{
    QPointer<QMdiSubWindow> front = windowOf(m_activeForm);
    if (!front || m_comingBack)
        return;
    m_comingBack = front;
    QTimer::singleShot(0, m_mdiArea, [this, front] {
        if (!front || m_comingBack != front)
            return;
        m_comingBack = nullptr;
        if (m_mdiArea->activeSubWindow() != front)
            m_mdiArea->setActiveSubWindow(front);
        windowActivated(front);
    });
}

void Navigator::setMainWindow(QMainWindow *window, INavigatorHost *host)
{
    m_mainWindow = window;
    m_host = host;
    g_current = this;
    window->installEventFilter(this);
    // The dialogs, previews and messages that open over it.
    qApp->installEventFilter(this);
    // The area renames the main window after a maximised child even when the menu page
    // lies over it: the name of the window in front is put back.
    m_baseTitle = window->windowTitle();
    m_mainTitle = m_baseTitle;
    connect(window, &QWidget::windowTitleChanged, this, [this](const QString &title) {
        if (mainWindow() && title != m_mainTitle)
            mainWindow()->setWindowTitle(m_mainTitle);
    });
    // Records of the forms read the caches' tables and the key of the row being opened.
    TableRecord::setNavigatorLink({[this](const QString &cacheName) { return cacheTable(cacheName); },
                                   [this]() -> const DataFields * {
                                       FormBase *base = m_drivenBase ? m_drivenBase.data()
                                                        : m_activeForm ? m_activeForm->findChild<FormBase *>() : nullptr;
                                       return base ? base->fields() : nullptr;
                                   }});
    m_mdiArea = qobject_cast<QMdiArea *>(window->centralWidget());
    if (!m_mdiArea) {
        m_mdiArea = new QMdiArea(window);
        window->setCentralWidget(m_mdiArea);
    }
    m_mdiArea->setObjectName(QStringLiteral("MDIArea"));
    m_viewport = m_mdiArea->viewport();
    m_viewport->installEventFilter(this);
    // A window opened over a maximised grid keeps its own size.
    m_mdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &Navigator::windowActivated);
    // The usual ways back to a window hidden behind another one or behind the menu page.
    m_windowsMenu = window->menuBar()->addMenu(QStringLiteral("&Finestre"));
    m_windowsMenu->setObjectName(QStringLiteral("FinestreMenu"));
    connect(m_windowsMenu, &QMenu::aboutToShow, this, &Navigator::fillWindowsMenu);
    fillWindowsMenu();
}

void Navigator::fillWindowsMenu()
{
    if (!m_windowsMenu)
        return;
    m_windowsMenu->clear();
    QAction *next = m_windowsMenu->addAction(QStringLiteral("Finestra successiva"), this, [this] { activateNextWindow(1); });
    next->setObjectName(QStringLiteral("FinestraSuccessiva"));
    next->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::Key_Tab)});
    QAction *previous = m_windowsMenu->addAction(QStringLiteral("Finestra precedente"), this, [this] { activateNextWindow(-1); });
    previous->setObjectName(QStringLiteral("FinestraPrecedente"));
    previous->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab)});
    m_windowsMenu->addSeparator();
    for (QMdiSubWindow *sub : m_mdiArea ? m_mdiArea->subWindowList() : QList<QMdiSubWindow *>()) {
        if (sub == m_menuWindow)
            continue;
        QPointer<QMdiSubWindow> target = sub;
        const QString title = sub->windowTitle().trimmed();
        QAction *item = m_windowsMenu->addAction(title.isEmpty() ? QStringLiteral("Finestra senza titolo") : title, this, [this, target] {
            if (!target)
                return;
            if (target->isMinimized())
                target->showNormal();
            m_mdiArea->setActiveSubWindow(target);
        });
        item->setCheckable(true);
        item->setChecked(sub == m_mdiArea->activeSubWindow());
    }
}

void Navigator::activateNextWindow(int step)
{
    if (!m_mdiArea)
        return;
    QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList();
    windows.removeAll(m_menuWindow.data());
    if (windows.isEmpty())
        return;
    const qsizetype at = windows.indexOf(m_mdiArea->activeSubWindow());
    const qsizetype count = windows.size();
    QMdiSubWindow *target = windows.at(at < 0 ? 0 : ((at + step) % count + count) % count);
    if (target->isMinimized())
        target->showNormal();
    m_mdiArea->setActiveSubWindow(target);
}

void Navigator::openFromMenu(const QString &kind, const QString &target)
{
    const QString link = kind.toLower() + QLatin1Char(':') + target.toLower();
    for (QMdiSubWindow *sub : m_mdiArea ? m_mdiArea->subWindowList() : QList<QMdiSubWindow *>())
        if (auto *window = qobject_cast<NavigatorWindow *>(sub); window && window->menuLink == link && window->form()) {
            if (window->isMinimized())
                window->showNormal();
            // Asked for again, a list shows its rows as they are now, not as they were
            // when it was left open behind the menu page.
            if (static_cast<Kind>(window->kind()) == Kind::Grid)
                if (auto *grid = window->form()->findChild<GridBase *>())
                    guarded(QStringLiteral("Refresh"), [grid] { grid->Refresh(); });
            m_mdiArea->setActiveSubWindow(window);
            return;
        }
    const QWidget *before = m_activeForm;
    if (sameKey(kind, QStringLiteral("grid")))
        openGrid(target);
    else if (sameKey(kind, QStringLiteral("class")))
        openClass(target);
    else
        openForm(target, menuLinkText(link));
    if (m_activeForm && m_activeForm != before)
        if (NavigatorWindow *window = windowOf(m_activeForm)) {
            window->menuLink = link;
            // A form opened by name alone has no caption: its name stands for it.
            if (window->windowTitle().trimmed().isEmpty())
                window->setWindowTitle(target);
        }
}

void Navigator::setToolbar(QToolBar *toolbar)
{
    m_toolbar = toolbar;
    rebuildToolbar();
}

void Navigator::setStatusBar(QStatusBar *statusBar)
{
    m_statusBar = statusBar;
}

void Navigator::showStatus(const QString &text)
{
    QStatusBar *bar = m_statusBar ? m_statusBar : mainWindow() ? mainWindow()->statusBar() : nullptr;
    if (bar)
        bar->showMessage(text, 10000);
}

QString Navigator::statusText() const
{
    QStatusBar *bar = m_statusBar ? m_statusBar : mainWindow() ? mainWindow()->statusBar() : nullptr;
    return bar ? bar->currentMessage() : QString();
}

QString Navigator::htmlFolder() const
{
    if (!m_htmlFolder.isEmpty())
        return m_htmlFolder;
    const QString folder = CommonApplication::instance().environment().htmlFolder();
    return folder.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("html")) + QDir::separator()
                            : folder;
}

void Navigator::AddCache(const QString &table, const QString &cacheName)
{
    m_caches.insert(cacheName.toLower(), table);
}

QString Navigator::cacheTable(const QString &cacheName) const
{
    return m_caches.value(cacheName.toLower());
}

void Navigator::ReleaseCaches()
{
    for (QWidget *form : forms())
        if (NavigatorWindow *window = windowOf(form))
            for (GridBase *grid : window->findChildren<GridBase *>())
                grid->FormClosing();
}

// ---- windows -------------------------------------------------------------------------

NavigatorWindow *Navigator::addWindow(QWidget *form, Kind kind, bool maximized)
{
    auto *window = new NavigatorWindow(this, form, static_cast<int>(kind));
    // A form that names its window's buttons keeps only those (no maximise button for a
    // form made for one size).
    const Qt::WindowFlags own = form->windowFlags();
    const QSize design = form->size();
    if (auto *resizable = dynamic_cast<IResizable *>(form))
        if (auto *control = qobject_cast<ResizeControl *>(resizable->resizer()))
            control->takeDesign();
    window->setDesign(design, maximized);
    const bool scrolls = kind != Kind::Menu && (!maximized || dynamic_cast<IScrollable *>(form));
    QScrollArea *area = nullptr;
    if (scrolls) {
        // Smaller than its design size, the form scrolls instead of shrinking.
        area = new QScrollArea;
        area->setObjectName(QStringLiteral("qt_form_scroll"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        form->setMinimumSize(design);
        area->setWidget(form);
        window->setWidget(area);
    } else {
        window->setWidget(form);
    }
    if (kind != Kind::Menu) {
        // The window it came from comes back when it closes.
        NavigatorWindow *from = windowOf(m_activeForm);
        window->cameFromMenu = !from || from == m_menuWindow;
        window->cameFrom = window->cameFromMenu ? nullptr : from;
        form->setWindowTitle(titleFor(form, kind));
    }
    window->setWindowTitle(form->windowTitle());
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    window->setWindowIcon(form->windowIcon().isNull() ? QIcon(blank) : form->windowIcon());
    m_mdiArea->addSubWindow(window);
    if (kind != Kind::Menu && own.testFlag(Qt::CustomizeWindowHint))
        window->setWindowFlags(Qt::SubWindow | (own & ~Qt::WindowType_Mask));
    // A new window is the one in front, whatever was to come back.
    m_comingBack = nullptr;
    if (kind == Kind::Menu) {
        // The menu page is the desk itself: borderless, filling the area behind the other windows.
        window->setWindowFlags(Qt::FramelessWindowHint);
        window->setGeometry(m_mdiArea->viewport()->rect());
        window->show();
    } else if (maximized) {
        // Its normal place first: the restore button brings the window back to it.
        placeAtDesignSize(window, area ? static_cast<QWidget *>(area) : form, design);
        window->showMaximized();
    } else {
        placeAtDesignSize(window, area, design);
        window->show();
    }
    m_mdiArea->setActiveSubWindow(window);
    if (m_activeForm != form)
        windowActivated(window);
    return window;
}

// The design size plus the window's frame, inside the area; an area too small gets
// a window as large as itself, whose form scrolls.
void Navigator::placeAtDesignSize(NavigatorWindow *window, QWidget *content, const QSize &design)
{
    const QSize minimum = content->minimumSize();
    content->setMinimumSize(minimum.expandedTo(design));
    QSize outer = window->minimumSizeHint();
    content->setMinimumSize(minimum);
    const QRect inside = m_mdiArea->viewport()->rect();
    outer = outer.boundedTo(inside.size());
    // In the middle of the area, where the operator looks: the area's own placing would
    // cascade towards the corner past the windows hidden behind the menu page.
    const QPoint at(std::max(0, (inside.width() - outer.width()) / 2), std::max(0, (inside.height() - outer.height()) / 2));
    window->setGeometry(QRect(at, outer));
}

void Navigator::keepInside(NavigatorWindow *window)
{
    const QRect inside = m_mdiArea->viewport()->rect();
    QRect place = window->geometry();
    place.setSize(place.size().boundedTo(inside.size()));
    place.moveLeft(std::clamp(place.left(), 0, inside.width() - place.width()));
    place.moveTop(std::clamp(place.top(), 0, inside.height() - place.height()));
    if (place != window->geometry())
        window->setGeometry(place);
}

// The form's own title, else its header band's; one another open window bears already is
// told apart by the header, the record's mode or a number.
QString Navigator::titleFor(QWidget *form, Kind kind) const
{
    const auto *header = form->findChild<QLabel *>(QStringLiteral("LblHeaders"));
    const QString heading = header ? header->text().simplified() : QString();
    QString title = form->windowTitle().trimmed();
    if (title.isEmpty())
        title = heading;
    const auto taken = [this, form](const QString &candidate) {
        for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
            if (auto *window = qobject_cast<NavigatorWindow *>(sub); window && window->form() != form
                && window != m_menuWindow && sameKey(window->windowTitle().trimmed(), candidate))
                return true;
        return false;
    };
    if (title.isEmpty() || !taken(title))
        return title;
    if (!heading.isEmpty() && !taken(heading))
        return heading;
    if (kind == Kind::DataEntry)
        if (auto *base = form->findChild<FormBase *>(QString(), Qt::FindDirectChildrenOnly)) {
            const QString mode = title + (base->mode() == FormBase::Existing ? QStringLiteral(" - Modifica") : QStringLiteral(" - Nuovo"));
            if (!taken(mode))
                return mode;
            title = mode;
        }
    for (int number = 2;; ++number)
        if (const QString numbered = QStringLiteral("%1 (%2)").arg(title).arg(number); !taken(numbered))
            return numbered;
}

NavigatorWindow *Navigator::windowOf(QWidget *form) const
{
    if (!m_mdiArea || !form)
        return nullptr;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        if (auto *window = qobject_cast<NavigatorWindow *>(sub); window && window->form() == form)
            return window;
    return nullptr;
}

QWidget *Navigator::activeForm() const
{
    return m_activeForm;
}

QList<QWidget *> Navigator::forms() const
{
    QList<QWidget *> list;
    if (!m_mdiArea)
        return list;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList())
        if (auto *window = qobject_cast<NavigatorWindow *>(sub); window && window->form())
            list << window->form();
    return list;
}

bool Navigator::closeForm(QWidget *form)
{
    NavigatorWindow *window = windowOf(form);
    if (!window)
        return true;
    const bool closed = window->close();
    showCollectedErrors();
    return closed;
}

// Every window but the menu page, the one in front first, each brought to the front so that
// the operator sees what a question is about; the menu page last, so that a window kept
// open still has its desk.
bool Navigator::closeAll()
{
    if (!m_mdiArea)
        return true;
    QList<QMdiSubWindow *> windows = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
    std::reverse(windows.begin(), windows.end());
    if (QMdiSubWindow *front = m_mdiArea->activeSubWindow(); front && windows.removeAll(front))
        windows.prepend(front);
    windows.removeAll(m_menuWindow.data());
    if (m_menuWindow)
        windows << m_menuWindow;
    for (const QPointer<QMdiSubWindow> &window : QList<QPointer<QMdiSubWindow>>(windows.cbegin(), windows.cend())) {
        auto *shown = qobject_cast<NavigatorWindow *>(window.data());
        if (!shown || !shown->form() || !m_mdiArea->subWindowList().contains(shown))
            continue;
        if (shown != m_menuWindow) {
            // Here the front is decided: a window closed before gives it back to no one.
            m_comingBack = nullptr;
            if (m_mdiArea->activeSubWindow() != shown) {
                m_mdiArea->setActiveSubWindow(shown);
                QApplication::processEvents();
            }
            windowActivated(shown);
        }
        if (!closeForm(shown->form())) {
            // The window kept stays in front: nothing closed before it comes back over it.
            m_comingBack = nullptr;
            m_mdiArea->setActiveSubWindow(shown);
            return false;
        }
    }
    return true;
}

void Navigator::windowClosed(NavigatorWindow *window)
{
    window->closed = true;
    const QList<GridBase *> grids = window->findChildren<GridBase *>();
    for (GridBase *grid : grids)
        grid->FormClosing();
    // A filter page has nothing to filter without its grid: it closes with it. The forms
    // opened from the grid's rows keep their own copy of the row and stay open.
    for (QWidget *other : forms())
        if (auto *filter = dynamic_cast<IFormFiltrable *>(other); filter && filter->baseFilter()
            && grids.contains(filter->baseFilter()->grid()))
            closeForm(other);
    if (window == m_menuWindow)
        m_menuWindow = nullptr;
    // The window that opened this one refreshes when it becomes active again.
    if (NavigatorWindow *opener = windowOf(window->openerForm))
        opener->refreshPending = true;
    if (window->fromGrid && window->saved)
        window->fromGrid->Refresh();
    QWidget *closing = window->form();
    m_buttons.erase(std::remove_if(m_buttons.begin(), m_buttons.end(),
                                   [closing](const Button &button) { return !button.standard && button.owner == closing; }),
                    m_buttons.end());
    const bool inFront = window->form() == m_activeForm;
    if (inFront) {
        m_activeForm = nullptr;
        m_shownToolbar.clear();
        rebuildToolbar();
        updateFilterNote();
    }
    // The windows that came from this one come back, in their turn, to where it came from.
    NavigatorWindow *opened = nullptr;
    for (QMdiSubWindow *sub : m_mdiArea->subWindowList(QMdiArea::StackingOrder))
        if (auto *other = qobject_cast<NavigatorWindow *>(sub); other && other != window && other->cameFrom == window) {
            other->cameFrom = window->cameFrom;
            other->cameFromMenu = window->cameFromMenu;
            if (!other->closed)
                opened = other;
        }
    // A menu page closes only to give way to another one, which is to be seen.
    if (static_cast<Kind>(window->kind()) == Kind::Menu)
        return;
    // The window it came from comes back to the front (its grid, the form that opened it,
    // the menu page), never one hidden behind the menu page; when that one is gone, the
    // window now in front. Only a window closing in front decides.
    if (!inFront)
        return;
    // A window opened from this one and still open is the work going on: it comes first.
    QPointer<QMdiSubWindow> next = opened ? opened : window->cameFrom.data();
    if (!next && window->cameFromMenu)
        next = m_menuWindow.data();
    if (!next) {
        const QList<QMdiSubWindow *> stacked = m_mdiArea->subWindowList(QMdiArea::StackingOrder);
        for (auto it = stacked.crbegin(); it != stacked.crend() && !next; ++it)
            if (*it != window && (*it)->isVisible())
                next = *it;
    }
    m_comingBack = next;
    if (next)
        QTimer::singleShot(0, m_mdiArea, [this, next] {
            // A window closing with another (a grid's filter page) may name the other.
            if (next && m_mdiArea->subWindowList().contains(next) && m_comingBack == next) {
                m_comingBack = nullptr;
                if (next->isMinimized())
                    next->showNormal();
                m_mdiArea->setActiveSubWindow(next);
                // Already the area's active one, it may never have been told.
                windowActivated(next);
            }
        });
}

void Navigator::windowActivated(QMdiSubWindow *sub)
{
    auto *window = qobject_cast<NavigatorWindow *>(sub);
    QWidget *form = window ? window->form() : nullptr;
    // While a closed window's place is being given back, the area may pass through others.
    if (m_comingBack && sub != m_comingBack)
        return;
    if (!form || form == m_activeForm)
        return;
    QWidget *previous = m_activeForm;
    m_buttons.erase(std::remove_if(m_buttons.begin(), m_buttons.end(),
                                   [previous](const Button &button) {
                                       return !button.standard && (button.owner.isNull() || button.owner == previous);
                                   }),
                    m_buttons.end());
    m_hidden.clear();
    m_disabled.clear();
    m_activeForm = form;
    m_shownToolbar = toolbarOf(static_cast<Kind>(window->kind()));
    if (auto *toolbar = dynamic_cast<IRequestToolbar *>(form))
        guarded(QStringLiteral("LoadToolbar"), [toolbar] { toolbar->LoadToolbar(); });
    if (window->refreshPending) {
        window->refreshPending = false;
        if (auto *refresh = dynamic_cast<IRefresh *>(form))
            guarded(QStringLiteral("Refresh"), [refresh] { refresh->Refresh(); });
    }
    rebuildToolbar();
    updateMainTitle();
    updateMenuBarButtons();
    updateFilterNote();
    showCollectedErrors();
}

// A list that holds rows back says so, and how to see them all, for as long as it is in front.
void Navigator::updateFilterNote()
{
    QStatusBar *bar = m_statusBar ? m_statusBar : mainWindow() ? mainWindow()->statusBar() : nullptr;
    if (!bar)
        return;
    if (!m_filterNote) {
        m_filterNote = new QLabel(bar);
        m_filterNote->setObjectName(QStringLiteral("FiltroAttivo"));
        bar->addPermanentWidget(m_filterNote);
    }
    NavigatorWindow *window = windowOf(m_activeForm);
    GridBase *grid = window && static_cast<Kind>(window->kind()) == Kind::Grid ? window->findChild<GridBase *>() : nullptr;
    if (!grid || !grid->filtered()) {
        m_filterNote->hide();
        return;
    }
    const bool button = shownButtons().contains(QStringLiteral("Annulla Filtro"), Qt::CaseInsensitive);
    m_filterNote->setText(button ? QStringLiteral("Elenco filtrato: «Annulla Filtro» mostra tutte le righe.")
                                 : QStringLiteral("Elenco filtrato: svuotare le caselle del filtro per vedere tutte le righe."));
    m_filterNote->show();
}

// A maximised window's buttons in the menu bar are its own, shown only while it is the one
// in front: the area hands the bar to a maximised window behind when the front one is
// restored, and its close would act on a window the operator does not see.
void Navigator::updateMenuBarButtons()
{
    QMenuBar *bar = mainWindow() ? mainWindow()->menuBar() : nullptr;
    if (!bar || !m_mdiArea)
        return;
    const NavigatorWindow *front = windowOf(m_activeForm);
    const bool shown = front && front == m_mdiArea->activeSubWindow() && front->isMaximized();
    for (const Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner})
        if (QWidget *buttons = bar->cornerWidget(corner))
            buttons->setVisible(shown);
}

// The main window names the window in front; the menu page is the desk and adds nothing.
void Navigator::updateMainTitle()
{
    if (!mainWindow())
        return;
    NavigatorWindow *window = windowOf(m_activeForm);
    const QString shown = window && static_cast<Kind>(window->kind()) != Kind::Menu ? window->windowTitle().trimmed() : QString();
    m_mainTitle = shown.isEmpty() ? m_baseTitle
                  : m_baseTitle.isEmpty() ? shown
                                          : QStringLiteral("%1 - [%2]").arg(m_baseTitle, shown);
    mainWindow()->setWindowTitle(m_mainTitle);
}

QString Navigator::toolbarOf(Kind kind) const
{
    switch (kind) {
    case Kind::Menu: return MenuToolbar;
    case Kind::Grid: return GridToolbar;
    case Kind::DataEntry: return DataEntryToolbar;
    case Kind::Filter: return FilterToolbar;
    case Kind::Print: return PrintToolbar;
    default: return MenuToolbar;
    }
}

void Navigator::showCollectedErrors()
{
    if (ErrorReporter::instance().errorCount() > 0)
        ErrorReporter::instance().ShowErrors();
}

QObject *Navigator::create(const QString &factory, const QString &name)
{
    QObject *result = nullptr;
    if (!m_host)
        return nullptr;
    guarded(QStringLiteral("Execute") + factory, [&] {
        if (factory == QLatin1String("Class"))
            m_host->ExecuteClass(name, result);
        else if (factory == QLatin1String("Form"))
            m_host->ExecuteForm(name, result);
        else if (factory == QLatin1String("Grid"))
            m_host->ExecuteGrid(name, result);
        else
            m_host->ExecuteMenu(name, result);
    });
    if (!result && ErrorReporter::instance().errorCount() == 0)
        ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0,
                                         QStringLiteral("Oggetto \"%1\" non disponibile.").arg(name),
                                         kSource + QStringLiteral(".Execute") + factory, ErrorEntry::Failure, true, 0);
    return result;
}

// ---- toolbars ------------------------------------------------------------------------

bool Navigator::Button::shownFor(const QWidget *form) const
{
    return standard || (!owner.isNull() && owner == form);
}

QString Navigator::currentToolbar() const
{
    return m_shownToolbar.isEmpty() ? MenuToolbar : m_shownToolbar;
}

void Navigator::AddToolbarButton(const QString &toolbarKey, int, const QString &buttonKey, const QString &pictureKey,
                                 const QString &tooltip, int number)
{
    QWidget *owner = m_activeForm;
    for (const Button &button : std::as_const(m_buttons))
        if (sameKey(button.toolbar, toolbarKey) && sameKey(button.key, buttonKey)
            && button.shownFor(owner))
            return;
    Button button{toolbarKey, buttonKey, pictureKey, tooltip, number, owner, owner == nullptr};
    m_buttons.append(button);
    rebuildToolbar();
}

void Navigator::ShowToolbar(const QString &toolbarKey, bool)
{
    m_shownToolbar = toolbarKey;
    rebuildToolbar();
}

void Navigator::HideToolbarButton(const QString &toolbarKey, const QString &buttonKey)
{
    m_hidden.insert(buttonId(toolbarKey, buttonKey));
    rebuildToolbar();
}

void Navigator::EnableButton(const QString &toolbarKey, const QString &buttonKey)
{
    m_disabled.remove(buttonId(toolbarKey, buttonKey));
    rebuildToolbar();
}

void Navigator::DisableButton(const QString &toolbarKey, const QString &buttonKey)
{
    m_disabled.insert(buttonId(toolbarKey, buttonKey));
    rebuildToolbar();
}

bool Navigator::isButtonEnabled(const QString &toolbarKey, const QString &buttonKey) const
{
    return !m_disabled.contains(buttonId(toolbarKey, buttonKey));
}

QStringList Navigator::shownButtons() const
{
    QStringList keys;
    const QString shown = currentToolbar();
    for (const Button &button : m_buttons)
        if (sameKey(button.toolbar, shown) && button.shownFor(m_activeForm)
            && !m_hidden.contains(buttonId(shown, button.key)))
            keys << button.key;
    return keys;
}

void Navigator::rebuildToolbar()
{
    if (!m_toolbar)
        return;
    // clear() only takes the buttons off: those made here go once the click that may be
    // replacing them has been handled.
    const QList<QAction *> old = m_toolbar->actions();
    m_toolbar->clear();
    for (QAction *action : old)
        if (action->parent() == m_toolbar)
            action->deleteLater();
    const QString shown = currentToolbar();
    // A click meant for the buttons that were there lands on the ones that replace them:
    // for a moment after a change, the mouse on the toolbar does nothing (keys still act).
    const QStringList keys = shownButtons();
    if (const QString layout = shown + QLatin1Char('|') + keys.join(QLatin1Char('|')); layout != m_toolbarLayout) {
        m_toolbarLayout = layout;
        m_toolbarChanged.start();
    }
    for (const QString &key : keys) {
        const auto found = std::find_if(m_buttons.cbegin(), m_buttons.cend(), [&](const Button &button) {
            return sameKey(button.toolbar, shown) && sameKey(button.key, key) && button.shownFor(m_activeForm);
        });
        QAction *action = m_toolbar->addAction(found->tooltip);
        action->setObjectName(key);
        action->setToolTip(found->tooltip);
        action->setIcon(picture(found->picture));
        action->setProperty("pictureKey", found->picture);
        action->setEnabled(isButtonEnabled(shown, key));
        connect(action, &QAction::triggered, this, [this, shown, key] { PressButton(shown, key); });
        if (QWidget *button = m_toolbar->widgetForAction(action))
            button->installEventFilter(this);
    }
}

bool Navigator::toolbarJustChanged() const
{
    return m_toolbarChanged.isValid() && m_toolbarChanged.elapsed() < ToolbarSettleMs;
}

void Navigator::PressButton(const QString &toolbarKey, const QString &buttonKey)
{
    if (!isButtonEnabled(toolbarKey, buttonKey) || m_hidden.contains(buttonId(toolbarKey, buttonKey)))
        return;
    bool cancel = false;
    if (m_host)
        guarded(QStringLiteral("BeforePressButton"), [&] { m_host->BeforePressButton(toolbarKey, buttonKey, cancel); });
    if (cancel) {
        showCollectedErrors();
        return;
    }
    QPointer<QWidget> form = m_activeForm;
    bool forward = false;
    for (const Button &button : std::as_const(m_buttons))
        if (!button.standard && !button.owner.isNull() && button.owner == form && sameKey(button.toolbar, toolbarKey)
            && sameKey(button.key, buttonKey))
            forward = true;
    ownAction(toolbarKey, buttonKey, forward);
    if (forward && form)
        if (auto *press = dynamic_cast<IPressToolbarButton *>(form.data()))
            guarded(QStringLiteral("PressButton"), [&] { press->PressButton(toolbarKey, buttonKey); });
    if (m_host)
        guarded(QStringLiteral("AfterPressButton"), [&] { m_host->AfterPressButton(toolbarKey, buttonKey); });
    showCollectedErrors();
}

void Navigator::ownAction(const QString &toolbarKey, const QString &buttonKey, bool &forward)
{
    QWidget *form = m_activeForm;
    NavigatorWindow *window = windowOf(form);
    const auto kind = window ? static_cast<Kind>(window->kind()) : Kind::Menu;
    GridBase *grid = window ? window->findChild<GridBase *>() : nullptr;
    const auto is = [&](const char *key) { return sameKey(buttonKey, QLatin1String(key)); };

    if (is("indietro")) {
        if (kind == Kind::Menu) {
            if (m_menuHistory.size() > 1) {
                m_menuHistory.removeLast();
                showMenu(m_menuHistory.last(), false);
            }
        } else if (form) {
            closeForm(form);
        }
    } else if (is("web_home")) {
        OpenMenuPage(QStringLiteral("Menu01.html"));
    } else if (is("esci")) {
        if (closeAll() && mainWindow())
            mainWindow()->close();
    } else if (is("help")) {
        if (m_host)
            guarded(QStringLiteral("ExecuteHelp"), [this] { m_host->ExecuteHelp(); });
    } else if (sameKey(toolbarKey, GridToolbar) && is("stampa") && grid) {
        grid->fillFromCurrentRow();
        IGridClass *gridClass = grid->gridClass();
        guarded(QStringLiteral("PrinterCommand"), [gridClass] { gridClass->PrinterCommand(); });
        forward = true;
    } else if (sameKey(toolbarKey, GridToolbar) && is("filtro") && grid) {
        if (!grid->gridClass()->formFilter().isEmpty())
            openFilter(grid);
        else
            grid->toggleFilterRow();
        forward = true;
    } else if (is("Annulla Filtro") && grid) {
        grid->Reset();
        for (QWidget *other : forms())
            if (auto *filter = dynamic_cast<IFormFiltrable *>(other); filter && filter->baseFilter()
                && filter->baseFilter()->grid() == grid)
                guarded(QStringLiteral("ClearFilter"), [filter] { filter->ClearFilter(); });
    } else if (is("salva") && kind == Kind::DataEntry) {
        auto *entry = dynamic_cast<IFormDataEntry *>(form);
        // The box being typed in is left first, as a click on a button would leave it: its
        // value counts, and after the save the box starts again from what was saved.
        QPointer<QWidget> typing = QApplication::focusWidget();
        if (typing && form->isAncestorOf(typing))
            typing->clearFocus();
        else
            typing = nullptr;
        bool saved = false;
        // Taken before the save: a form may empty itself for a new record once it has saved.
        const bool wasExisting = entry && entry->baseForm() && entry->baseForm()->mode() == FormBase::Existing;
        const bool called = entry && guarded(QStringLiteral("Save"), [&] { saved = entry->Save(); });
        if (typing && form && windowOf(form) && !QApplication::focusWidget() && typing->isVisible() && typing->isEnabled())
            typing->setFocus(Qt::OtherFocusReason);
        if (called && saved) {
            window->saved = true;
            FormBase *base = entry->baseForm();
            // A form emptied for the next record looks like one reset: the operator is told.
            const QString name = base ? base->description().trimmed() : QString();
            showStatus(name.isEmpty() ? QStringLiteral("Dati salvati.") : QStringLiteral("Dati salvati: %1.").arg(name));
            // A record made for another form goes back into the box it was asked from (one
            // opened from a menu page or a grid was asked from no box).
            QWidget *control = dynamic_cast<IFormDataEntry *>(window->openerForm.data()) ? window->openerControl.data() : nullptr;
            if (base && base->mode() == FormBase::New && control) {
                if (auto *box = dynamic_cast<ITextBox *>(control))
                    box->setText(base->description());
                else if (auto *line = qobject_cast<QLineEdit *>(control))
                    line->setText(base->description());
                if (NavigatorWindow *opener = windowOf(window->openerForm))
                    m_mdiArea->setActiveSubWindow(opener);
                // The opener learns the new record's key before its box gets the focus back.
                if (auto *openerEntry = dynamic_cast<IFormDataEntry *>(window->openerForm.data()); openerEntry && openerEntry->baseForm())
                    emit openerEntry->baseForm()->RecordCreated(control, base->recordKey(), base->description());
                control->setFocus();
            }
            // A row opened for change, or a record made for another data-entry form, is done
            // with: its form closes (emptied, it would offer a new record in its place) and its
            // grid shows it stored. A form opened from a menu stays for the next record.
            const bool forAnotherForm = control && dynamic_cast<IFormDataEntry *>(window->openerForm.data());
            if (base && ((window->openedForChange && wasExisting) || forAnotherForm))
                closeForm(form);
        }
    } else if (is("Applica Filtro") && kind == Kind::Filter) {
        auto *filter = dynamic_cast<IFormFiltrable *>(form);
        if (filter) {
            const QString key = filter->baseFilter() && filter->baseFilter()->grid()
                                    ? filter->baseFilter()->grid()->gridClass()->formFilter()
                                    : QString();
            if (filter->supportCacheFilter() && m_filterCaches.contains(key.toLower()))
                guarded(QStringLiteral("SaveCacheFilter"), [&] { filter->SaveCacheFilter(m_filterCaches.value(key.toLower())); });
            guarded(QStringLiteral("Applyfilter"), [filter] { filter->Applyfilter(); });
        }
    } else if (is("Visualizza Ricerche") && kind == Kind::Filter) {
        auto *filter = dynamic_cast<IFormFiltrable *>(form);
        if (filter && filter->baseFilter() && filter->baseFilter()->grid()) {
            const QString key = filter->baseFilter()->grid()->gridClass()->formFilter().toLower();
            if (m_filterCaches.contains(key))
                guarded(QStringLiteral("ResetCacheFilter"), [&] { filter->ResetCacheFilter(m_filterCaches.value(key)); });
        }
    } else if ((is("stampa") || is("Anteprima")) && kind == Kind::Print) {
        auto *print = dynamic_cast<IFormPrintable *>(form);
        bool opened = false;
        if (print && guarded(QStringLiteral("OpenReport"), [&] { opened = print->OpenReport(); }) && opened) {
            QObject *report = print->reportObject();
            nameReport(report);
            const auto &show = is("stampa") ? m_reportOutput.print : m_reportOutput.preview;
            if (show)
                show(report);
        }
    }
}

// ---- menus ---------------------------------------------------------------------------

void Navigator::OpenMenuPage(const QString &page)
{
    showMenu(page, true);
}

void Navigator::ShowPage(const QString &fileName)
{
    showMenu(fileName, true);
}

void Navigator::showMenu(const QString &page, bool remember)
{
    QObject *object = create(QStringLiteral("Menu"), page);
    auto *menu = dynamic_cast<IFormMenuable *>(object);
    QWidget *form = menu ? menu->form() : nullptr;
    if (!form) {
        delete object;
        showCollectedErrors();
        return;
    }
    if (m_menuWindow) {
        NavigatorWindow *old = m_menuWindow;
        m_menuWindow = nullptr;
        old->close();
    }
    auto *base = new MenuBase(this, page);
    auto *holder = new QObject(form);
    QObject::connect(holder, &QObject::destroyed, [base] { delete base; });
    menu->setBaseMenu(base);
    if (!guarded(QStringLiteral("Init"), [menu] { menu->Init(); })) {
        delete form;
        showCollectedErrors();
        return;
    }
    if (remember && (m_menuHistory.isEmpty() || m_menuHistory.last() != page))
        m_menuHistory << page;
    m_menuWindow = addWindow(form, Kind::Menu, true);
    auto *browser = form->findChild<WebBrowser *>(QStringLiteral("WebMiddle"));
    if (!browser)
        browser = form->findChild<WebBrowser *>();
    if (browser)
        browser->Navigate2(QDir(htmlFolder()).filePath(page));
    emit menuPageShown(page);
    showCollectedErrors();
}

bool Navigator::Start()
{
    if (mainWindow()) {
        // Without a window manager nothing maximises: the window takes the screen itself.
        if (const QScreen *screen = mainWindow()->screen())
            mainWindow()->setGeometry(screen->availableGeometry());
        mainWindow()->showMaximized();
        mainWindow()->raise();
        mainWindow()->activateWindow();
    }
    return true;
}

bool Navigator::Activate()
{
    if (mainWindow()) {
        mainWindow()->raise();
        mainWindow()->activateWindow();
    }
    return true;
}

void Navigator::openProgramFile(const QString &relativePath)
{
    // Only a file inside the program folder: no absolute paths and no way up.
    const QString cleaned = QDir::cleanPath(QString(relativePath).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (cleaned.startsWith(QLatin1Char('/')) || cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../"))) {
        ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0,
                                         QStringLiteral("Il collegamento non indica un file del programma: ") + relativePath,
                                         kSource + QStringLiteral(".ExecuteUrl"));
        showCollectedErrors();
        return;
    }
    const QString program = CommonApplication::instance().environment().programFolder();
    const QString file = QDir(program.isEmpty() ? QCoreApplication::applicationDirPath() : program).filePath(cleaned);
    if (!QFileInfo::exists(file)) {
        ErrorReporter::instance().Report(ErrorNumbers::FileNotFound, 0, QStringLiteral("File non trovato: ") + file,
                                         kSource + QStringLiteral(".ExecuteUrl"));
    } else if (Shell::open(QStringLiteral("open"), file) <= 32) {
        ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0,
                                         QStringLiteral("Nessun programma associato per aprire il file: ") + file,
                                         kSource + QStringLiteral(".ExecuteUrl"));
    }
    showCollectedErrors();
}

// ---- grids, forms, classes ------------------------------------------------------------

void Navigator::openGrid(const QString &gridClassName)
{
    QObject *object = create(QStringLiteral("Class"), gridClassName);
    auto *gridClass = dynamic_cast<IGridClass *>(object);
    if (!gridClass) {
        delete object;
        showCollectedErrors();
        return;
    }
    gridClass->setCurrentNavigator(this);
    auto properties = std::make_shared<ParameterCollection>();
    properties->Add(QStringLiteral("SortCondition")).setValue(QString());
    properties->Add(QStringLiteral("AllowSort")).setValue(false);
    properties->Add(QStringLiteral("AllowMultipleSort")).setValue(false);
    gridClass->setExtendedProperties(properties);
    if (!guarded(QStringLiteral("InitMember"), [gridClass] { gridClass->InitMember(); })) {
        delete object;
        showCollectedErrors();
        return;
    }
    QObject *formObject = create(QStringLiteral("Grid"), gridClassName);
    auto *gridForm = dynamic_cast<IFormGridable *>(formObject);
    auto *form = qobject_cast<QWidget *>(formObject);
    if (!gridForm || !form) {
        delete formObject;
        delete object;
        showCollectedErrors();
        return;
    }
    auto *grid = new GridBase(this, gridClass, object, gridForm, form);
    grid->setParent(form);
    connect(grid, &GridBase::filterStateChanged, this, &Navigator::updateFilterNote);
    gridForm->setBaseGrid(grid);
    handOverHelpers(form);
    if (!guarded(QStringLiteral("Init"), [gridForm] { gridForm->Init(); })) {
        delete form;
        showCollectedErrors();
        return;
    }
    grid->start();
    // A grid with no caption of its own takes the words of the menu link that opened it;
    // the class's name only when there are none.
    if (form->windowTitle().isEmpty())
        form->setWindowTitle(menuLinkText(QStringLiteral("grid:") + gridClassName.toLower()));
    if (form->windowTitle().isEmpty())
        form->setWindowTitle(gridClass->formName());
    addWindow(form, Kind::Grid, true);
    showCollectedErrors();
}

void Navigator::openClass(const QString &className)
{
    QObject *object = create(QStringLiteral("Class"), className);
    if (!object) {
        showCollectedErrors();
        return;
    }
    if (dynamic_cast<IGridClass *>(object)) {
        delete object;
        openGrid(className);
    } else if (auto *formClass = dynamic_cast<IFormClass *>(object)) {
        openFormClass(formClass, object);
    } else if (dynamic_cast<IFormPrintable *>(object)) {
        auto *print = dynamic_cast<IFormPrintable *>(object);
        if (guarded(QStringLiteral("Init"), [print] { print->Init(); })) {
            print->setBasePrint(new PrintBase(object));
            runPrintForm(object, print->supportFormFilter());
        } else {
            delete object;
        }
    } else {
        ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0,
                                         QStringLiteral("Oggetto \"%1\" non utilizzabile dal menu.").arg(className),
                                         kSource + QStringLiteral(".ExecuteClass"));
        delete object;
    }
    showCollectedErrors();
}

// The words of the menu page's link ("Nuovo piano di formazione"): the caption of a form
// that only has a name.
QString Navigator::menuLinkText(const QString &link) const
{
    if (m_menuHistory.isEmpty())
        return QString();
    QFile page(QDir(htmlFolder()).filePath(m_menuHistory.last()));
    if (!page.open(QIODevice::ReadOnly))
        return QString();
    const QString html = Windows1252::decode(page.readAll());
    const QRegularExpression anchor(QStringLiteral("<a\\s[^>]*href\\s*=\\s*\"#kv:%1\"[^>]*>(.*?)</a>")
                                        .arg(QRegularExpression::escape(link)),
                                    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch found = anchor.match(html);
    return found.hasMatch() ? QTextDocumentFragment::fromHtml(found.captured(1)).toPlainText().simplified() : QString();
}

void Navigator::openForm(const QString &formName, const QString &caption)
{
    QObject *object = create(QStringLiteral("Form"), formName);
    auto *form = qobject_cast<QWidget *>(object);
    if (dynamic_cast<IFormDataEntry *>(object) && form) {
        // A form's own name comes first; the caption names only a form that has none.
        const auto *header = form->findChild<QLabel *>(QStringLiteral("LblHeaders"));
        const QString heading = header ? header->text().trimmed() : QString();
        const bool named = !form->windowTitle().trimmed().isEmpty() || (!heading.isEmpty() && !heading.contains(u'%'));
        showDataEntry(object, named ? QString() : caption, FormBase::New, nullptr, std::make_shared<ParameterCollection>());
    } else if (auto *filter = dynamic_cast<IFormFiltrable *>(object); filter && form) {
        auto *base = new FilterBase(this, nullptr, form);
        base->setPage(form);
        filter->setBaseFilter(base);
        handOverHelpers(form);
        addWindow(form, Kind::Filter, false);
    } else {
        delete object;
    }
    showCollectedErrors();
}

bool Navigator::openFormClass(IFormClass *formClass, QObject *owned)
{
    QPointer<QWidget> opener = m_activeForm;
    QPointer<QWidget> control = opener ? opener->focusWidget() : nullptr;
    if (!guarded(QStringLiteral("InitMember"), [formClass] { formClass->InitMember(); })) {
        delete owned;
        return false;
    }
    QObject *object = create(QStringLiteral("Form"), formClass->formAction());
    if (auto *form = qobject_cast<QWidget *>(object); form && dynamic_cast<IFormDataEntry *>(object))
        owned->setParent(form);
    else
        delete owned;
    NavigatorWindow *window =
        showDataEntry(object, formClass->formName(), FormBase::New, formClass->fieldsClass(),
                      formClass->parametersClass() ? formClass->parametersClass() : std::make_shared<ParameterCollection>());
    if (!window)
        return false;
    window->openerForm = opener;
    window->openerControl = control;
    return true;
}

bool Navigator::RunFormClass(IFormClass *formClass)
{
    auto *object = dynamic_cast<QObject *>(formClass);
    if (!object)
        return false;
    const bool opened = openFormClass(formClass, object);
    showCollectedErrors();
    return opened;
}

bool Navigator::RunDataEntryForm(int mode, IGridClass *gridClass)
{
    // A grid form opening its row itself: the grid is requeried after the save all the same.
    GridBase *fromGrid = nullptr;
    for (QWidget *form : forms())
        if (NavigatorWindow *window = windowOf(form))
            for (GridBase *grid : window->findChildren<GridBase *>())
                if (grid->gridClass() == gridClass)
                    fromGrid = grid;
    const bool opened = openDataEntry(gridClass, mode, fromGrid);
    showCollectedErrors();
    return opened;
}

bool Navigator::openDataEntry(IGridClass *gridClass, int mode, GridBase *fromGrid)
{
    if (!gridClass || gridClass->formAction().trimmed().isEmpty())
        return false;
    QObject *object = create(QStringLiteral("Form"), gridClass->formAction());
    NavigatorWindow *window = showDataEntry(object, gridClass->formName(), mode, gridClass->fieldsClass(),
                                            gridClass->parametersClass());
    if (!window)
        return false;
    window->fromGrid = fromGrid;
    window->openedForChange = mode == FormBase::Existing;
    return true;
}

NavigatorWindow *Navigator::showDataEntry(QObject *object, const QString &caption, int mode, DataFields *fields,
                                          std::shared_ptr<ParameterCollection> parameters)
{
    auto *entry = dynamic_cast<IFormDataEntry *>(object);
    auto *form = qobject_cast<QWidget *>(object);
    if (!entry || !form) {
        delete object;
        return nullptr;
    }
    auto *base = new FormBase(form);
    base->setCaption(caption);
    base->setMode(mode);
    base->setFields(fields);
    base->setParameters(std::move(parameters));
    new FormKeys(this, base, form);
    entry->setBaseForm(base);
    handOverHelpers(form);
    m_drivenBase = base;
    bool ready = guarded(QStringLiteral("Init"), [entry] { entry->Init(); });
    // A row that could not be read (another workstation may have deleted it) is not
    // shown: an empty form in change mode would save a new row in its place.
    if (ready && mode == FormBase::Existing) {
        bool read = false;
        guarded(QStringLiteral("Read"), [entry, &read] { read = entry->Read(); });
        if (!read && ErrorReporter::instance().errorCount() == 0)
            ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0, ElementoEliminato, kSource + QStringLiteral(".Read"),
                                             ErrorEntry::Failure, true, 0);
        ready = read;
    }
    NavigatorWindow *window = nullptr;
    if (ready) {
        if (form->windowTitle().isEmpty())
            form->setWindowTitle(caption);
        window = addWindow(form, Kind::DataEntry, false);
    } else {
        delete form;
    }
    m_drivenBase = nullptr;
    return window;
}

// ---- print forms and filters ----------------------------------------------------------

PrintRequest Navigator::PrintObject(const QString &printFormName)
{
    QObject *object = create(QStringLiteral("Class"), printFormName);
    auto *print = dynamic_cast<IFormPrintable *>(object);
    if (!print) {
        delete object;
        showCollectedErrors();
        return PrintRequest();
    }
    if (!guarded(QStringLiteral("Init"), [print] { print->Init(); })) {
        delete object;
        showCollectedErrors();
        return PrintRequest();
    }
    print->setBasePrint(new PrintBase(object));
    return PrintRequest(this, object);
}

bool Navigator::runPrintForm(QObject *printForm, bool showPage)
{
    auto *print = dynamic_cast<IFormPrintable *>(printForm);
    if (!print) {
        delete printForm;
        return false;
    }
    if (showPage)
        return showPrintPage(printForm);
    bool opened = false;
    guarded(QStringLiteral("OpenReport"), [&] { opened = print->OpenReport(); });
    if (opened && m_reportOutput.preview) {
        nameReport(print->reportObject());
        m_reportOutput.preview(print->reportObject());
    }
    delete printForm;
    showCollectedErrors();
    return opened;
}

// A printout that names itself by its layout alone ("SegnalazioneMEF") takes the caption
// of the window it is printed from: the preview's title and the PDF's proposed name.
void Navigator::nameReport(QObject *report) const
{
    auto *control = qobject_cast<ReportControl *>(report);
    NavigatorWindow *window = windowOf(m_activeForm);
    if (!control || !window || control->documentName() != control->reportName()
        || static_cast<Kind>(window->kind()) == Kind::Menu)
        return;
    const QString caption = window->windowTitle().trimmed();
    if (!caption.isEmpty())
        control->setDocumentName(caption);
}

bool Navigator::showPrintPage(QObject *printForm)
{
    auto *print = dynamic_cast<IFormPrintable *>(printForm);
    QWidget *form = print->form();
    if (!form) {
        delete printForm;
        return false;
    }
    if (printForm != form)
        printForm->setParent(form);
    handOverHelpers(form);
    addWindow(form, Kind::Print, false);
    return true;
}

void Navigator::openFilter(GridBase *grid)
{
    const QString filterName = grid->gridClass()->formFilter();
    QObject *object = create(QStringLiteral("Form"), filterName);
    auto *filter = dynamic_cast<IFormFiltrable *>(object);
    auto *form = qobject_cast<QWidget *>(object);
    if (!filter || !form) {
        delete object;
        return;
    }
    auto *base = new FilterBase(this, grid, form);
    base->setPage(form);
    filter->setBaseFilter(base);
    handOverHelpers(form);
    if (filter->supportCacheFilter()) {
        const QString key = filterName.toLower();
        auto cache = m_filterCaches.value(key);
        if (!cache) {
            cache = std::make_shared<ParameterCollection>();
            m_filterCaches.insert(key, cache);
            guarded(QStringLiteral("InitCacheFilter"), [&] { filter->InitCacheFilter(cache); });
        } else {
            guarded(QStringLiteral("ResetCacheFilter"), [&] { filter->ResetCacheFilter(cache); });
        }
    }
    addWindow(form, Kind::Filter, false);
}

void Navigator::closeFilterPage(QWidget *page)
{
    closeForm(page);
}

// ---- the print request and the filter's actions ----------------------------------------

PrintRequest::PrintRequest(Navigator *navigator, QObject *form) : m_navigator(navigator), m_form(form)
{
}

std::shared_ptr<ParameterCollection> PrintRequest::parameters() const
{
    auto *print = dynamic_cast<IFormPrintable *>(m_form);
    return print ? print->parameters() : std::make_shared<ParameterCollection>();
}

bool PrintRequest::Run()
{
    auto *print = dynamic_cast<IFormPrintable *>(m_form);
    if (!print || !m_navigator)
        return false;
    QObject *form = m_form;
    m_form = nullptr;
    return m_navigator->runPrintForm(form, print->supportFormFilter());
}

void FilterBase::Apply()
{
    if (m_grid)
        m_grid->applyFilter(m_filterText);
    if (m_page)
        m_navigator->closeFilterPage(m_page);
}

void FilterBase::Cancel()
{
    if (m_page)
        m_navigator->closeFilterPage(m_page);
}
