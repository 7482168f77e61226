/*
 * Does the common work of the data-entry and filter forms: colouring, selecting and clearing
 * boxes, building SQL range conditions, warning about swapped bounds and carrying another
 * program's differences into a record. A missing widget becomes a KvError in present. Functions
 * with a try block hand such errors to ModuleErrors::collect under their own name, and
 * UnderlineControls also throws them on; functions without one let them reach the caller. The SQL
 * dialect, the environment and the connection are fetched from CommonApplication at the time of
 * the call, so the application must be set up before those functions are used.
 */
#include "main/common/FormHelpers.h"
#include "platform/common/DataFields.h"
#include "platform/navigator/ResizeHelper.h"
#include "platform/controls/DataGridColumn.h"
#include "platform/controls/DataGrid.h"
#include "main/common/ModuleErrors.h"
#include "platform/common/BoundControl.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DataField.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/LocaleNumber.h"
#include "platform/common/TableRecord.h"
#include "platform/controls/Interaction.h"
#include "platform/controls/OleColor.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <cmath>

namespace {

const QString Module = QStringLiteral("ModuloMain");

// OLE colours hold red in the lowest byte, then green, then blue: 0x00FFFF is full red and green
// without blue, and 192 is red 192 alone. The high bit in 0x80000005 selects a system colour by
// its index, so these values must go through OleColor::toColor before they reach a palette.
constexpr quint32 FocusedBack = 0x00FFFF;        // yellow
constexpr quint32 WindowBack = 0x80000005;       // the system's window background
constexpr quint32 DifferenceFore = 192;          // dark red

// Hands the control back so that a call can be chained on it; a null one throws with the role in
// the message, before anything is done to it.
QWidget *present(QWidget *control, const QString &role)
{
    if (!control)
        throw KvError(ErrorNumbers::InvalidCall, QStringLiteral("Manca il controllo: %1.").arg(role));
    return control;
}

void warn(const QString &message)
{
    Interaction::instance().msgBox(message, Interaction::Exclamation);
}

// Throws instead of returning 0 for a text that is not a number, as 0 would be compared like a
// real bound. The caller has to sort out blank texts beforehand.
double number(const QString &text)
{
    double value = 0;
    if (!LocaleNumber::read(text, &value))
        throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo non corrispondente: \"%1\" non è un numero.").arg(text),
                      ModuleErrors::source(Module, QStringLiteral("sbVerificaIntervallo")));
    return value;
}

// Takes an OLE colour, not a Qt one: a widget with a ForeColor property receives the number as it
// is.
void setForeColor(QWidget *widget, quint32 oleColor)
{
    // A box of the program paints its text itself.
    if (widget->metaObject()->indexOfProperty("ForeColor") >= 0) {
        widget->setProperty("ForeColor", oleColor);
        return;
    }
    // Boxes, labels and buttons draw their text with different palette roles, so the colour is set
    // on the three of them and the caller need not know the widget's kind.
    const QColor color = OleColor::toColor(oleColor);
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

namespace ModuloCommon {

// The delimiter comes from the dialect in use. With a single quote, dell'arco becomes dell''arco;
// the outer delimiters are not added, so the caller still has to put them around the result.
QString s2sql(const QString &text)
{
    const QString delimiter = CommonApplication::instance().databaseManager().driver().sqlDialect().textDelimiter();
    QString doubled = text;
    return doubled.replace(delimiter, delimiter + delimiter);
}

} // namespace ModuloCommon

namespace ModuloMain {

// Starts as a single quote, so it has a usable value before a form refreshes it. s2sql does not
// read it but asks the dialect directly.
QString sDelimitatoreTesto = QStringLiteral("'");

void sbFillColor(QWidget *box, bool focused)
{
    try {
        QPalette palette = present(box, QStringLiteral("casella di testo"))->palette();
        // Base is the role behind the text of an entry box; the rest of the palette is copied from
        // the box and stays as it was.
        palette.setColor(QPalette::Base, OleColor::toColor(focused ? FocusedBack : WindowBack));
        box->setPalette(palette);
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, QStringLiteral("sbFillColor"));
    }
}

// Handles three unrelated Qt classes, since they share no base class with a selection call.
// Another kind of widget throws, and the catch below collects that error like a missing box.
void sbSelectionControl(QWidget *box)
{
    try {
        present(box, QStringLiteral("casella di testo"));
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->setSelection(0, line->text().size());
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(box))
            memo->selectAll();
        else if (auto *rich = qobject_cast<QTextEdit *>(box))
            rich->selectAll();
        else
            throw KvError(ErrorNumbers::InvalidCall,
                          QStringLiteral("Il controllo %1 non è una casella di testo.").arg(box->objectName()));
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, QStringLiteral("sbSelectionControl"));
    }
}

void RemoveReturn(QWidget *box)
{
    try {
        const BoundControl control = BoundControl::fromObject(present(box, QStringLiteral("casella di testo")));
        // A text under two characters is left alone, a lone line feed included. Otherwise one
        // break goes: "ab" with two line feeds keeps the first of them. CR LF has to be tested
        // before the single line feed, which it also ends with, or the CR would stay behind.
        QString text = control.text();
        if (text.size() < 2)
            return;
        // The memo boxes hold line feeds alone; a pasted text may still end with CR LF.
        if (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        else if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        else
            return;
        // Reached only when a break was removed, so an unchanged box keeps its cursor. After the
        // text is replaced the cursor is put at the end, where typing can go on.
        control.setText(text);
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->end(false);
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(box))
            memo->moveCursor(QTextCursor::End);
        else if (auto *rich = qobject_cast<QTextEdit *>(box))
            rich->moveCursor(QTextCursor::End);
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, QStringLiteral("RemoveReturn"));
    }
}

void sbAttivaDate(bool enabled, QWidget *label1, QWidget *label2, QWidget *box1, QWidget *box2, QWidget *frame)
{
    // The widgets are switched one after another, so a null one stops the work with the earlier
    // ones already switched. The boxes are emptied last, once the five are known to exist.
    try {
        present(label1, QStringLiteral("etichetta della prima data"))->setEnabled(enabled);
        present(label2, QStringLiteral("etichetta della seconda data"))->setEnabled(enabled);
        present(box1, QStringLiteral("prima data"))->setEnabled(enabled);
        present(box2, QStringLiteral("seconda data"))->setEnabled(enabled);
        present(frame, QStringLiteral("riquadro delle date"))->setEnabled(enabled);
        // Emptying the boxes keeps a disabled filter from leaving dates behind in them. Enabling
        // restores nothing: the user types the dates again.
        if (!enabled) {
            BoundControl::fromObject(box1).setText(QString());
            BoundControl::fromObject(box2).setText(QString());
        }
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, QStringLiteral("sbAttivaDate"));
    }
}

// The flag has the opposite sense of the one in sbAttivaDate: true disables the pair and empties
// the box, false enables it and leaves the text alone.
void sbDisattivaCampi(bool disable, QWidget *label, QWidget *box)
{
    try {
        present(label, QStringLiteral("etichetta"))->setEnabled(!disable);
        present(box, QStringLiteral("casella"))->setEnabled(!disable);
        if (disable)
            BoundControl::fromObject(box).setText(QString());
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, QStringLiteral("sbDisattivaCampi"));
    }
}

QString fnNomeNumerato(const QString &kind, const KvValue &numero, const KvValue &data)
{
    const QString number = numero.toString().trimmed();
    if (number.isEmpty())
        return QString();
    // Three readings are tried in turn. "2026-12-31 10:30:00" is cut to its first ten characters,
    // which drops the time, and "20261231" is left to the last pattern; both give 31/12/2026. If
    // none fits, the name ends after the number, as in "comunicazione n. 5".
    QDate date = data.variant().toDate();
    // Stored as a date, as ISO text or as yyyymmdd.
    if (!date.isValid())
        date = QDate::fromString(data.toString().left(10), Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(data.toString().trimmed(), QStringLiteral("yyyyMMdd"));
    return QStringLiteral("%1 n. %2").arg(kind, number)
           + (date.isValid() ? QStringLiteral(" del ") + date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
}

QString fnDomandaEliminazione(const QString &nome)
{
    // Line breaks and runs of blanks in the name become single blanks, so the question stays on
    // one line. A name made of blanks alone counts as no name and gets the general question.
    const QString shown = nome.simplified();
    return shown.isEmpty() ? QStringLiteral("Si desidera eliminare l'elemento selezionato?")
                           : QStringLiteral("Si desidera eliminare l'elemento selezionato (%1)?").arg(shown);
}

// The field goes into the SQL as it is, so it must be a column expression chosen by the program
// and not typed text. In text mode, from "A" with a blank to gives one comparison, field >= and
// the quoted A, without "and".
QString fnCreaCondizioneCompresa(const QString &from, const QString &to, const QString &field, bool textMode, bool convert)
{
    try {
        const SettingsEnvironment &environment = CommonApplication::instance().environment();
        const SqlDialect &dialect = CommonApplication::instance().databaseManager().driver().sqlDialect();
        // In number mode 0 stands for no bound.
        auto given = [&](const QString &bound) {
            return textMode ? !bound.trimmed().isEmpty() : environment.SqlValue(bound).toDouble() != 0;
        };
        // Texts are quoted and numbers rewritten, so that a bound is always one SQL value.
        auto literal = [&](const QString &bound) {
            return convert || !textMode ? environment.SqlValue(bound) : dialect.Quote(bound);
        };
        QStringList parts;
        if (given(from))
            parts << field + QStringLiteral(" >= ") + literal(from);
        if (given(to))
            parts << field + QStringLiteral(" <= ") + literal(to);
        return parts.join(QStringLiteral(" and "));
    } catch (const KvError &error) {
        // An empty result therefore has two meanings for the caller: no bound was given, or a
        // failure was collected here.
        ModuleErrors::collect(error, Module, QStringLiteral("fnCreaCondizioneCompresa"));
        return QString();
    }
}

// The bounds are compared as text in their storage form, which gives the order of the dates as
// long as that form puts the year before the month and the day. A missing bound leaves the range
// open, so there is nothing to compare.
void sbVerificaIntervalloDate(const QString &label, const QString &fromDate, const QString &toDate)
{
    const CommonUtility &utility = CommonApplication::instance().utility();
    const QString from = utility.DateToStorage(fromDate).trimmed();
    const QString to = utility.DateToStorage(toDate).trimmed();
    if (!from.isEmpty() && !to.isEmpty() && from > to)
        warn(QStringLiteral("L'intervallo di Data ") + label
             + QStringLiteral(" (da ... a) è stato specificato male. Invertire i valori dei campi."));
}

void sbVerificaIntervalloNumero(const QString &label, const QString &from, const QString &to)
{
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
        return;
    // The bounds are compared as whole numbers: 2.4 and 1.6 both round to 2 and raise no warning,
    // while 3 and 2 do. A bound that is not a number throws from number, and nothing here catches
    // it.
    if (std::nearbyint(number(from)) > std::nearbyint(number(to)))
        warn(QStringLiteral("L'intervallo di Numero ") + label
             + QStringLiteral(" (da ... a) è stato specificato male. Invertire i valori dei campi."));
}

void sbVerificaIntervalloImporti(const QString &from, const QString &to)
{
    if (from.trimmed().isEmpty() || to.trimmed().isEmpty())
        return;
    // A bound is read as the amount boxes read it; one that does not read is named as the
    // data-entry forms name it.
    const auto amount = [](const QString &text, const QString &caption) {
        QString plain;
        double value = 0;
        // Two stages: readTyped checks what the user typed and writes a plain form, or answers the
        // reason for refusing it; read then turns the plain form into a double. Either failure
        // throws with the caption of the box, so the message tells which bound is meant.
        if (const QString reason = LocaleNumber::readTyped(text, 2, &plain); !reason.isEmpty())
            throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Il campo [%1] non è valido: %2").arg(caption, reason),
                          ModuleErrors::source(Module, QStringLiteral("sbVerificaIntervalloImporti")));
        if (!LocaleNumber::read(plain, &value))
            throw KvError(ErrorNumbers::TypeMismatch, LocaleNumber::amountRefusal(plain, caption),
                          ModuleErrors::source(Module, QStringLiteral("sbVerificaIntervalloImporti")));
        return value;
    };
    const double low = amount(from, QStringLiteral("Da Importo"));
    const double high = amount(to, QStringLiteral("A Importo"));
    // An amount of 0 counts as no bound: from 500 to 0 gives no warning, from 500 to 200 does.
    // Both texts are read before this test, so an unreadable one is refused even when the other is
    // 0.
    if (low != 0 && high != 0 && low > high)
        warn(QStringLiteral("L'intervallo di Importi della Prestazione (da ... a) è stato specificato male. Invertire i valori dei campi."));
}

void sbCreateNavField(DataField &field, const QString &caption, qint32 type, bool key, double width,
                      std::optional<bool> option, bool translateValues, const ValueList &valueItems)
{
    // The field must already have its name, which serves as the caption when none is given.
    field.setCaption(caption.isEmpty() ? field.name() : caption);
    field.setKey(key);
    field.setType(type);
    // Rounded to the nearest whole number, with halves going to the even one under the default
    // rounding mode: 10.5 gives 10 and 11.5 gives 12.
    field.setWidth(static_cast<int>(std::nearbyint(width)));
    field.setTranslateValues(translateValues);
    field.setValueList(valueItems);
    // A given option, even false, sets how unlisted values are treated and skips the alignment by
    // type, so an amount column with an option keeps the alignment it had.
    if (option) {
        field.setShowUnlisted(*option);
    } else if (type == DataField::Amount) {
        field.setAlignment(DataField::Right);
    } else if (type == DataField::Date) {
        field.setAlignment(DataField::Centre);
    }
}

void UnderlineControls(const Differences *differences, QObject *, TableRecord &dataManager)
{
    if (!differences || differences->isEmpty())
        return;
    // The keys, the state and the link columns belong to the program, never to the software's data.
    static const QStringList notData{QStringLiteral("IDSoggetto"),    QStringLiteral("idSoggettoRegarch"),
                                     QStringLiteral("StatoSoggetto"), QStringLiteral("TipoSoggetto"),
                                     QStringLiteral("codiceomnigest"), QStringLiteral("Provenienza")};
    try {
        for (const auto &[name, value] : *differences) {
            // The key is compared by the name this record uses, besides the fixed list, because
            // the column that holds the key depends on the table. Letter case is ignored in both
            // tests.
            if (notData.contains(name, Qt::CaseInsensitive) || name.compare(dataManager.keyName(), Qt::CaseInsensitive) == 0) {
                ErrorReporter::instance().Report(ErrorNumbers::UserMessage, 0,
                                                 QStringLiteral("La differenza sul campo ") + name
                                                     + QStringLiteral(" non è stata applicata: il campo non è un dato del soggetto."),
                                                 ModuleErrors::source(Module, QStringLiteral("UnderlineControls")),
                                                 ErrorEntry::Warning, false, 0);
                continue;
            }
            // The value is stored before the control is looked at, so a field without a widget
            // still receives it and merely goes unmarked.
            DataField &field = dataManager.fields().item(name);
            field.setValue(value);
            // A look-up's widget is the box it serves.
            QWidget *marked = field.control().widget();
            if (!marked)
                continue;
            setForeColor(marked, DifferenceFore);
            QFont font = marked->font();
            font.setBold(true);
            marked->setFont(font);
        }
        // Runs once, after the loop has stored the values, to bring them into the controls. An
        // error in the loop skips it, and the fields handled before the error keep their new value
        // and their mark.
        dataManager.ShowValues();
    } catch (const KvError &error) {
        ModuleErrors::collect(error, Module, QStringLiteral("UnderlineControls"));
        throw;
    }
}

void ScalaColonne(DataGrid &grid, const DataFields *fields, double factorX)
{
    if (!fields)
        return;
    int column = 0;
    for (const DataField &field : *fields) {
        if (field.width() > 0 && column < grid.columnCount())
            grid.column(column).setWidth(ResizeHelper::Scale(field.width(), factorX));
        // Counts fields without a width too, which keeps fields and columns in step. With widths
        // 100, 0 and 50, columns 0 and 2 are scaled and column 1 is left alone. Fields beyond the
        // last column are passed over.
        ++column;
    }
}

// The code passed in is the one the client has now, not the new one in the differences, whose
// value is not looked at. Without a change of the tax code, or with null differences, the answer
// is true and the archive is not queried.
bool fnCodiceFiscaleModificabile(const Differences *differences, const QString &codiceFiscale)
{
    bool cambiaCodice = false;
    if (differences)
        for (const auto &difference : *differences)
            cambiaCodice |= difference.first.compare(QStringLiteral("CodiceFiscale"), Qt::CaseInsensitive) == 0;
    if (!cambiaCodice)
        return true;
    // One row is enough to know that the code is held, and the code is bound as a parameter
    // instead of being written into the SQL. A KvError from the query is not caught here.
    DatabaseManager &manager = CommonApplication::instance().databaseManager();
    auto rows = BoundStatement::open(manager.regarchConnection(),
                                     QStringLiteral("SELECT idSoggetto FROM %1 WHERE CodiceFiscale = ? LIMIT 1")
                                         .arg(manager.TableName(QStringLiteral("regarchSoggetti"))),
                                     {KvValue(codiceFiscale)});
    const bool consolidato = !rows->eof();
    rows->Close();
    return !consolidato;
}

QString SistemaNomeFile(const QString &fileName)
{
    // A line or paragraph separator (older data, an import) parts two words as a blank does;
    // path signs and control characters (tab, CR LF, the C1 controls) have no place in a file name.
    static const QRegularExpression outerSeparators(QStringLiteral("^\\s*[\\x{85}\\x{2028}\\x{2029}][\\s\\x{85}\\x{2028}\\x{2029}]*|"
                                                                  "[\\s\\x{85}\\x{2028}\\x{2029}]*[\\x{85}\\x{2028}\\x{2029}]\\s*$"));
    static const QRegularExpression lineSeparators(QStringLiteral("\\s*[\\x{85}\\x{2028}\\x{2029}][\\s\\x{85}\\x{2028}\\x{2029}]*"));
    static const QRegularExpression pathCharacters(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f\\x7f-\\x9f]"));
    // The order matters. Separators at the ends go first, so that they leave no blank there; inner
    // ones become a blank before the path characters are removed, since that set includes U+0085
    // and would join the two words. Leading dots go last, because removing a sign can expose them:
    // "/..name" becomes "..name" and then "name". A name made of such characters alone comes out
    // empty, which the caller has to expect.
    QString name = fileName;
    name.remove(outerSeparators);
    name.replace(lineSeparators, QStringLiteral(" "));
    name.remove(pathCharacters);
    // A leading dot would make the name ".." or a hidden file.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name;
}

} // namespace ModuloMain
