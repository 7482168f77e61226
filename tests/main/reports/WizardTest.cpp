/*
 * Drives a wizard of frame pages through Qt widgets and checks the events it raises, the frames
 * left visible, the page left current and the errors collected. The table-driven test at the start
 * runs on a four-page fixture that turns signals and show or hide events into one ordered text
 * log, so a whole operation compares as a single string. The later tests mostly build their own
 * small wizards to check queries, naming and a frame shared by two pages. Errors are read back
 * from a process-wide reporter, so entries pile up across wizards until it is cleared.
 */
#include "main/reports/Wizard_C.h"
#include "platform/errors/ErrorReporter.h"

#include <QEvent>
#include <QFrame>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A form with four page frames A, B, C, D (pages "Alfa", "Beta", "Gamma", "Delta") and a
// listener that writes down every event and every hiding and showing of a frame:
// "1>3" is the leaving phase towards page 3, "2>3" the entering phase, "-A" frame A hidden,
// "+C" frame C shown.
class Host : public QObject
{
public:
    Host()
    {
        const QStringList names{QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Gamma"), QStringLiteral("Delta")};
        // Pages count from 1 while frames counts from 0, so page 2 is frames[1], "B".
        for (int i = 0; i < 4; ++i) {
            auto *frame = new QFrame(&form);
            frame->setObjectName(QString(QChar(u'A' + i)));
            frames << frame;
            wiz.aggiungiPagina(frame, names.at(i));
        }
        // Showing a parent also shows its children unless they were hidden explicitly. The pages
        // are added before this, and the cases with no page open expect no visible frame, so
        // adding a page must hide its frame.
        form.show();
        // Filters go on only after the form is shown, which keeps the setup out of the log.
        for (QFrame *frame : frames)
            frame->installEventFilter(this);
        // Both arguments are references, so a listener can change what the wizard does next. The
        // line is logged before onLeave runs and therefore holds the values as the wizard sent
        // them: a redirect from 2 to 4 still logs "1>2", and the 4 first appears in "2>4".
        connect(&wiz, &Wizard_C::apriPagina, this, [this](int &azione, int &indice) {
            log << QStringLiteral("%1>%2").arg(azione).arg(indice);
            if (azione == Wizard_C::Lascia && onLeave)
                onLeave(azione, indice);
        });
    }

    // Members die in reverse order, so log is gone before form destroys the frames. A hide event
    // at that point would make the filter append to a dead list, hence the filters come off first.
    ~Host() override
    {
        for (QFrame *frame : frames)
            frame->removeEventFilter(this);
    }

    // The frames shown, by letter.
    QString visible() const
    {
        // isVisible() also needs a visible parent, so this would stay empty if form were not
        // shown.
        QString letters;
        for (QFrame *frame : frames)
            if (frame->isVisible())
                letters += frame->objectName();
        return letters;
    }
    // 0 stands for no page open, which is free because page indices start at 1.
    int current() const { return wiz.PaginaCorrente() ? wiz.PaginaCorrente()->Indice : 0; }

    QWidget form;
    QList<QFrame *> frames;
    Wizard_C wiz;
    QStringList log;
    std::function<void(int &, int &)> onLeave;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Show)
            log << (event->type() == QEvent::Hide ? QStringLiteral("-") : QStringLiteral("+")) + watched->objectName();
        // Returning false lets the event go on to the frame, so logging does not alter the
        // behaviour under test.
        return false;
    }
};

QStringList sources()
{
    // Drops the part of the source before the first dot: "X.Wizard_C.PrimaPag" becomes
    // "Wizard_C.PrimaPag". The order of the entries is kept.
    QStringList found;
    for (const ErrorEntry &entry : ErrorReporter::instance().entries()) {
        EXPECT_TRUE(entry.flag) << qPrintable(entry.description);   // collected, not shown
        found << entry.source.section(QLatin1Char('.'), 1);
    }
    return found;
}

} // namespace

TEST(Wizard, OperationsRaiseTheirEventsAndShowOnlyTheCurrentPage)
{
    struct Case
    {
        const char *what;
        int start;   // the page opened before (0: none)
        std::function<void(Host &)> setUp;
        std::function<void(Wizard_C &)> operation;
        QString log, visible;
        int current;
        int errors;
    };
    auto disable = [](std::initializer_list<int> pages) {
        return [pages](Host &host) {
            for (int page : pages)
                host.frames[page - 1]->setEnabled(false);
        };
    };
    auto optional = [](std::initializer_list<int> pages, std::initializer_list<int> disabled = {}) {
        return [pages, disabled](Host &host) {
            for (int page : pages)
                host.wiz.pagina(page)->Opzionale = true;
            for (int page : disabled)
                host.frames[page - 1]->setEnabled(false);
        };
    };
    // The page is captured by value because the argument is a temporary and the operation runs
    // later, in the loop.
    auto open = [](const KvValue &page) { return [page](Wizard_C &wiz) { wiz.ApriPagina(page); }; };
    const auto next = [](Wizard_C &wiz) { wiz.PaginaSuccessiva(); };
    const auto previous = [](Wizard_C &wiz) { wiz.PaginaPrecedente(); };
    const auto stepNext = [](Wizard_C &wiz) { wiz.PassoSuccessivo(); };
    const auto stepBack = [](Wizard_C &wiz) { wiz.PassoPrecedente(); };
    // In the expected logs the leaving phase comes before the hiding, so a refusal or a redirect
    // to page 9 leaves A untouched, and only the redirect counts as an error. The first opening
    // has no leaving phase. Plain next and previous ignore the disabled flag, while steps skip
    // disabled and optional pages: from 1, with 2 disabled and 3 optional, the step lands on 4.
    // Running off either end is silent, but moving with no page open is an error.
    const QList<Case> cases = {
        {"first opening", 0, {}, [](Wizard_C &wiz) { wiz.Avvia(); }, "+A 2>1", "A", 1, 0},
        {"next page", 1, {}, next, "1>2 -A +B 2>2", "B", 2, 0},
        {"refused when leaving", 1, [](Host &host) { host.onLeave = [](int &azione, int &) { azione = Wizard_C::Rifiuta; }; },
         next, "1>2", "A", 1, 0},
        {"sent elsewhere when leaving", 1, [](Host &host) { host.onLeave = [](int &, int &indice) { indice = 4; }; },
         next, "1>2 -A +D 2>4", "D", 4, 0},
        {"sent to no page when leaving", 1, [](Host &host) { host.onLeave = [](int &, int &indice) { indice = 9; }; },
         next, "1>2", "A", 1, 1},
        {"current page reopened", 2, {}, open(KvValue(2)), "1>2 -B +B 2>2", "B", 2, 0},
        {"next at the last page", 4, {}, next, "", "D", 4, 0},
        {"previous at the first page", 1, {}, previous, "", "A", 1, 0},
        {"previous page", 3, {}, previous, "1>2 -C +B 2>2", "B", 2, 0},
        {"next page opens a disabled one", 1, disable({2}), next, "1>2 -A +B 2>2", "B", 2, 0},
        {"step over disabled and optional", 1, optional({3}, {2}), stepNext, "1>4 -A +D 2>4", "D", 4, 0},
        {"step with nothing after", 2, optional({4}, {3}), stepNext, "", "B", 2, 0},
        {"step at the last page", 4, {}, stepNext, "", "D", 4, 0},
        {"step back over disabled and optional", 4, optional({3}, {2}), stepBack, "1>1 -D +A 2>1", "A", 1, 0},
        {"step back with nothing before", 3, optional({1}, {2}), stepBack, "", "C", 3, 0},
        {"step reads the frame's own enabled flag", 1, [](Host &host) { host.form.setEnabled(false); },
         stepNext, "1>2 -A +B 2>2", "B", 2, 0},
        {"a number opens by index", 1, {}, open(KvValue(QStringLiteral(" 3"))), "1>3 -A +C 2>3", "C", 3, 0},
        {"a number opens by index even when a page bears it as name", 1,
         [](Host &host) { host.wiz.aggiungiPagina(new QFrame(&host.form), QStringLiteral("2")); },
         open(KvValue(QStringLiteral("2"))), "1>2 -A +B 2>2", "B", 2, 0},
        {"a name in other case", 1, {}, open(KvValue(QStringLiteral("gAMMA"))), "1>3 -A +C 2>3", "C", 3, 0},
        {"an index out of range", 2, {}, open(KvValue(5)), "", "B", 2, 1},
        {"an index of 0", 2, {}, open(KvValue(0)), "", "B", 2, 1},
        {"an unknown name", 2, {}, open(KvValue(QStringLiteral("Omega"))), "", "B", 2, 1},
        {"next with no page open", 0, {}, next, "", "", 0, 1},
        {"step with no page open", 0, {}, stepBack, "", "", 0, 1},
    };
    for (const Case &c : cases) {
        // The reporter outlives each Host, so without this the errors of earlier cases would be
        // counted again.
        ErrorReporter::instance().Clear();
        Host host;
        if (c.setUp)
            c.setUp(host);
        if (c.start)
            host.wiz.ApriPagina(KvValue(c.start));
        ASSERT_EQ(host.current(), c.start) << c.what;
        // Opening the start page logs events of its own; they are dropped so that only the tested
        // operation remains.
        host.log.clear();
        c.operation(host.wiz);
        EXPECT_EQ(host.log.join(QLatin1Char(' ')), c.log) << c.what;
        EXPECT_EQ(host.visible(), c.visible) << c.what;
        EXPECT_EQ(host.current(), c.current) << c.what;
        EXPECT_EQ(sources().size(), c.errors) << c.what;
    }
}

// The source names the inner operation that failed, by index or by name, though both calls enter
// through ApriPagina. The log stays empty because an unknown page is rejected before the leaving
// phase.
TEST(Wizard, FailuresAreCollectedUnderTheOperationsName)
{
    Host host;
    host.wiz.ApriPagina(KvValue(7));
    host.wiz.ApriPagina(KvValue(QStringLiteral("Omega")));
    EXPECT_EQ(sources(), (QStringList{QStringLiteral("Wizard_C.vaiPaginaXIndice"), QStringLiteral("Wizard_C.vaiPaginaXNome")}));
    EXPECT_EQ(ErrorReporter::instance().entries().value(0).description, QStringLiteral("La pagina 7 non esiste."));
    EXPECT_EQ(ErrorReporter::instance().entries().value(1).description, QStringLiteral("La pagina \"Omega\" non esiste."));
    EXPECT_EQ(host.log, QStringList());

    Wizard_C empty;
    // With no pages, starting fails as an opening by index.
    empty.Avvia();
    EXPECT_FALSE(empty.UltimaPag());
    // The two errors from the first wizard are still in the list, so mid(2) skips them.
    EXPECT_EQ(sources().mid(2), (QStringList{QStringLiteral("Wizard_C.vaiPaginaXIndice"), QStringLiteral("Wizard_C.UltimaPag")}));
}

// A page counts as last mandatory when every page after it is optional. From page 1 with only 2
// optional, page 3 is still mandatory and the answer is false; on page 3 nothing follows, so it is
// true.
TEST(Wizard, FirstLastAndLastMandatoryPage)
{
    struct Case
    {
        int current;
        QList<int> optional;
        bool last, first, lastMandatory;
    };
    const QList<Case> cases = {
        {1, {2, 3}, false, true, true},    // A, B optional, C optional
        {1, {2}, false, true, false},      // C mandatory
        {2, {3}, false, false, true},
        {2, {}, false, false, false},
        {3, {}, true, false, true},
    };
    for (const Case &c : cases) {
        QWidget form;
        Wizard_C wiz;
        for (const char *name : {"A", "B", "C"})
            wiz.aggiungiPagina(new QFrame(&form), QString::fromLatin1(name));
        for (int page : c.optional)
            wiz.pagina(page)->Opzionale = true;
        wiz.pagina(3)->Foglio->setEnabled(false);   // not consulted
        wiz.ApriPagina(KvValue(c.current));
        EXPECT_EQ(wiz.UltimaPag(), c.last) << c.current;
        EXPECT_EQ(wiz.PrimaPag(), c.first) << c.current;
        EXPECT_EQ(wiz.UltimaPagNonOpzionale(), c.lastMandatory) << c.current;
    }
    EXPECT_EQ(sources(), QStringList());

    // Having a page is not enough: none was opened, so both queries return false and report an
    // error.
    Wizard_C none;
    QWidget form;
    none.aggiungiPagina(new QFrame(&form), QStringLiteral("A"));
    EXPECT_FALSE(none.PrimaPag());
    EXPECT_EQ(sources(), QStringList{QStringLiteral("Wizard_C.PrimaPag")});
    ErrorReporter::instance().Clear();   // the reporter drops a repeat of the last error
    EXPECT_FALSE(none.UltimaPagNonOpzionale());
    EXPECT_EQ(sources(), QStringList{QStringLiteral("Wizard_C.UltimaPagNonOpzionale")});
}

TEST(Wizard, PagesTakeTheirFramesNameAndNamesAreUnique)
{
    QWidget form;
    form.show();
    auto *frame = new QFrame(&form);
    frame->setObjectName(QStringLiteral("Soggetti_F"));
    auto *other = new QFrame(&form);
    other->setObjectName(QStringLiteral("soggetti_f"));
    Wizard_C wiz;

    QString name;
    // The name is passed empty, so the page takes the frame's object name, which is also written
    // back into the caller's variable.
    Pagina_C *page = wiz.aggiungiPagina(frame, name);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(name, QStringLiteral("Soggetti_F"));
    EXPECT_EQ(page->Nome, QStringLiteral("Soggetti_F"));
    EXPECT_EQ(page->Indice, 1);
    EXPECT_EQ(page->Foglio, frame);
    EXPECT_TRUE(frame->isHidden());
    EXPECT_TRUE(page->PrimaVolta);
    EXPECT_FALSE(page->Opzionale || page->Abilitata);

    EXPECT_EQ(wiz.aggiungiPagina(other, QString()), nullptr);   // the same name in other case
    EXPECT_EQ(wiz.aggiungiPagina(nullptr, QStringLiteral("Nessuno")), nullptr);
    // Neither rejected call left a page behind.
    EXPECT_EQ(wiz.count(), 1);
    EXPECT_EQ(sources(), (QStringList{QStringLiteral("Wizard_C.aggiungiPagina"), QStringLiteral("Wizard_C.aggiungiPagina")}));
    EXPECT_EQ(ErrorReporter::instance().entries().value(0).description, QStringLiteral("La pagina \"soggetti_f\" esiste già."));
}

// With a shared frame the order matters: the old page's frame must be hidden before the new one's
// is shown, or the frame would end up hidden.
TEST(Wizard, TwoPagesOnOneFrameHideAndShowItAgain)
{
    QWidget form;
    form.show();
    auto *frame = new QFrame(&form);
    Wizard_C wiz;
    wiz.aggiungiPagina(frame, QStringLiteral("Uno"));
    wiz.aggiungiPagina(frame, QStringLiteral("Due"));
    wiz.Avvia();
    QStringList log;
    // Connected after Avvia, so the entry into page 1 is not recorded. The frame is visible in
    // both phases, as the leaving phase precedes the hiding and the entering phase follows the
    // showing.
    QObject::connect(&wiz, &Wizard_C::apriPagina, [&](int &azione, int &indice) {
        log << QStringLiteral("%1>%2 %3").arg(azione).arg(indice).arg(frame->isVisible() ? "visibile" : "nascosto");
    });
    wiz.PaginaSuccessiva();
    EXPECT_EQ(log, (QStringList{QStringLiteral("1>2 visibile"), QStringLiteral("2>2 visibile")}));
    EXPECT_EQ(wiz.PaginaCorrente()->Nome, QStringLiteral("Due"));
    EXPECT_TRUE(frame->isVisible());
}
