#pragma once

#include "main/reports/XBRLEntityToken.h"

#include <QString>
#include <memory>
#include <vector>

// The tokens of one entity type, in the order of adding.
class XBRLEntityStream
{
public:
    explicit XBRLEntityStream(int entityType = 0) : m_entityType(entityType) {}

    // A new token of the stream's type, its identifier the base followed by "_" and the
    // next number; kept under the key when one is given. Nothing on failure (reported).
    XBRLEntityToken *Add(const QString &key = QString());
    // 1-based; nothing past the end.
    XBRLEntityToken *Item(int position) const;
    XBRLEntityToken *Item(const QString &key) const;
    int Count() const { return int(m_tokens.size()); }
    void Remove(int position);
    void Remove(const QString &key);
    XBRLEntityToken *Last() const { return Item(Count()); }
    int EntityType() const { return m_entityType; }
    void setEntityType(int type) { m_entityType = type; }

    auto begin() const { return m_tokens.begin(); }
    auto end() const { return m_tokens.end(); }

private:
    QString CreateKey() const;

    std::vector<std::unique_ptr<XBRLEntityToken>> m_tokens;
    std::vector<QString> m_keys;
    int m_entityType = 0;
};
