/*
 * Builds the what() text at construction, so what() merely returns a pointer.
 */
#include "platform/errors/KvError.h"

KvError::KvError(int number, const QString &description, const QString &source)
    : m_number(number), m_description(description), m_source(source),
      m_what(QStringLiteral("%1: %2").arg(number).arg(description).toStdString())
{
}
