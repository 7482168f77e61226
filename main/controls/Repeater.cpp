#include "main/controls/Repeater.h"

QString Repeater::Riga(const Tokens &tokens, Qt::CaseSensitivity sensitivity) const
{
    QString row = m_body;
    for (const auto &[token, value] : tokens)
        row.replace(token, value, sensitivity);
    return row;
}
