#pragma once

#include "main/controls/FormTitle.h"
#include "platform/navigator/IFormPrintable.h"
#include "platform/navigator/IPressToolbarButton.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/IResizable.h"
#include "platform/navigator/IScrollable.h"
#include "platform/navigator/ResizeHelper.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

class KvError;
class QXTextBox;
class ReportControl;
class ResizeControl;

// What the letter print forms share: they take no parameters from the navigator, make
// their letters themselves (OpenReport answers False), add the disk button "salva1" to the
// print toolbar in place of "stampa", and check that the firm record holds its VAT number.
class LetteraPrn : public QWidget,
                   public IFormPrintable,
                   public IRequestToolbar,
                   public IPressToolbarButton,
                   public IRequestAbandon,
                   public IResizable,
                   public IScrollable
{
    Q_OBJECT
public:
    static const QString DatiStudioMancanti;
    static const QString PartitaIVAStudioMancante;
    // Why the firm's data do not allow a printout (no firm row, or no VAT number in it);
    // empty when they do.
    static QString fnMotivoDatiStudio();

    std::shared_ptr<ParameterCollection> parameters() override { return nullptr; }
    void Init() override {}
    QObject *reportObject() override;
    bool supportFormFilter() const override { return true; }
    PrintBase *basePrint() override { return m_basePrint; }
    void setBasePrint(PrintBase *basePrint) override { m_basePrint = basePrint; }
    QWidget *form() override { return this; }
    void LoadToolbar() override;
    bool authorizeAbandon() override { return true; }
    void setResize(ResizeHelper *resize) override { m_resize = resize; }
    ResizeHelper *resizeHelper() override { return m_resize; }
    QObject *resizer() override;
    ScrollObject *scroll() override { return m_scroll; }
    void setScroll(ScrollObject *scroll) override { m_scroll = scroll; }

    // The first row of Studio holds a VAT number that is not blank.
    bool fnDatiStudioCaricati();

    FormTitle title;

protected:
    // name: the form's name in error sources; header: the title's caption.
    LetteraPrn(const QString &name, const QString &header, double widthTwips, double heightTwips, QWidget *parent);

    // The standard look; called by the subclass once its controls are made.
    void finishLayout();
    // Every control but the excluded ones (and the header and the panels) keeps its
    // enabled state in its tag and is disabled; or takes it back from the tag.
    void sbStatoControlli(bool disable, const QSet<QObject *> &excluded);
    // Reports in collect mode with this form's source.
    void riporta(const KvError &error, const QString &procedure, bool collect = true) const;
    // The firm-record message of the last fnDatiStudioCaricati, reported with number -1.
    void riportaDatiStudio(const QString &procedure) const;
    void messaggio(const QString &text) const;
    QXTextBox *casella(const char *name, const char *labelName, const QString &caption, const QRectF &place,
                       QWidget *parent = nullptr);

    QString m_name;
    ReportControl *VSR;
    ResizeControl *ActiveResize;

private:
    PrintBase *m_basePrint = nullptr;
    QPointer<ResizeHelper> m_resize;
    QString m_motivoDatiStudio;
    QPointer<ScrollObject> m_scroll;
};
