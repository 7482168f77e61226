/*
 * Shows the program's messages, questions, file choices, error lists and waits as Qt widgets, and
 * sets its cursor. The modal calls build a dialog on the stack, run it and turn its outcome into a
 * result code or a string, empty when cancelled. The file choosers all pass through prepare, which
 * sets the starting folder, columns and size. A waiting window lives across calls instead: the
 * first show call makes it, later ones update it, and the matching ended call destroys it.
 */
#include "platform/controls/QtInteraction.h"
#include "platform/controls/ErrorListDialog.h"
#include "platform/controls/LockWaitDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QIdentityProxyModel>
#include <QTreeView>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QString titleOr(const QString &title)
{
    return title.isEmpty() ? Interaction::programTitle() : title;
}

// The list of a file dialog writes its dates in the machine's language and names a folder
// with a word the installed translation lacks: here they are the program's Italian.
class FileListWords : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Only the display text of columns 2 (type) and 3 (date modified) is replaced; other roles and
    // columns pass through unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
        if (role == Qt::DisplayRole && files) {
            // QFileSystemModel understands only its own indexes, so the proxy's index is mapped
            // before the model is asked about the file.
            const QModelIndex source = mapToSource(index);
            if (index.column() == 3)
                return QLocale().toString(files->lastModified(source), QStringLiteral("dd/MM/yyyy HH:mm"));
            if (index.column() == 2 && files->isDir(source))
                return QStringLiteral("Cartella");
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The deepest folder of a path that exists: the dialog opens where the box points, or as
// near to it as the disk allows.
QString existingFolder(const QString &path)
{
    QFileInfo info(QDir::fromNativeSeparators(path));
    if (path.trimmed().isEmpty())
        return QDir::homePath();
    if (info.isDir())
        return info.absoluteFilePath();
    // Climbs one parent a round: for C:/Dati/2023/a.pdf with only C:/Dati on the disk, it tries
    // C:/Dati/2023, then returns C:/Dati.
    for (QString folder = info.absolutePath();; folder = QFileInfo(folder).absolutePath()) {
        if (QFileInfo(folder).isDir())
            return folder;
        // The root is its own parent, so without this test a path on a missing drive would loop
        // for ever.
        if (QDir(folder).isRoot())
            return QDir::homePath();
    }
}

// Qt's own dialog, in Italian and as large as its columns need, opened in the folder of
// start (a folder, or a file whose name it proposes).
void prepare(QFileDialog &dialog, const QString &start)
{
    dialog.setObjectName(QStringLiteral("FinestraFile"));
    // The proxy model and the tree view adjusted below belong to Qt's own dialog; a native one
    // would use neither.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setViewMode(QFileDialog::Detail);
    const QString folder = existingFolder(start);
    dialog.setDirectory(folder);
    const QFileInfo proposed(QDir::fromNativeSeparators(start));
    // The name is proposed only when its own folder exists. If existingFolder had to climb higher,
    // the paths differ and the name is dropped, since it would point into another folder.
    if (!start.trimmed().isEmpty() && !proposed.isDir() && proposed.absolutePath() == folder)
        dialog.selectFile(proposed.fileName());
    dialog.setProxyModel(new FileListWords(&dialog));
    // "treeView" is the name Qt gives its detail list inside the dialog; should it not be found,
    // the columns simply keep their default widths.
    if (auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    // At most nine tenths of the screen: on 1024 x 768 the width is min(960, 921) = 921 and the
    // height min(600, 691) = 600.
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    dialog.resize(std::min(960, screen.width() * 9 / 10), std::min(600, screen.height() * 9 / 10));
}

} // namespace

QtInteraction::QtInteraction() = default;

// Defined here, where LockWaitDialog is a complete type, because the unique_ptr members delete
// their windows in it.
QtInteraction::~QtInteraction() = default;

// flags packs several fields into one number: the icon, the set of buttons, the default button and
// the modality. Each is masked out on its own below.
int QtInteraction::msgBox(const QString &prompt, int flags, const QString &title)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(titleOr(title));
    box.setText(prompt);
    switch (flags & 0x70) {
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    case Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Pairs each Qt button with the code the caller expects. The order of the list matters: the
    // default button is chosen by its position in it.
    struct Choice { QMessageBox::StandardButton button; int result; };
    QList<Choice> choices;
    switch (flags & 0x7) {
    case OkCancel: choices = {{QMessageBox::Ok, Ok}, {QMessageBox::Cancel, Cancel}}; break;
    case AbortRetryIgnore: choices = {{QMessageBox::Abort, Abort}, {QMessageBox::Retry, Retry}, {QMessageBox::Ignore, Ignore}}; break;
    case YesNoCancel: choices = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancel}}; break;
    case YesNo: choices = {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}}; break;
    case RetryCancel: choices = {{QMessageBox::Retry, Retry}, {QMessageBox::Cancel, Cancel}}; break;
    default: choices = {{QMessageBox::Ok, Ok}}; break;
    }
    for (const Choice &choice : choices)
        box.addButton(choice.button);
    // Yes/No/Cancel with DefaultButton2 gives index 1, No. An index past the set, such as 2 with
    // Yes/No, is skipped and Qt picks the default itself.
    const int defaultIndex = (flags & DefaultButton3) ? 2 : (flags & DefaultButton2) ? 1 : 0;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices.at(defaultIndex).button);
    if (flags & SystemModal)
        box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    const QMessageBox::StandardButton pressed = box.standardButton(box.clickedButton());
    for (const Choice &choice : choices)
        if (choice.button == pressed)
            return choice.result;
    // Reached when the box ended without one of its buttons: a single-button box counts as
    // answered, any other as Cancel, even if the set holds no Cancel.
    return choices.size() == 1 ? choices.first().result : Cancel;
}

QString QtInteraction::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), titleOr(title), prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    // A caller testing isEmpty cannot tell Cancel from an empty text confirmed with OK.
    return ok ? text : QString();
}

// accept is asked each time the cursor moves to another entry and again on confirming, so it
// should be quick and free of side effects.
QString QtInteraction::chooseFolder(const QString &title, const QString &startFolder,
                                    const std::function<bool(const QString &)> &accept)
{
    QFileDialog dialog(QApplication::activeWindow(), titleOr(title));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    prepare(dialog, startFolder);
    if (accept) {
        // OK is enabled only while the folder under the cursor passes the test.
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, [&dialog, &accept](const QString &path) {
            const bool ok = QFileInfo(path).isDir() && accept(path);
            // QFileDialog offers no access to its OK button, so it is found as the push button
            // marked default.
            for (QPushButton *button : dialog.findChildren<QPushButton *>())
                if (button->isDefault())
                    button->setEnabled(ok);
        });
    }
    // A folder can be confirmed without having been under the cursor, by typing its name for
    // instance, so it is tested again; a refused one shows the same dialog once more.
    while (dialog.exec() == QDialog::Accepted) {
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty())
            break;
        if (!accept || accept(chosen.first()))
            return chosen.first();
    }
    return QString();
}

QString QtInteraction::chooseOpenFile(const QString &title, const QString &startFolder, const QString &filter)
{
    QFileDialog dialog(QApplication::activeWindow(), titleOr(title), QString(), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    prepare(dialog, startFolder);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// AnyFile lets the operator type a name that does not exist yet; for one that does, Qt's dialog
// asks before accepting it.
QString QtInteraction::chooseSaveFile(const QString &title, const QString &startFolder, const QString &filter)
{
    QFileDialog dialog(QApplication::activeWindow(), titleOr(title), QString(), filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    prepare(dialog, startFolder);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

int QtInteraction::showErrors(const QList<ErrorEntry> &entries, ErrorReporter::Presentation how, const QString &title)
{
    ErrorListDialog dialog(entries, how, titleOr(title), QApplication::activeWindow());
    // The condition covers the whole "or": the result is 2 only when the presentation is
    // AskContinue and the dialog was not accepted, and 1 in every other case.
    return dialog.exec() == QDialog::Accepted || how != ErrorReporter::Presentation::AskContinue ? 1 : 2;
}

// Blocks until the menu closes; at is in screen coordinates, and the result is null when nothing
// was chosen.
QAction *QtInteraction::popupMenu(QMenu *menu, const QPoint &at)
{
    return menu->exec(at);
}

// Returns at once, so the waiting code must call it repeatedly to keep the window current. Timers
// and queued calls still run inside it.
void QtInteraction::showWaiting(const QString &text, int elapsed, int limit)
{
    if (!m_waiting)
        m_waiting = std::make_unique<LockWaitDialog>();
    m_waiting->setWait(text, elapsed, limit);
    if (!m_waiting->isVisible()) {
        m_waiting->show();
        m_waiting->raise();
    }
    // The window is drawn while the wait goes on; the operator's input waits with it.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtInteraction::waitEnded()
{
    m_waiting.reset();
}

void QtInteraction::showProgress(const QString &text, int done, int total)
{
    if (!m_progress) {
        m_progress = std::make_unique<LockWaitDialog>();
        m_progress->setObjectName(QStringLiteral("AvanzamentoDialog"));
        // Set before the first show, because Qt does not apply a change of modality to a window
        // already visible.
        m_progress->setWindowModality(Qt::ApplicationModal);
    }
    m_progress->setWait(text, done, total);
    if (!m_progress->isVisible()) {
        m_progress->show();
        m_progress->raise();
    }
    // Drawn now; the operator's input waits until the run has ended.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtInteraction::progressEnded()
{
    m_progress.reset();
}

// Polled by the waiting code, which must itself stop when the answer is true; nothing is
// interrupted here.
bool QtInteraction::showHelperWait(const QString &text, int elapsed, int limit)
{
    if (!m_helper) {
        m_helper = std::make_unique<LockWaitDialog>();
        m_helper->setObjectName(QStringLiteral("AttesaProgramma"));
        m_helper->setWindowModality(Qt::ApplicationModal);
        m_helper->setCancellable();
    }
    // Without a limit the bar only shows that the wait goes on.
    m_helper->setWait(text, limit > 0 ? elapsed : 0, limit > 0 ? limit : 0);
    if (!m_helper->isVisible()) {
        m_helper->show();
        m_helper->raise();
    }
    // The operator's input is let through: "Annulla" must be pressable, and the window
    // keeps it from the others.
    QApplication::processEvents();
    return m_helper->cancelled();
}

void QtInteraction::helperWaitEnded()
{
    // The cancelled state goes with the window, so the next wait gets a new dialog.
    m_helper.reset();
}

void QtInteraction::setMousePointer(int pointer)
{
    // Qt stacks override cursors, so each one set must be restored exactly once. Asking for
    // Hourglass twice stops here the second time, and a single restore is enough later.
    if (pointer == m_pointer)
        return;
    if (m_pointer == Hourglass)
        QApplication::restoreOverrideCursor();
    if (pointer == Hourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Shapes other than Hourglass are only remembered, not shown.
    m_pointer = pointer;
}

// Input is handled too, so slots may run, and change the caller's state, before this returns.
void QtInteraction::doEvents()
{
    QApplication::processEvents();
}

// Does not return, and runs no destructors or atexit functions: whatever must be saved or closed
// has to be done by an end handler.
void QtInteraction::endProgram(int exitCode)
{
    runEndHandlers();
    // _Exit need not flush the C streams; this comes after the handlers so that their output is
    // written as well.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
