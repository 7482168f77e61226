/*
 * Fills a test firm's archive with reports by plain SQL and lets tests read, render and print
 * them. The builders stack up: report() writes the header row and returns its ID, subject() and
 * row() hang child rows on that ID, and the two larger builders combine these. Child rows refer to
 * one another by their number within the report, such as PROG_SOGGETTO, not by row ID.
 */
#pragma once

#include "platform/common/DatabaseConnection.h"
#include "platform/common/SettingsCollection.h"
#include "platform/common/SettingsEnvironment.h"
#include "tests/support/OpenedFirm.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDesktop.h"

#include <QFile>

#include <libxslt/transform.h>
#include <libxslt/xsltutils.h>

// Reports written as the report wizard saves them.
class ReportFixture : public OpenedFirm
{
protected:
    void SetUp() override
    {
        OpenedFirm::SetUp();
        folder.settings().Add(QStringLiteral("PathLayouts"), Setting::LayoutPath).setValue(QStringLiteral(KV_BIN_DIR "/layouts/"));
        folder.settings().Add(QStringLiteral("PathTemp"), Setting::TempPath).setValue(temp.path() + QStringLiteral("/"));
        // Comes after both paths are stored, so that the folders it reads are these.
        CommonApplication::instance().environment().ReadFolders();
    }
    static QString templates() { return QStringLiteral(KV_BIN_DIR "/layouts/TASSONOMIA_SOS_20110316"); }
    // The stylesheet applied to the instance, as the printer-to-PDF program applies it.
    static QString rendered(const QString &folder, const QString &sheet = QStringLiteral("fincatura.xsl"))
    {
        xsltStylesheetPtr parsed = xsltParseStylesheetFile(
            reinterpret_cast<const xmlChar *>(QFile::encodeName(folder + QLatin1Char('/') + sheet).constData()));
        // Returns readable text, so a test comparing the result shows the cause.
        if (!parsed)
            return QStringLiteral("(stylesheet not parsed)");
        xmlDocPtr instance = xmlReadFile(QFile::encodeName(folder + QStringLiteral("/ISTANZAXBRL.xbrl")).constData(), nullptr, 0);
        xmlDocPtr html = xsltApplyStylesheet(parsed, instance, nullptr);
        xmlChar *text = nullptr;
        int size = 0;
        // libxslt allocates the buffer, and fromUtf8() copies it before it is freed. The
        // stylesheet's output encoding has to be UTF-8 for this reading.
        xsltSaveResultToString(&text, &size, html, parsed);
        const QString result = QString::fromUtf8(reinterpret_cast<const char *>(text), size);
        xmlFree(text);
        xmlFreeDoc(html);
        xmlFreeDoc(instance);
        xsltFreeStylesheet(parsed);
        return result;
    }
    // A printer-to-PDF program that writes a stand-in PDF from a non-empty /file:.
    void stubPrinter()
    {
        const QString path = printer.path() + QStringLiteral("/qxprintertopdf");
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // "/file:a.html /output:b.pdf" gives in=a.html and out=b.pdf. The shell's printf turns %%
        // into %, so the output starts with %PDF-1.4. The exit code is 0 even when /file: is
        // empty; the sign of that is that no PDF is written.
        script.write("#!/bin/sh\nfor a; do case \"$a\" in /output:*) out=\"${a#/output:}\";; /file:*) in=\"${a#/file:}\";; esac; done\n"
                     "[ -n \"$in\" ] && printf '%%PDF-1.4 stand-in' > \"$out\"\nexit 0\n");
        // Linux refuses to run a program file that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        folder.set(QStringLiteral("PathOrvaldaCommon"), printer.path() + QStringLiteral("/"));
    }
    // PDF files and folders open with the desktop's recording program.
    static void openWithViewer(TestDesktop &desktop)
    {
        desktop.associate(QStringLiteral("viewer"));
        QFile list(desktop.path() + QStringLiteral("/config/mimeapps.list"));
        // The appended line joins the section that comes last in the file, hence after
        // associate().
        ASSERT_TRUE(list.open(QIODevice::Append));
        list.write("inode/directory=viewer.desktop\n");
    }
    TempFolder temp, printer;
    DatabaseManager &db() { return CommonApplication::instance().databaseManager(); }
    QString t(const char *name) { return db().TableName(QString::fromLatin1(name)); }
    void run(const QString &sql) { db().regarchConnection().Execute(sql); }
    // The year is fixed, so a test's reports differ by prog, which is written as text. The new ID
    // is read back as the highest one, which holds while IDs rise and nobody else inserts in
    // between.
    qint64 report(const QString &prog = QStringLiteral("1"))
    {
        run(QStringLiteral("INSERT INTO %1 (IDSOS_PROG, IDSOS_ANNO, CODICE_SEGNALANTE) VALUES ('%2', '2026', 'SEGN01')")
                .arg(t("sosSEGNALAZIONE"), prog));
        return db().regarchConnection().OpenRecordset(QStringLiteral("SELECT max(ID) AS m FROM %1").arg(t("sosSEGNALAZIONE")))
            ->value(QStringLiteral("m")).toLongLong();
    }
    // Without a surname, prog 2 becomes S2. Quotes are doubled for SQL, so D'Amico is written as
    // 'D''Amico'. The surname is the last arg(), so a "%1" inside it is not taken for a marker.
    void subject(qint64 sos, int prog, int primary = 0, const QString &surname = QString())
    {
        run(QStringLiteral("INSERT INTO %1 (id_sosSegnalazione, PROG_SOGGETTO, soggettoprimario, NATURA_GIURIDICA, PF_COGNOME, PF_NOME)"
                           " VALUES (%2, %3, %4, 'PF', '%5', 'Mario')")
                .arg(t("sosSOGGETTO")).arg(sos).arg(prog).arg(primary)
                .arg(surname.isEmpty() ? QStringLiteral("S") + QString::number(prog) : QString(surname).replace(QLatin1Char('\''), QStringLiteral("''"))));
    }
    // columns and values enter the statement as written: they must match in order, and text values
    // bring their own quotes.
    void row(const char *table, const QString &columns, qint64 sos, const QString &values)
    {
        run(QStringLiteral("INSERT INTO %1 (id_sosSegnalazione, %2) VALUES (%3, %4)").arg(t(table), columns).arg(sos).arg(values));
    }
    // "a,b c,d": the rows' columns in ID order.
    QString read(const char *table, const QString &columns, qint64 sos)
    {
        auto rs = db().regarchConnection().OpenRecordset(
            QStringLiteral("SELECT %1 FROM %2 WHERE id_sosSegnalazione = %3 ORDER BY ID").arg(columns, t(table)).arg(sos));
        QStringList rows;
        // columns is used whole in the SELECT and split at its commas here, so it must list plain
        // column names. For completeReport(), "PROG_SOGGETTO,PF_COGNOME" gives "1,S1 2,S2"; no
        // rows give an empty string.
        const QStringList names = columns.split(QLatin1Char(','));
        while (!rs->eof()) {
            QStringList cells;
            for (const QString &name : names)
                cells << rs->value(name.trimmed()).toString();
            rows << cells.join(QLatin1Char(','));
            rs->MoveNext();
        }
        return rows.join(QLatin1Char(' '));
    }
    // A report that the check finds complete: primary 1, linked 2, one operation and relationship, both notes.
    qint64 completeReport(const QString &prog = QStringLiteral("1"))
    {
        const qint64 sos = report(prog);
        subject(sos, 1, 1);
        subject(sos, 2);
        row("sosSOGGETTI_SOGGETTI", QStringLiteral("PROG_SOGG_PRIM, PROG_SOGG_SEC, TIPO_LEGAME_SOGG_SOGG"), sos, QStringLiteral("1, 2, '01'"));
        row("sosOPERAZIONE", QStringLiteral("PROG_OPERAZIONE, IMPORTO_OPERAZ"), sos, QStringLiteral("1, 1234.5"));
        row("sosOPERAZIONE_SOGGETTO", QStringLiteral("PROG_OPERAZIONE, PROG_SOGGETTO, TIPO_LEGAME_OPER_SOGG"), sos, QStringLiteral("1, 1, '01'"));
        row("sosRAPPORTO", QStringLiteral("PROG_RAPPORTO, RAPP_PRESSO_SEGN, DATA_ACCENSIONE"), sos, QStringLiteral("1, 'SI', '20250101'"));
        row("sosRAPPORTO_SOGGETTO", QStringLiteral("PROG_RAPPORTO, PROG_SOGGETTO, TIPO_LEGAME_RAPP_SOGG"), sos, QStringLiteral("1, 1, '01'"));
        row("sosNOTA", QStringLiteral("TIPO_NOTA, TESTO_NOTA"), sos, QStringLiteral("'01', 'Contanti frazionati'"));
        row("sosNOTA", QStringLiteral("TIPO_NOTA, TESTO_NOTA"), sos, QStringLiteral("'02', 'Versamenti ripetuti'"));
        return sos;
    }
    // The complete report with operations in all, each with values of its own and linked to
    // one of the two subjects. (No "%02d" in the SQL: QString::arg would take it for its own.)
    qint64 reportWithOperations(int operations, const QString &prog = QStringLiteral("1"))
    {
        const qint64 sos = completeReport(prog);
        // completeReport() already brings operation 1, so operations = 5 adds 2 to 5. The first
        // SELECT yields 2 whatever the limit, so the smallest total is 2.
        const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(operations);
        // Operation 5 gets N0005, B5, date 20250606, amount 501.25 and COMUNE_ESEC 10005. Days
        // stay within 1 to 28, so the date exists in whichever month it falls.
        run(numbers + QStringLiteral("INSERT INTO %1 (id_sosSegnalazione, PROG_OPERAZIONE, NUMERO_OPERAZ, TIPO_OPERAZIONE, DATA_CONT_OPERAZ, "
                                     "IMPORTO_OPERAZ, COMUNE_ESEC, bonifico_causale) "
                                     "SELECT %2, i, printf('N%04d', i), 'B' || (i % 7), '2025' || substr('0' || (1 + i % 12), -2) || substr('0' || (1 + i % 28), -2), "
                                     "i * 100.25, printf('%05d', 10000 + i), 'Causale ' || i FROM n")
                .arg(t("sosOPERAZIONE")).arg(sos));
        // A WITH clause lasts for one statement, so it is repeated. Even i links to subject 1, odd
        // i to subject 2.
        run(numbers + QStringLiteral("INSERT INTO %1 (id_sosSegnalazione, PROG_OPERAZIONE, PROG_SOGGETTO, TIPO_LEGAME_OPER_SOGG, DESCRIZIONE) "
                                     "SELECT %2, i, 1 + i % 2, printf('%02d', 1 + i % 3), 'Legame ' || i FROM n")
                .arg(t("sosOPERAZIONE_SOGGETTO")).arg(sos));
        return sos;
    }
};
