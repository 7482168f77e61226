#pragma once

#include <QString>

class QObject;

// The main window's side of the navigator: the factories of the program's objects
// by name and the toolbar notifications. A factory leaves result null when it has
// no such object; the navigator owns what it gets.
class INavigatorHost
{
public:
    virtual ~INavigatorHost() = default;
    virtual void ExecuteClass(const QString &name, QObject *&result) = 0;
    virtual void ExecuteForm(const QString &name, QObject *&result) = 0;
    virtual void ExecuteGrid(const QString &name, QObject *&result) = 0;
    virtual void ExecuteMenu(const QString &page, QObject *&result) = 0;
    virtual void ExecuteHelp() = 0;
    virtual void BeforePressButton(const QString &keyToolbar, const QString &keyButton, bool &cancel) = 0;
    virtual void AfterPressButton(const QString &keyToolbar, const QString &keyButton) = 0;
};
