#include "platform/controls/ErrorListDialog.h"
#include "platform/os/Shell.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString descriptionHtml(QString text)
{
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    // A description may carry a link to a local file, or be a page of its own (a question
    // over a list, its values escaped by whoever wrote it); any other text is shown as it is.
    // A page is shown at the program's own size, whatever size its fonts ask for.
    if (text.contains(QLatin1String("<a "), Qt::CaseInsensitive) || text.startsWith(QLatin1String("<font "), Qt::CaseInsensitive))
        return text.replace(QRegularExpression(QStringLiteral("(<font\\b[^>]*?)\\s+size\\s*=\\s*(\"[^\"]*\"|'[^']*'|[^\\s>]+)"),
                                               QRegularExpression::CaseInsensitiveOption),
                            QStringLiteral("\\1"));
    return text.toHtmlEscaped().replace(QLatin1String("\r\n"), QLatin1String("<br>")).replace(QLatin1Char('\n'), QLatin1String("<br>"));
}

} // namespace

QString ErrorListDialog::toHtml(const QList<ErrorEntry> &entries, ErrorReporter::Presentation how)
{
    QString html;
    if (how == ErrorReporter::Presentation::ShowSave)
        html += QStringLiteral("<p><b>Impossibile completare l'operazione per i seguenti motivi:</b></p>");
    html += QStringLiteral("<ul>");
    for (const ErrorEntry &entry : entries) {
        html += QStringLiteral("<li><b>%1</b> %2</li>")
                    .arg(entry.isError() ? QStringLiteral("Errore:") : QStringLiteral("Avviso:"),
                         descriptionHtml(entry.description));
    }
    html += QStringLiteral("</ul>");
    // One question: a description that ends by asking it already is not asked again.
    const QString question = QStringLiteral("Si desidera continuare?");
    const bool asked = std::any_of(entries.cbegin(), entries.cend(), [&question](const ErrorEntry &entry) {
        return QTextDocumentFragment::fromHtml(entry.description).toPlainText().trimmed().endsWith(question);
    });
    if (how == ErrorReporter::Presentation::AskContinue && !asked)
        html += QStringLiteral("<p><b>%1</b></p>").arg(question);
    return html;
}

ErrorListDialog::ErrorListDialog(const QList<ErrorEntry> &entries, ErrorReporter::Presentation how,
                                 const QString &title, QWidget *parent)
    : QDialog(parent), m_text(new QTextBrowser(this))
{
    setWindowTitle(title);
    setObjectName(QStringLiteral("ErrorListDialog"));
    m_text->setOpenLinks(false);
    m_text->setHtml(toHtml(entries, how));
    // A link names a local file (a log); it opens with the shell, anything else is ignored.
    connect(m_text, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        const QString file = url.isLocalFile() ? url.toLocalFile() : url.scheme().isEmpty() ? url.toString() : QString();
        if (!file.isEmpty())
            Shell::open(QStringLiteral("open"), file);
    });

    auto *buttons = new QDialogButtonBox(this);
    if (how == ErrorReporter::Presentation::AskContinue) {
        QPushButton *yes = buttons->addButton(QStringLiteral("Sì"), QDialogButtonBox::AcceptRole);
        QPushButton *no = buttons->addButton(QStringLiteral("No"), QDialogButtonBox::RejectRole);
        yes->setAutoDefault(false);
        no->setDefault(true);
    } else {
        buttons->addButton(QDialogButtonBox::Ok);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(buttons);
    resize(520, 320);
}
