// Host field names to identifiers and back.

#include "schedule/FieldTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace nodrava::schedule;

TEST(FieldTable, NamesMapToTheFileIdentifiers) {
    struct Case {
        const char* name;
        FieldId id;
        FieldKind kind;
        bool custom;
    };
    const Case cases[] = {
        {"Text1", 188743731, FieldKind::Text, true},
        {"Text10", 188743750, FieldKind::Text, true},
        {"Text11", 188743997, FieldKind::Text, true},
        {"Text30", 188744016, FieldKind::Text, true},
        {"Number5", 188743771, FieldKind::Number, true},
        {"Number6", 188743982, FieldKind::Number, true},
        {"Flag10", 188743761, FieldKind::Flag, true},
        {"Flag11", 188743972, FieldKind::Flag, true},
        {"Date10", 188743954, FieldKind::Date, true},
        {"Start5", 188743744, FieldKind::Date, true},
        {"Start6", 188743962, FieldKind::Date, true},
        {"Finish10", 188743971, FieldKind::Date, true},
        {"Duration3", 188743785, FieldKind::Duration, true},
        {"Duration4", 188743955, FieldKind::Duration, true},
        {"Cost4", 188743938, FieldKind::Cost, true},
        {"Outline Code2", 188744098, FieldKind::OutlineCode, true},
        {"Baseline Start", 188743723, FieldKind::Date, false},
        {"Baseline1 Start", 188744162, FieldKind::Date, false},
        {"Baseline5 Finish", 188744207, FieldKind::Date, false},
        {"Baseline6 Start", 188744224, FieldKind::Date, false},
        {"Baseline10 Finish", 188744269, FieldKind::Date, false},
        {"Unique ID", 188743766, FieldKind::Number, false},
        {"Actual Finish", 188743722, FieldKind::Date, false},
        {"Total Slack", 188743702, FieldKind::Duration, false},
        {"% Complete", 188743712, FieldKind::Number, false},
        {"Deadline", 188744117, FieldKind::Date, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FieldInfo* f = findField(c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->id, c.id);
        EXPECT_EQ(f->kind, c.kind);
        EXPECT_EQ(f->custom, c.custom);
        ASSERT_EQ(findField(c.id), f);
        EXPECT_EQ(f->name, c.name);
    }
}

TEST(FieldTable, LookupIgnoresCaseAndRefusesUnknownNames) {
    EXPECT_EQ(findField("text1"), findField("TEXT1"));
    EXPECT_EQ(findField("baseline1 finish")->id, 188744163);
    for (const char* unknown : {"", "Text31", "Text0", "Number21", "Text 1", "Baseline11 Start", "Nonsense"})
        EXPECT_EQ(findField(unknown), nullptr) << unknown;
    EXPECT_EQ(findField(FieldId{12345}), nullptr);
}

TEST(FieldTable, EveryNameAndIdentifierIsUnique) {
    std::set<std::string> names;
    std::set<FieldId> ids;
    size_t custom = 0;
    for (const auto& f : allTaskFields()) {
        EXPECT_TRUE(names.insert(f.name).second) << f.name;
        EXPECT_TRUE(ids.insert(f.id).second) << f.name;
        custom += f.custom;
    }
    EXPECT_EQ(custom, 30u + 20 + 20 + 10 + 10 + 10 + 10 + 10 + 10);
}
