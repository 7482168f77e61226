#pragma once

#include <QString>

namespace UpdateVarKV {

// One item of the command line: an option ("/name:value") or a positional item ("Param1").
struct Param
{
    QString Name;
    QString value;
};

} // namespace UpdateVarKV
