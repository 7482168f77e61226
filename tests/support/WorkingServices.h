#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class DatabaseManager;

// Clients and services of a firm's working register, written straight into its general
// database: what the client and service forms would have saved.
class WorkingServices
{
public:
    struct Person
    {
        Person(int clientId, int subjectId = 0, const QString &linkCode = QString())
            : client(clientId), subject(subjectId), link(linkCode) {}
        int client;
        int subject;     // the person the client acts for, 0 for none
        QString link;    // the title's code, "" for none
    };

    explicit WorkingServices(DatabaseManager &manager) : m_manager(manager) {}

    // A natural person with every datum the archive asks for; columns override them.
    int addPerson(const QVariantMap &columns = {});
    // A legal person (a company with its registered office).
    int addCompany(const QVariantMap &columns = {});
    // A service of 15,000 euro dated 15/03/2024, with its persons in their order.
    int addService(const QList<Person> &persons, const QVariantMap &columns = {});
    // Inserts a row with bound values and answers its key.
    int insert(const QString &table, const QVariantMap &columns);
    void update(const QString &table, const QString &key, int id, const QVariantMap &columns);

private:
    DatabaseManager &m_manager;
    int m_people = 0;
    int m_services = 0;
};
