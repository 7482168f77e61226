#pragma once

#include <QString>

// The program's own version: Version.ini beside the program, else the program's version
// block. Loaded once per run.
namespace Versionatore {

void CaricaVersione();
// DueCifre: each number with at least two digits; SenzaRevisione: major and minor only.
QString VersioneProgramma(bool SenzaRevisione = false, bool DueCifre = false);

// The folder where Version.ini is looked for (the program's unless set); what was
// loaded is forgotten.
void setFolder(const QString &folder);

} // namespace Versionatore
