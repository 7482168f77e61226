#pragma once

#include "platform/data/DbErrors.h"
#include "platform/data/KvValue.h"
#include "platform/errors/KvError.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class CommonUtility;
class DatabaseConnection;
class DatabaseManager;
class ErrorReporter;
class Recordset;
class SqlDialect;
class TransactionManager;

// The engine's shared routines and the state of the one operation that runs: the host's
// objects, the operation kind, the working registration set and the row role.
class Common
{
public:
    // The host's objects, taken again by every engine that is created.
    struct EngineContext
    {
        ErrorReporter *errors = nullptr;
        CommonUtility *utility = nullptr;
        DatabaseManager *databases = nullptr;
        SqlDialect *dialect = nullptr;
        TransactionManager *regarchTransactions = nullptr;
        DatabaseConnection *regarchConnection = nullptr;
        TransactionManager *mainTransactions = nullptr;
        DatabaseConnection *mainConnection = nullptr;
    };

    // What a calling class puts in place of one of its placeholders.
    struct Placeholder
    {
        enum Kind {
            Value,   // data: a number stays bare, any other text becomes a literal
            Text,    // data that is always a text literal
            Token    // template text, expanded like the rest (":spc8")
        };
        QString name;
        QString text;
        Kind kind = Value;
    };
    using Placeholders = QList<Placeholder>;

    enum RowRole { PlainRow = 0, ClientRow = 1, LinkedRow = 2 };
    enum OperationKind { NoOperation = 0, Registering = 1, Changing = 2, Cancelling = 3 };

    static const QString LibraryName;   // "Regarch"
    // The first year of the archive.
    static constexpr int AnnoMinimo = 2006;

    static EngineContext &context();
    static int operationKind;
    static int rowRole;
    static std::shared_ptr<Recordset> workingSet;

    // The statement of a template: placeholders first (in their order), then tables,
    // delimiters and value tokens. What a value brings in is never scanned again.
    // Both leave the library for the tests that compare the two forms.
    __attribute__((visibility("default"))) static QString preProcessSql(const QString &sqlTemplate,
                                                                        const Placeholders &placeholders = {});
    // A template's statement with its values bound: where preProcessSql writes a value the
    // text has a "?", and the value is bound as the type its text would have been, so that the
    // runs of one template share one prepared statement and give the same results.
    struct Statement
    {
        QString sql;
        QList<KvValue> values;
    };
    __attribute__((visibility("default"))) static Statement boundSql(const QString &sqlTemplate,
                                                                     const Placeholders &placeholders = {});
    // The value of one token; name receives the name rewritten for the row role.
    static QString value(QString &name);
    static QString value(const QString &name);
    // The archive's code for a working code, read from a look-up table.
    static KvValue lookup(const QString &table, const QString &tokenName, const QString &column);
    // Both return false after reporting a failure.
    static bool beginTrans();
    static bool commitTrans();
    static void rollbackTrans();
    static QString Apici(const QString &text);
    // A name as the archive keeps it: accented vowels as the vowel and the accent sign, apostrophes as the sign.
    static QString RegolaNomi(QString text);
    // A text as the archive compares it: lowered, runs of blanks as one (upper-cased when stored).
    static QString TestoArchivio(QString text);
    // A name as the archive stores it: TestoArchivio, RegolaNomi, upper case.
    static QString NomeArchivio(const QString &text);

    // A date as the archive stores it (yyyyMMdd, trimmed by the caller); invalid when it is none.
    static QDate dataArchivio(const QString &stored);
    // The leading number of a text, 0 when there is none.
    __attribute__((visibility("default"))) static double Val(const QString &text);
    static bool hasCurrentRow();

    // Statements expanded from templates, on the archive or the main connection.
    static std::shared_ptr<Recordset> openArchive(const QString &sqlTemplate, const Placeholders &placeholders = {});
    static std::shared_ptr<Recordset> openMain(const QString &sqlTemplate, const Placeholders &placeholders = {});
    static int executeArchive(const QString &sqlTemplate, const Placeholders &placeholders = {});
    static int executeMain(const QString &sqlTemplate, const Placeholders &placeholders = {});
    // The key given by the last insert on the archive connection.
    static int identity();

    // The error being handled, as the program's exception.
    static KvError currentError();
    // The connection's record of a database failure; nativeError 0 when the error is not the database's.
    static DbError databaseError(const KvError &error);
    // Records the error being handled under the library's name and the suffix.
    static void reportCurrent(const QString &suffix, int line = 0);
    static void report(const KvError &error, const QString &suffix, int line = 0);
    // Counts every failure the library reported, so that a caller can tell a failed call.
    static int failuresReported() { return s_failures; }
    // The year of the number drawn last ("pro"), 0 when none was drawn.
    static int numberYear;
    // A consolidation run has asked its one date question: its registrations are not
    // compared with the archive's dates one by one.
    static bool runDatesAsked;

private:
    static QString nextNumber();
    static int s_failures;
};
