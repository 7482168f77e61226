#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class AdoConnection;
class ConnectionState;

// The tables and views of a connection's files.
class Catalog
{
public:
    struct Table
    {
        QString name;
        QString type;   // "TABLE" or "VIEW"
    };

    class Tables
    {
    public:
        explicit Tables(Catalog *catalog) : m_catalog(catalog) {}
        // Without regard to case; a missing name is error 5.
        Table item(const QString &name) const;
        int count() const;
        QStringList names() const;

    private:
        Catalog *m_catalog;
    };

    class Views
    {
    public:
        explicit Views(Catalog *catalog) : m_catalog(catalog) {}
        // CREATE VIEW name AS commandText.
        void Append(const QString &name, const QString &commandText);
        void Delete(const QString &name);

    private:
        Catalog *m_catalog;
    };

    Catalog() : m_tables(this), m_views(this) {}
    void setActiveConnection(const AdoConnection &connection);
    Tables &tables() { return m_tables; }
    Views &views() { return m_views; }

private:
    ConnectionState &connection() const;
    QList<Table> list() const;

    std::shared_ptr<ConnectionState> m_connection;
    Tables m_tables;
    Views m_views;
};
