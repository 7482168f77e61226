#include "main/documents/LetteraPrn.h"
#include "main/common/FormLayout.h"
#include "main/controls/QXTextBox.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/ResizeControl.h"
#include "platform/controls/Twips.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/Navigator.h"
#include "platform/navigator/ResizeHelper.h"
#include "platform/report/ReportControl.h"
#include "shared/system/Utility.h"

#include <QAbstractScrollArea>
#include <QFrame>
#include <QLabel>

const QString LetteraPrn::DatiStudioMancanti = QStringLiteral(
    "Impossibile eseguire la stampa. Non sono ancora stati inseriti i dati dell'anagrafica dello studio (menu Lavori di "
    "servizio > Anagrafica studio)");
const QString LetteraPrn::PartitaIVAStudioMancante =
    LetteraPrn::DatiStudioMancanti + QStringLiteral(": manca la Partita IVA dello studio.");

LetteraPrn::LetteraPrn(const QString &name, const QString &header, double widthTwips, double heightTwips, QWidget *parent)
    : QWidget(parent), m_name(name), VSR(new ReportControl(this)), ActiveResize(new ResizeControl(this))
{
    setObjectName(name);
    setWindowTitle(header);
    Twips::setGeometry(this, QRectF(0, 0, widthTwips, heightTwips));
    title = makeFormTitle(this, widthTwips);
    title.LblHeaders->setText(header);
    VSR->setObjectName(QStringLiteral("VSR"));
    ActiveResize->setObjectName(QStringLiteral("ActiveResize1"));
}

void LetteraPrn::finishLayout()
{
    ErrorReporter::instance().Clear();
    Utility::LayoutFormGrid(this);
}

QObject *LetteraPrn::reportObject()
{
    return VSR;
}

QObject *LetteraPrn::resizer()
{
    return ActiveResize;
}

void LetteraPrn::LoadToolbar()
{
    Navigator *navigator = Navigator::current();
    if (!navigator)
        return;
    navigator->AddToolbarButton(Navigator::PrintToolbar, 1, QStringLiteral("salva1"), QStringLiteral("salva"),
                                QStringLiteral("Creazione file su disco"), 1);
    navigator->ShowToolbar(Navigator::PrintToolbar, false);
    navigator->HideToolbarButton(Navigator::PrintToolbar, QStringLiteral("stampa"));
}

QString LetteraPrn::fnMotivoDatiStudio()
{
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    auto rs = manager.regarchConnection().OpenRecordset(
        QStringLiteral("SELECT PartitaIVA FROM %1 LIMIT 1").arg(manager.TableName(QStringLiteral("Studio"), -1, 0)));
    const bool row = !rs->eof();
    const bool vat = row && !rs->value(QStringLiteral("PartitaIVA")).toString().trimmed().isEmpty();
    rs->Close();
    return vat ? QString() : row ? PartitaIVAStudioMancante : DatiStudioMancanti;
}

bool LetteraPrn::fnDatiStudioCaricati()
{
    try {
        m_motivoDatiStudio = fnMotivoDatiStudio();
        return m_motivoDatiStudio.isEmpty();
    } catch (const KvError &error) {
        riporta(error, QStringLiteral("fnDatiStudioCaricati"));
        m_motivoDatiStudio.clear();
        return false;
    }
}

void LetteraPrn::sbStatoControlli(bool disable, const QSet<QObject *> &excluded)
{
    const auto insideBox = [this](QWidget *control) {
        for (QWidget *up = control->parentWidget(); up && up != this; up = up->parentWidget())
            if (qobject_cast<QXTextBox *>(up))
                return true;
        return false;
    };
    for (QWidget *control : findChildren<QWidget *>()) {
        const bool panel = qobject_cast<QFrame *>(control) && !qobject_cast<QXTextBox *>(control)
                           && !qobject_cast<QAbstractScrollArea *>(control) && !qobject_cast<QLabel *>(control);
        if (excluded.contains(control) || control == title.LblHeaders || panel || insideBox(control))
            continue;
        if (disable) {
            // The control's own state, not the one it has from a disabled container.
            control->setProperty("Tag", !control->testAttribute(Qt::WA_ForceDisabled));
            control->setEnabled(false);
        } else if (control->property("Tag").isValid()) {
            control->setEnabled(control->property("Tag").toBool());
        }
    }
}

void LetteraPrn::riporta(const KvError &error, const QString &procedure, bool collect) const
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QLatin1Char('.') + m_name + QLatin1Char('.') + procedure,
                                     ErrorEntry::Failure, collect, 0);
}

void LetteraPrn::riportaDatiStudio(const QString &procedure) const
{
    ErrorReporter::instance().Report(-1, 0, m_motivoDatiStudio.isEmpty() ? DatiStudioMancanti : m_motivoDatiStudio,
                                     Utility::ProgramName() + QLatin1Char('.') + m_name + QLatin1Char('.') + procedure,
                                     ErrorEntry::Failure, true, 0);
}

void LetteraPrn::messaggio(const QString &text) const
{
    Interaction::instance().msgBox(text, Interaction::Exclamation);
}

QXTextBox *LetteraPrn::casella(const char *name, const char *labelName, const QString &caption, const QRectF &place,
                               QWidget *parent)
{
    QWidget *owner = parent ? parent : this;
    auto *label = new QLabel(caption, owner);
    label->setObjectName(QString::fromLatin1(labelName));
    Twips::setGeometry(label, QRectF(place.left(), place.top() - 270, place.width(), 255));
    auto *box = new QXTextBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setExcludedChars(QStringLiteral("@"));
    Twips::setGeometry(box, place);
    return box;
}
