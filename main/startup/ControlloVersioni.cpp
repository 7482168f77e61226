#include "main/startup/ControlloVersioni.h"
#include "main/startup/Versionatore.h"
#include "platform/common/CommonApplication.h"
#include "platform/common/SettingsCollection.h"
#include "platform/controls/Interaction.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"
#include "shared/system/FileManager.h"
#include "shared/system/INIWrapper.h"
#include "shared/system/Utility.h"

#include <QRegularExpression>

namespace {

QString setting(const char *name)
{
    return CommonApplication::instance().environment().settings()->item(QString::fromLatin1(name)).value().toString();
}

void avvisa(const QString &text)
{
    Interaction::instance().msgBox(text, Interaction::Exclamation);
}

QString differenza(const QString &cosa, const QString &attuale, const QString &richiesta)
{
    return QStringLiteral("La versione ") + cosa + QStringLiteral(" è '") + attuale
           + QStringLiteral("' mentre quella richiesta è '") + richiesta + QStringLiteral("'.");
}

// A version read from the database (not the text of an unreadable one) below the required one.
bool precedente(const QString &attuale, const QString &richiesta)
{
    static const QRegularExpression versione(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d$"));
    return versione.match(attuale).hasMatch() && versione.match(richiesta).hasMatch() && attuale < richiesta;
}

} // namespace

void ControlloVersioni::Esegui()
{
    INIWrapper ini;
    ini.setFilename(CommonApplication::instance().environment().programFolder() + QStringLiteral("Check.ini"));
    if (!FileManager::FileEsiste(ini.filename())) {
        avvisa(QStringLiteral("Attenzione! Il file di controllo delle versioni non è stato trovato.\r\n"
                              "La mancanza di tale file non consente di determinare se le versioni\r\n"
                              "del programma e degli archivi in uso corrispondono fra loro per un corretto\r\n"
                              "funzionamento. Il programma verrà adesso comunque eseguito."));
        return;
    }
    const QString versione = QStringLiteral("Version");
    const QString exe = ini.ReadValue(QStringLiteral("EXE"), versione);
    const QString db = ini.ReadValue(QStringLiteral("DB"), versione);
    const QString dbRegarch = ini.ReadValue(QStringLiteral("DBRegarch"), versione);

    if (exe != Versionatore::VersioneProgramma(false, true))
        avvisa(differenza(QStringLiteral("del programma"), Versionatore::VersioneProgramma(false, false), exe));
    const QString principale = Utility::GetDBVersion(setting("PathDBStudioMdb"), QStringLiteral("Versione"));
    if (db != principale)
        avvisa(differenza(QStringLiteral("del database principale"), principale, db));
    const QString regarch = Utility::GetDBVersion(setting("PathDBRegarchMdb"), QStringLiteral("regarchVersione"));
    if (dbRegarch != regarch)
        avvisa(differenza(QStringLiteral("del database regarch"), regarch, dbRegarch));
    ini.CloseFile();
    if (precedente(principale, db) || precedente(regarch, dbRegarch))
        throw KvError(ErrorNumbers::UserMessage,
                      QStringLiteral("Gli archivi dello studio hanno una struttura precedente a quella richiesta da questa "
                                     "versione del programma e non possono essere aperti.\r\nEseguire l'aggiornamento dei "
                                     "database (UpdateVarKV) e poi riavviare il programma."));
}
