#pragma once

#include "main/controls/WebParameter.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

// The fields of a form that a page posted, keyed by name without regard to case, in
// the order they arrived.
class WebParameters
{
public:
    // How a page encodes its form data: the code page of the page itself, or UTF-8 for
    // forms that declare accept-charset="utf-8".
    enum class Encoding { Windows1252, Utf8 };

    // Parses "name=value&..." (form encoded); pieces that are not one pair are skipped.
    // False for empty data, and after a name that arrives twice, which is reported (the
    // fields before it stay).
    bool Add(const QByteArray &PostData, Encoding encoding = Encoding::Windows1252);
    // Null when there is no such name or 1-based position.
    std::shared_ptr<WebParameter> Item(const QString &name) const;
    std::shared_ptr<WebParameter> Item(int position) const;
    int Count() const { return static_cast<int>(m_items.size()); }
    void Remove(const QString &name);
    void Remove(int position);

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    static QString URLDecode(const QString &text);
    // Form decoding of a value whose bytes are UTF-8.
    static QString URLDecodeUtf8(const QString &text);

private:
    int indexOf(const QString &name) const;

    QList<std::shared_ptr<WebParameter>> m_items;
};
