#include "main/archive/Regarch_C.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/DatabaseManager.h"
#include "platform/common/ValueList.h"
#include "platform/errors/ErrorReporter.h"
#include "platform/errors/KvError.h"
#include "platform/navigator/ParameterCollection.h"
#include "shared/system/Utility.h"

namespace {

void report(const KvError &error, const char *member)
{
    ErrorReporter::instance().Report(error.number(), 0, error.description(),
                                     Utility::ProgramName() + QStringLiteral(".regarch_c.") + QString::fromLatin1(member),
                                     ErrorEntry::Failure, true, 0);
}

} // namespace

Regarch_C::Regarch_C(QObject *parent) : QObject(parent)
{
}

QString Regarch_C::sqlCommand() const
{
    try {
        return QStringLiteral("SELECT ") + QStringLiteral(" max(RegarchPRESTAZIONI.IDPrestazione) as IDPrestazione, ")
               + QStringLiteral(" RegarchPRESTAZIONI.Data, DataFinePrestazione,") + QStringLiteral(" RegarchPRESTAZIONI.Descrizione, ")
               + QStringLiteral(" ") + QStringLiteral("importo") + QStringLiteral("  as importo,")
               + QStringLiteral(" RegarchPRESTAZIONI.DataRettifica as DataR,") + QStringLiteral(" RegarchPRESTAZIONI.idStato, ")
               + QStringLiteral(" RegarchPRESTAZIONI.IDProgressivo as Numero ") + QStringLiteral(" FROM ") + QStringLiteral(" ")
               + CommonApplication::instance().databaseManager().TableName(QStringLiteral("regarchPrestazioni"))
               + QStringLiteral(" group by RegarchPRESTAZIONI.Data, DataFinePrestazione, RegarchPRESTAZIONI.Descrizione, "
                                "RegarchPRESTAZIONI.importo, RegarchPRESTAZIONI.DataRettifica, RegarchPRESTAZIONI.IDProgressivo, "
                                "RegarchPRESTAZIONI.idStato, RegarchPRESTAZIONI.Multipla, RegarchPRESTAZIONI.idRettificato ");
    } catch (const KvError &error) {
        report(error, "IGridClass_SqlCommand");
        throw;
    }
}

void Regarch_C::InitMember()
{
    try {
        ValueList indeterminato;
        indeterminato.Add(0, QStringLiteral("non determinabile"));
        m_fields.Clear();
        m_fields.Add(QStringLiteral("IDPrestazione")).setKey(true);
        m_fields.item(QStringLiteral("IDPrestazione")).setWidth(-1);
        const auto colonna = [this](const char *name, const QString &caption, int width, int type, int alignment) -> DataField & {
            DataField &field = m_fields.Add(QString::fromLatin1(name));
            if (!caption.isNull())
                field.setCaption(caption);
            field.setWidth(width);
            field.setType(type);
            if (alignment >= 0)
                field.setAlignment(alignment);
            return field;
        };
        colonna("idStato", QStringLiteral(" "), -1, DataField::WholeNumber, -1);
        colonna("Numero", QStringLiteral("Numero"), 1000, DataField::Text, DataField::Right);
        colonna("Data", QStringLiteral("Data"), 1300, DataField::Date, DataField::Centre);
        colonna("DataFinePrestazione", QStringLiteral("Fine"), 1300, DataField::Date, DataField::Centre);
        DataField &importo = colonna("Importo", QStringLiteral("Importo"), 1600, DataField::Amount, DataField::Right);
        importo.setTranslateValues(true);
        importo.setValueList(indeterminato);
        colonna("Descrizione", QString(), 6000, DataField::Text, DataField::Left);
        colonna("DataR", QStringLiteral("Data Rettifica"), 1400, DataField::Date, DataField::Centre);
        if (m_extended) {
            m_extended->item(QStringLiteral("SortCondition")).setValue(QStringLiteral("Numero ASC, Data ASC"));
            m_extended->item(QStringLiteral("AllowSort")).setValue(true);
            m_extended->item(QStringLiteral("AllowMultipleSort")).setValue(true);
            if (!m_extended->contains(QStringLiteral("KeyField")))
                m_extended->Add(QStringLiteral("KeyField"));
            m_extended->item(QStringLiteral("KeyField")).setValue(QStringLiteral("IDPrestazione"));
        }
    } catch (const KvError &error) {
        report(error, "IGridClass_InitMember");
        throw;
    }
}
