/*
 * Checks the collection of fields and the rules by which a field decides what a cell shows. The
 * collection is tested for lookup by name and position and for references that outlive later
 * additions. The field is tested for the defaults it derives while a property is unset, and for
 * how its value list, translation switch and unlisted switch combine into a text or a picture.
 */
#include "platform/common/DataFields.h"
#include "platform/errors/ErrorNumbers.h"
#include "platform/errors/KvError.h"

#include <gtest/gtest.h>

namespace {

// Turns a thrown KvError into its number so that errors can be compared on one line. 0 means that
// nothing was thrown; an exception of another type passes through and fails the test.
int errorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const KvError &error) {
        return error.number();
    }
    return 0;
}

TEST(DataFields, FoundByNameWithoutCaseOrByPosition)
{
    DataFields fields;
    // The reference is held across a hundred more additions, so the collection must not move its
    // elements when it grows. Storage that relocates them would leave this reference dangling.
    DataField &first = fields.Add(QStringLiteral("IDSoggetto"));
    for (int i = 0; i < 100; ++i)
        fields.Add(QStringLiteral("Campo%1").arg(i));
    first.setValue(7);   // a field keeps its place as more are added
    EXPECT_EQ(fields.item(QStringLiteral("idsoggetto")).value().toInt(), 7);
    EXPECT_EQ(&fields.item(1), &first);
    // Positions start at 1: IDSoggetto is 1, Campo0 is 2 and Campo99 is 101. That makes 0 and 102
    // the nearest positions outside the range.
    EXPECT_EQ(fields.item(101).name(), QStringLiteral("Campo99"));
    EXPECT_EQ(fields.count(), 101);
    QStringList order;
    for (const DataField &field : fields)
        order << field.name();
    EXPECT_EQ(order.first(), QStringLiteral("IDSoggetto"));
    EXPECT_EQ(order.last(), QStringLiteral("Campo99"));

    EXPECT_EQ(errorOf([&] { fields.Add(QStringLiteral("IDSOGGETTO")); }), ErrorNumbers::KeyAlreadyPresent);
    EXPECT_EQ(errorOf([&] { fields.item(QStringLiteral("Manca")); }), ErrorNumbers::InvalidCall);
    EXPECT_EQ(errorOf([&] { fields.item(0); }), ErrorNumbers::OutOfRange);
    EXPECT_EQ(errorOf([&] { fields.item(102); }), ErrorNumbers::OutOfRange);
}

TEST(DataFields, UnsetPropertiesFollowTheField)
{
    DataField field(QStringLiteral("ImportoEuro"));
    EXPECT_EQ(field.caption(), QStringLiteral("ImportoEuro"));
    EXPECT_EQ(field.sourceField(), QStringLiteral("ImportoEuro"));
    EXPECT_EQ(field.control().typeName(), QStringLiteral("Nothing"));
    struct Case { int type; int alignment; };
    // While no alignment has been set it is derived from the type, and it changes with each new
    // type.
    for (const Case &c : {Case{1, 0}, Case{2, 2}, Case{3, 2}, Case{4, 1}}) {
        field.setType(c.type);
        EXPECT_EQ(field.alignment(), c.alignment) << c.type;
    }
    // The type is still 4, which would give 1. Getting 0 shows that an explicit 0 counts as set
    // and is not taken for "unset".
    field.setAlignment(0);
    EXPECT_EQ(field.alignment(), 0);
    // Setting an empty text differs from leaving the property alone: the field's name no longer
    // stands in for it.
    field.setCaption(QString());
    field.setSourceField(QString());   // an unbound column
    EXPECT_EQ(field.caption(), QString());
    EXPECT_EQ(field.sourceField(), QString());
}

TEST(DataFields, CellsShowTheirValueListItem)
{
    DataField state(QStringLiteral("idStato"));
    state.valueList().Add(0, QStringLiteral("In vigore"));
    // This key is added as text and looked up below as the number 2, so keys must match across the
    // two types.
    ValueListItem &cancelled = state.valueList().Add(QStringLiteral("2"), QStringLiteral("Annullata"));
    cancelled.setPicture(QStringLiteral("img/annullata.bmp"));
    cancelled.setCode(QStringLiteral("A"));
    EXPECT_EQ(state.valueList().item(2).code(), QStringLiteral("A"));

    struct Case { bool translate; bool showUnlisted; KvValue value; const char *text; const char *picture; };
    // With translation on, a listed value shows its item's text. With it off, the item's picture
    // replaces the text, and an item without a picture, such as 0, shows the raw value. Value 3 is
    // not in the list: it appears as "3" or as nothing, depending on the unlisted switch.
    const Case cases[] = {
        {true, true, KvValue(2), "Annullata", ""},
        {true, true, KvValue(QStringLiteral(" 0 ")), "In vigore", ""},
        {false, true, KvValue(2), "", "img/annullata.bmp"},
        {false, true, KvValue(0), "0", ""},
        {true, true, KvValue(3), "3", ""},
        {true, false, KvValue(3), "", ""},
    };
    for (const Case &c : cases) {
        state.setTranslateValues(c.translate);
        state.setShowUnlisted(c.showUnlisted);
        EXPECT_EQ(state.DisplayText(c.value), QString::fromUtf8(c.text)) << qPrintable(c.value.toString());
        EXPECT_EQ(state.DisplayPicture(c.value), QString::fromUtf8(c.picture)) << qPrintable(c.value.toString());
    }
    DataField amount(QStringLiteral("ImportoEuro"));
    amount.setShowUnlisted(false);   // no list: the switch has no effect
    EXPECT_EQ(amount.DisplayText(KvValue(12.5)), QStringLiteral("12.5"));
}

} // namespace
