#pragma once

#include "platform/common/DataFields.h"
#include "platform/navigator/IGridClass.h"

#include <QObject>
#include <memory>

class KvError;
class _RegarchManager_C;

// The client list: every client not in the recycle bin, natural and legal persons
// together, and the deletion of a client that nothing else refers to.
class Soggetti_C : public QObject, public IGridClass
{
    Q_OBJECT
public:
    explicit Soggetti_C(QObject *parent = nullptr);
    ~Soggetti_C() override;

    void setCurrentNavigator(Navigator *navigator) override { m_navigator = navigator; }
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override { return QStringLiteral("Identificazione cliente"); }
    DataFields *fieldsClass() override { return &m_fields; }
    void setSqlCommand(const QString &sql) override { m_sqlCommand = sql; }
    QString sqlCommand() const override;
    QString formAction() const override { return m_formAction; }
    void setFormAction(const QString &formAction) override { m_formAction = formAction; }
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override;
    void InitMember() override;
    QString buttonsVisible() const override { return QStringLiteral("SSSSS"); }
    void PrinterCommand() override {}
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_extended = std::move(properties); }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_extended; }

    // The heading of a refused deletion, added once ahead of its reasons.
    static void sbAggiungiIntestazioneErrore();
    // A column of a client list, with its caption unless that is null.
    static DataField &colonna(DataFields &fields, const char *name, const QString &caption, int width, int type, int alignment);
    // A picture of the html pages' "img" folder.
    static QString immagine(const char *file);
    // The grid's rows may be sorted by a click on a heading.
    static void consentiOrdinamento(ParameterCollection *extended);

private:
    qint64 fnLegameRegarch(qint32 idSoggetto);
    bool fnVerificaIntegritaReferenziale(qint32 idSoggetto, bool inArchivio);
    bool fnAggancioTabellaSoggetti(qint32 idSoggetto);
    bool fnSoggettiInPrestazioni(qint32 idSoggetto);
    QString fnRichiestaDataRettifica();
    bool fnEliminazioneSoggetto(qint32 idSoggetto, bool inArchivio, const QString &dataRettifica);
    static void report(const KvError &error, const QString &member, bool flag);

    DataFields m_fields;
    std::shared_ptr<ParameterCollection> m_parameters;
    std::shared_ptr<ParameterCollection> m_extended;
    Navigator *m_navigator = nullptr;
    QString m_sqlCommand;
    QString m_formAction;
    std::unique_ptr<_RegarchManager_C> m_manager;
};
