#include "schedule/Formula.h"

#include "SmallSchedule.h"
#include "schedule/FieldTable.h"
#include "schedule/FieldValues.h"

#include <gtest/gtest.h>

using namespace nodrava::schedule;
using nodrava::testing::smallSchedule;

TEST(Formula, TheEmptyTextFormulaGivesEmptyText) {
    Project p = smallSchedule();
    setFieldText(p, *p.taskByUid(11), FieldIds::Text1, "old");
    const Formula f = Formula::parse("\"\"", p);
    EXPECT_EQ(f.evaluate(p, *p.taskByUid(11)), "");
    EXPECT_EQ(f.text(), "\"\"");
}

TEST(Formula, LiteralsFieldsAndJoins) {
    Project p = smallSchedule();
    Task& t = *p.taskByUid(11);
    setFieldText(p, t, FieldIds::Text1, "A1");
    p.ensureFieldDefinition(findField("Text2")->id, "Text2").alias = "Phase";
    setFieldText(p, t, findField("Text2")->id, "P2");
    const struct {
        const char* formula;
        const char* value;
    } cases[] = {
        {"\"x\"", "x"},
        {"[Text1]", "A1"},
        {"[text1] & \"-\" & [Name]", "A1-Sketch"},
        {"  [Phase]&[ID]  ", "P22"},
        {"\"say \"\"hi\"\"\"", "say \"hi\""},
        {"[Number1] & \"\"", "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Formula::parse(c.formula, p).evaluate(p, t), c.value) << c.formula;
}

TEST(Formula, AnythingElseIsRefused) {
    const Project p = smallSchedule();
    for (const char* formula : {"", "  ", "abc", "\"open", "[Nope]", "[Text1] + \"x\"", "[Text1", "\"a\" &", "& \"a\"",
                                "\"a\" \"b\"", "IIf([Flag1], \"a\", \"b\")", "1 + 2"})
        EXPECT_THROW(Formula::parse(formula, p), FormulaError) << formula;
}
