/*
 * Supplies a navigator with a host and forms whose behaviour a test can set and whose calls it can
 * read. The host turns a requested name into an object through the test's factories. Grid, entry
 * and menu forms then receive their base object through a setter and pass work to it, while the
 * grid class provides the fields and the statement. What happened is left in string lists,
 * counters and static members, some of which outlive the objects.
 */
#pragma once

#include "platform/common/DataFields.h"
#include "platform/controls/DataGrid.h"
#include "platform/controls/WebBrowser.h"
#include "platform/navigator/FormBase.h"
#include "platform/navigator/GridBase.h"
#include "platform/navigator/IFormDataEntry.h"
#include "platform/navigator/IFormGridable.h"
#include "platform/navigator/IFormMenuable.h"
#include "platform/navigator/IGridClass.h"
#include "platform/navigator/INavigatorHost.h"
#include "platform/navigator/IPressToolbarButton.h"
#include "platform/navigator/IRequestAbandon.h"
#include "platform/navigator/IRequestToolbar.h"
#include "platform/navigator/MenuBase.h"
#include "platform/navigator/ParameterCollection.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

class Navigator;

// The main window's factories, made of lambdas by name, and a record of the events.
class TestHost : public INavigatorHost
{
public:
    using Factory = std::function<QObject *()>;
    // Keys must be written in upper case, because make() looks up the upper-cased name: a request
    // for "OrdineForm" finds "ORDINEFORM", and a key stored as "OrdineForm" is not found.
    std::map<QString, Factory> classes, forms, grids, menus;
    QStringList calls;

    void ExecuteClass(const QString &name, QObject *&result) override { result = make(classes, QStringLiteral("Class"), name); }
    void ExecuteForm(const QString &name, QObject *&result) override { result = make(forms, QStringLiteral("Form"), name); }
    void ExecuteGrid(const QString &name, QObject *&result) override { result = make(grids, QStringLiteral("Grid"), name); }
    void ExecuteMenu(const QString &page, QObject *&result) override { result = make(menus, QStringLiteral("Menu"), page); }
    void ExecuteHelp() override { calls << QStringLiteral("Help"); }
    void BeforePressButton(const QString &toolbar, const QString &button, bool &cancel) override
    {
        // Toolbar and button are joined without a separator, so an expected entry must be built
        // the same way.
        calls << QStringLiteral("Before:") + toolbar + button;
        // Assigned on every press, so whatever value the caller passed in is replaced.
        cancel = button == cancelButton;
    }
    void AfterPressButton(const QString &toolbar, const QString &button) override
    {
        calls << QStringLiteral("After:") + toolbar + button;
    }
    // The button whose press is cancelled. The comparison respects case, unlike the factory names.
    QString cancelButton;

private:
    // The request is logged with the name as given, before the lookup, so a name without a factory
    // leaves an entry as well and answers null. The factory runs again on each request; whether
    // that yields a new object is up to the lambda.
    QObject *make(std::map<QString, Factory> &factories, const QString &kind, const QString &name)
    {
        calls << kind + QLatin1Char(':') + name;
        const auto found = factories.find(name.toUpper());
        return found == factories.end() ? nullptr : found->second();
    }
};

// A grid class over the table Ordini (Numero, Cliente) of the firm's main database.
class TestGridClass : public QObject, public IGridClass
{
    Q_OBJECT
public:
    TestGridClass();
    void setCurrentNavigator(Navigator *navigator) override { m_navigator = navigator; }
    std::shared_ptr<ParameterCollection> parametersClass() override { return m_parameters; }
    QString formName() const override { return QStringLiteral("Ordine"); }
    // Points into this object, so it must not be used after the grid class is gone.
    DataFields *fieldsClass() override { return &m_fields; }
    // The statement is only recorded; sqlCommand() keeps answering its fixed query.
    void setSqlCommand(const QString &sql) override { ranStatements << sql; }
    QString sqlCommand() const override { return QStringLiteral("SELECT Numero, Cliente FROM Ordini ORDER BY Numero"); }
    QString formAction() const override { return m_formAction; }
    void setFormAction(const QString &formAction) override { m_formAction = formAction; }
    QString formFilter() const override { return QString(); }
    bool DeleteCommand() override;
    void InitMember() override { ++initMemberCalls; }
    QString buttonsVisible() const override { return QStringLiteral("SSSSS"); }
    void PrinterCommand() override { ++printed; }
    void setExtendedProperties(std::shared_ptr<ParameterCollection> properties) override { m_properties = properties; }
    std::shared_ptr<ParameterCollection> extendedProperties() override { return m_properties; }

    // Shared by all instances and kept after they are destroyed, so a test can read it once the
    // grid is closed. It also carries over to later tests in the same process unless cleared.
    static inline QList<int> deleted;
    int initMemberCalls = 0;
    int printed = 0;
    QStringList ranStatements;

private:
    Navigator *m_navigator = nullptr;
    std::shared_ptr<ParameterCollection> m_parameters = std::make_shared<ParameterCollection>();
    // Null until setExtendedProperties is called, unlike m_parameters, which exists from the
    // start.
    std::shared_ptr<ParameterCollection> m_properties;
    DataFields m_fields;
    QString m_formAction = QStringLiteral("OrdineForm");
};

// A grid form with its grid control.
class TestGridForm : public QWidget, public IFormGridable
{
    Q_OBJECT
public:
    TestGridForm();
    void setBaseGrid(GridBase *baseGrid) override { m_base = baseGrid; }
    GridBase *baseGrid() override { return m_base; }
    QWidget *controlGrid() override { return m_grid; }
    // Uses the base grid without a check, as do Refresh, Requery, Reset and Update, so setBaseGrid
    // must come first. The action set here has the name of the Update method below.
    void Init() override { m_base->setDefaultAction(QStringLiteral("Update")); }
    void Refresh() override { m_base->Refresh(); }
    void Requery(const QString &command) override { m_base->Requery(command); }
    void Reset() override { m_base->Reset(); }
    DataGrid *grid() const { return m_grid; }
    // Q_INVOKABLE lets the method be called by its name through Qt's meta-object; renaming it
    // means changing the text in Init too.
    Q_INVOKABLE void Update() { m_base->ModifyRecord(); }

private:
    GridBase *m_base = nullptr;
    DataGrid *m_grid;
};

// A data-entry form that records what the navigator asks of it.
class TestEntryForm : public QWidget, public IFormDataEntry, public IRequestAbandon, public IRequestToolbar,
                      public IPressToolbarButton
{
    Q_OBJECT
public:
    TestEntryForm();
    bool Save() override;
    bool Read() override;
    // Always refuses, and leaves no entry in calls.
    bool Delete() override { return false; }
    void Init() override { calls << QStringLiteral("Init"); }
    void setBaseForm(FormBase *baseForm) override { m_base = baseForm; }
    FormBase *baseForm() override { return m_base; }
    bool authorizeAbandon() override { return allowClose; }
    void LoadToolbar() override;
    void PressButton(const QString &toolbar, const QString &button) override { calls << QStringLiteral("Press:") + toolbar + button; }

    // What authorizeAbandon answers; false makes the form refuse to be left.
    bool allowClose = true;
    // Only the answer of Save; its other effects happen either way.
    bool saveAnswer = true;
    // Its LoadToolbar adds the form's own button "conferma".
    bool ownButton = true;
    // What Read answers, and the message it collects first ("" none).
    static inline bool readAnswer = true;
    // Static, like readAnswer, so a test can set it before the form exists. Both keep their values
    // for later forms and tests until set back.
    static inline QString readMessage;
    // One entry for each logged call, in order, such as "Init", "Read:7", "LoadToolbar".
    QStringList calls;
    QLineEdit *box;

private:
    // Null until setBaseForm; the form uses it but does not delete it.
    FormBase *m_base = nullptr;
};

// A menu page form whose browser hands every completed navigation to its menu object.
class TestMenuForm : public QWidget, public IFormMenuable
{
    Q_OBJECT
public:
    TestMenuForm();
    void setBaseMenu(MenuBase *baseMenu) override { m_menu = baseMenu; }
    QWidget *form() override { return this; }
    void Init() override {}
    WebBrowser *browser() const { return m_browser; }

private:
    // Null until setBaseMenu; the browser's handler tests it on each navigation.
    MenuBase *m_menu = nullptr;
    WebBrowser *m_browser;
};
