#include "main/reports/ZoomItem_C.h"

#include "main/controls/QXTextBox.h"
#include "platform/common/BoundStatement.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/ZoomWindow.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "shared/system/Utility.h"

#include <QLabel>

const QString ZoomItem_C::CampoVuoto = QStringLiteral("Campo vuoto");

namespace {
constexpr int F3 = 114, F4 = 115;
}

ZoomItem_C::ZoomItem_C(QObject *parent) : QObject(parent) {}

void ZoomItem_C::setZCode(QXTextBox *code)
{
    if (m_code)
        disconnect(m_code, nullptr, this, nullptr);
    m_code = code;
    if (!code)
        return;
    connect(code, &QXTextBox::Change, this, &ZoomItem_C::pZCode_Change);
    connect(code, &QXTextBox::KeyDown, this, &ZoomItem_C::pZCode_KeyDown);
}

ZoomItem_C::Elenco ZoomItem_C::elenco() const
{
    DatabaseManager &db = CommonApplication::instance().databaseManager();
    const QString tag = m_label ? m_label->property("Tag").toString().trimmed() : QString();
    Elenco list;
    list.codeColumn = QStringLiteral("Codice");
    list.description = QStringLiteral("Descrizione");
    if (tag == QLatin1String("28")) {
        list.table = QStringLiteral("lckAteco2007");
        list.codeField = QStringLiteral("CodiceOmnigest");
    } else if (tag == QLatin1String("29")) {
        list.table = QStringLiteral("lckValute");
        list.description = QStringLiteral("Valuta");
    } else if (tag == QLatin1String("30")) {
        list.table = QStringLiteral("lcksosCAB");
        list.codeColumn = QStringLiteral("CAP");
        list.description = QStringLiteral("Comune");
        list.filter = QStringLiteral("CAP <> '00000'");
    } else if (tag == QLatin1String("31")) {
        list.table = QStringLiteral("lcksosCAB");
        list.codeColumn = QStringLiteral("CAB");
        list.description = QStringLiteral("Comune");
        list.sql = QStringLiteral("select distinct CAB,Comune from ") + db.TableName(list.table);
    } else if (tag == QLatin1String("32")) {
        list.table = QStringLiteral("lckProvince");
        list.codeColumn = QStringLiteral("SiglaProvincia");
        list.description = QStringLiteral("NomeProvincia");
    } else if (tag == QLatin1String("33")) {
        list.table = QStringLiteral("lckPaesiEsteri");
    } else if (tag == QLatin1String("34")) {
        list.table = QStringLiteral("lcksosNote");
    } else {
        bool ok = false;
        list.tipo = tag.toInt(&ok);
        if (!ok)
            throw KvError(ErrorNumbers::TypeMismatch, QStringLiteral("Tipo di elenco non valido: \"%1\".").arg(tag));
        list.table = QStringLiteral("lckSosZoom");
        list.filter = QStringLiteral("Tipo=") + QString::number(list.tipo);
    }
    if (list.codeField.isEmpty())
        list.codeField = list.codeColumn;
    return list;
}

void ZoomItem_C::Zoom(bool show)
{
    try {
        if (!m_code)
            return;
        const Elenco list = elenco();
        if (show)
            scegli(list);
        else
            cerca(list);
    } catch (const KvError &error) {
        m_filling = false;
        ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                         Utility::ProgramName() + QStringLiteral(".ZoomItem_C.Zoom"), ErrorEntry::Failure, true);
    }
}

// The intelligence unit's code tables do not ship with the program: a list that has no
// codes says so, and what fills the field meanwhile, instead of opening empty.
QString ZoomItem_C::ElencoVuoto(const QString &table, const QString &caption)
{
    return QStringLiteral("L'elenco «%1» è vuoto: la tabella %2 non contiene codici. Le tabelle dei codici "
                          "dell'Unità di informazione finanziaria non sono fornite con il programma; finché non "
                          "sono caricate nel database generale, il campo si riempie solo importando un cliente o una "
                          "prestazione (pulsante «Importa») o riaprendo una segnalazione già salvata.")
        .arg(caption.trimmed(), table);
}

bool ZoomItem_C::HaCodici(const QString &table, const QString &filter)
{
    // The connection and names the list window reads.
    QString sql = QStringLiteral("SELECT 1 FROM %1").arg(table);
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    return !BoundStatement::open(CommonApplication::instance().databaseManager().mainConnection(), sql + QStringLiteral(" LIMIT 1"), {})
                ->eof();
}

void ZoomItem_C::scegli(const Elenco &list)
{
    const QString caption = m_label ? m_label->text() : QString();
    if (!HaCodici(list.table, list.filter))
        throw KvError(ErrorNumbers::UserMessage, ElencoVuoto(list.table, caption));
    ZoomWindow zoom(m_code->window());
    zoom.setCaption(caption);
    zoom.setDatabaseManager(&CommonApplication::instance().databaseManager());
    zoom.setTableName(list.table);
    zoom.AddColumn(list.codeColumn, list.table, list.codeField, KvValue(QString()), ZoomWindow::Code, 1000);
    zoom.AddColumn(list.description, list.table, list.description, KvValue(QString()), ZoomWindow::Description, 8000);
    if (!list.sql.isEmpty())
        zoom.setSqlText(list.sql);
    else
        zoom.setFilter(list.filter);
    zoom.Show();
    if (!zoom.selected())
        return;
    m_filling = true;
    m_code->setText(zoom.SelectedFields(1).toString());
    if (m_text)
        m_text->setText(zoom.SelectedFields(2).toString());
    m_filling = false;
}

// The code as text, then as a number when it reads as one; a code that no row holds
// leaves the description empty.
void ZoomItem_C::cerca(const Elenco &list)
{
    if (!m_text)
        return;
    const QString code = m_code->text();
    if (code.trimmed().isEmpty() || code == QLatin1String("0")) {
        m_text->setText(CampoVuoto);
        return;
    }
    DatabaseManager &db = CommonApplication::instance().databaseManager();
    QString sql = QStringLiteral("select * from %1 where %2 = ?").arg(db.TableName(list.table), list.codeField);
    if (list.tipo)
        sql += QStringLiteral(" and tipo = ") + QString::number(list.tipo);
    QList<KvValue> attempts{KvValue(code)};
    bool numeric = false;
    if (const qint64 whole = code.trimmed().toLongLong(&numeric); numeric)
        attempts << KvValue(whole);
    else if (const double number = code.trimmed().toDouble(&numeric); numeric)
        attempts << KvValue(number);
    int failed = 0;
    for (const KvValue &value : attempts) {
        try {
            auto rows = BoundStatement::open(db.regarchConnection(), sql, {value});
            if (!rows->eof()) {
                m_text->setText(rows->value(list.description).toString());
                return;
            }
        } catch (const KvError &) {
            ++failed;
        }
    }
    m_text->clear();
    if (failed == attempts.size())
        throw KvError(ErrorNumbers::GenericMessage, QStringLiteral("Errore durante la lettura di ") + list.table);
}

void ZoomItem_C::pZCode_Change()
{
    if (!m_filling)
        Zoom(false);
}

// Zoom collects its own failures: they are shown here at once.
void ZoomItem_C::pZCode_KeyDown(int &keyCode, int shift)
{
    if (shift != 0 || (keyCode != F3 && keyCode != F4))
        return;
    keyCode = 0;
    Zoom(true);
    if (ErrorReporter::instance().errorCount() > 0)
        ErrorReporter::instance().ShowErrors();
}
