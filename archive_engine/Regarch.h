#pragma once

#include "archive_engine/_RegarchManager_C.h"

#include <QString>
#include <memory>

// The archive library's identity and the one way to create its manager.
namespace Regarch {

inline constexpr char LibraryName[] = "Regarch";
inline constexpr int VersionMajor = 59;
inline constexpr int VersionMinor = 0;
inline constexpr char LibraryId[] = "{4777B9BB-FC67-456B-A589-45A32A281C8C}";
inline constexpr char Description[] = "Quinterra Kestrova - Regarch";
inline constexpr char ClassName[] = "RegarchManager_C";
inline constexpr char ClassId[] = "{6538CCD2-B34D-49C8-B072-C89514FEAAD0}";
inline constexpr char InterfaceName[] = "_RegarchManager_C";
inline constexpr char InterfaceId[] = "{44F8854B-585E-4A9B-A53F-2BDA30DC4CA5}";
// The ten methods take the dispatch ids from this one on, in slot order.
inline constexpr int FirstDispatchId = 0x60030003;

// A new manager working on the program's connections, transactions and error list.
__attribute__((visibility("default"))) std::unique_ptr<_RegarchManager_C> createManager();
// A name as the archive writes it (in capitals, accented vowels as the vowel and "´",
// apostrophes as "´"), so that a name typed in a search finds the one stored.
__attribute__((visibility("default"))) QString regolaNomi(const QString &text);
// Why a service's end date (yyyymmdd, blank for none) cannot be stored with the service's
// date: a day that does not exist, or a day before the service's; "" when it can. An end
// after today is a planned end.
__attribute__((visibility("default"))) QString rifiutoDataFine(const QString &fine, const QString &data);

} // namespace Regarch
