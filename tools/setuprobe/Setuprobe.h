#pragma once

#include <QString>
#include <cstdint>

// What an installer asks while it installs: the Windows version with its service pack,
// and the state of the database server's service. Both follow the installer's contract
// for library functions: three arguments (32-bit numbers, or a pointer to one) and a
// 32-bit result.
extern "C" {

// The version code (-1 for a system that is none of the known Windows versions); the
// service pack number is written to *servicePack.
std::int32_t TestVersion(std::int32_t window, std::int32_t *servicePack, std::int32_t unused);
// The exit code of the service control program's query, run twice from the library's own
// folder; -1 when it cannot be started.
std::int32_t TestMSSql(std::int32_t unused1, std::int32_t unused2, std::int32_t unused3);

}

namespace Setuprobe {

// The code of TestVersion for a platform and version numbers.
std::int32_t codiceVersione(std::uint32_t platform, std::uint32_t major, std::uint32_t minor);
// The service pack number a service-pack text names: the number after "Service Pack "
// when the text begins with it, else -1.
std::int32_t numeroServicePack(const QString &text);
// The service control program beside the library; "" when there is none.
QString programmaServizi();

} // namespace Setuprobe
