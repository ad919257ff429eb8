#include "schedule/FieldValues.h"

#include "SmallSchedule.h"
#include "schedule/DateText.h"

#include <gtest/gtest.h>

using namespace nodrava::schedule;
using nodrava::testing::smallSchedule;

namespace {

FieldId id(const char* name) {
    const FieldInfo* f = findField(name);
    EXPECT_NE(f, nullptr) << name;
    return f ? f->id : 0;
}

class FieldValues : public ::testing::Test {
protected:
    void SetUp() override { setDatePattern("%m/%d/%Y"); }
    Project p = smallSchedule();
    Task& sketch = *p.taskByUid(11);
};

}  // namespace

TEST_F(FieldValues, WritesReadBackInTheHostsForm) {
    const struct {
        const char* field;
        const char* written;
        const char* read;
    } cases[] = {
        {"Text1", "Trace A", "Trace A"},
        {"text30", "x", "x"},
        {"Number1", "12.5", "12.5"},
        {"Number2", " -3 ", "-3"},
        {"Number3", "", "0"},
        {"Flag1", "Yes", "Yes"},
        {"Flag2", "true", "Yes"},
        {"Flag3", "No", "No"},
        {"Date1", "3/18/2024 17:00", "03/18/2024 17:00"},
        {"Date2", "NA", "NA"},
        {"Start3", "3/18/2024", "03/18/2024"},
        {"Duration1", "2 days", "2 days"},
        {"Cost1", "100.25", "100.25"},
        {"Name", "Sketch v2", "Sketch v2"},
        {"Constraint Type", "Must Finish On", "Must Finish On"},
        {"Constraint Type", "4", "Start No Earlier Than"},
        {"Constraint Date", "3/1/2024 8:00", "03/01/2024 08:00"},
        {"Deadline", "na", "NA"},
        {"Actual Finish", "3/4/2024 17:00", "03/04/2024 17:00"},
        {"Baseline3 Finish", "3/9/2024", "03/09/2024"},
        {"% Complete", "50%", "50%"},
        {"Duration", "3d", "3 days"},
    };
    for (const auto& c : cases) {
        setFieldText(p, sketch, id(c.field), c.written);
        EXPECT_EQ(fieldText(p, sketch, id(c.field)), c.read) << c.field << " <- " << c.written;
    }
    // Stored in the files' own forms.
    EXPECT_EQ(*sketch.customValue(id("Date1")), "2024-03-18T17:00:00");
    EXPECT_EQ(*sketch.customValue(id("Flag1")), "1");
    EXPECT_EQ(sketch.customValue(id("Flag3")), nullptr);
    EXPECT_EQ(*sketch.customValue(id("Duration1")), "PT16H0M0S");
    EXPECT_EQ(sketch.baseline(3).finish, makeDateTime(2024, 3, 9));
}

TEST_F(FieldValues, ABaselineTheTaskLacksReadsNAAndWritingOneLeavesTheLowerOnesNA) {
    const FieldInfo& finish = fieldInfo(id("Baseline10 Finish"));
    EXPECT_EQ(fieldText(p, sketch, finish.id), "NA");
    EXPECT_EQ(fieldValue(p, sketch, finish).kind, FieldValue::Kind::Empty);
    setFieldText(p, sketch, id("Baseline6 Start"), "3/4/2024");
    EXPECT_EQ(fieldText(p, sketch, id("Baseline6 Start")), "03/04/2024");
    EXPECT_EQ(fieldText(p, sketch, id("Baseline5 Start")), "NA");
    EXPECT_EQ(fieldText(p, sketch, id("Baseline6 Finish")), "NA");
    EXPECT_EQ(fieldText(p, sketch, finish.id), "NA");
}

TEST_F(FieldValues, ConstraintDateAndDeadlineClearWithNA) {
    setFieldText(p, sketch, FieldIds::Deadline, "3/20/2024");
    setFieldText(p, sketch, FieldIds::ConstraintDate, "3/21/2024 9:00");
    EXPECT_EQ(sketch.deadline, makeDateTime(2024, 3, 20));
    EXPECT_EQ(sketch.constraintDate, makeDateTime(2024, 3, 21, 9));
    setFieldText(p, sketch, FieldIds::Deadline, "NA");
    setFieldText(p, sketch, FieldIds::ConstraintDate, "");
    EXPECT_FALSE(sketch.deadline);
    EXPECT_FALSE(sketch.constraintDate);
    EXPECT_EQ(fieldText(p, sketch, FieldIds::Deadline), "NA");
}

TEST_F(FieldValues, ATypedDatePinsAnAutomaticTaskAndMovesAManualOne) {
    setFieldText(p, sketch, FieldIds::Start, "3/6/2024 8:00");
    EXPECT_EQ(sketch.constraintType, ConstraintType::StartNoEarlierThan);
    EXPECT_EQ(sketch.constraintDate, makeDateTime(2024, 3, 6, 8));

    Task& byHand = *p.taskByUid(12);
    byHand.manual = true;
    setFieldText(p, byHand, FieldIds::Finish, "3/8/2024 17:00");
    EXPECT_EQ(byHand.constraintType, ConstraintType::AsSoonAsPossible);
    EXPECT_EQ(byHand.manualFinish, makeDateTime(2024, 3, 8, 17));
    EXPECT_EQ(byHand.finish, makeDateTime(2024, 3, 8, 17));
    setFieldText(p, byHand, FieldIds::Start, "3/11/2024 8:00");  // after its finish
    EXPECT_EQ(byHand.manualStart, makeDateTime(2024, 3, 11, 8));
    EXPECT_EQ(byHand.finish, makeDateTime(2024, 3, 11, 8));
}

TEST_F(FieldValues, BadValuesAreRefusedAndChangeNothing) {
    setFieldText(p, sketch, id("Number1"), "7");
    const struct {
        const char* field;
        const char* value;
    } cases[] = {
        {"Number1", "seven"},
        {"Number1", "7x"},
        {"Flag1", "maybe"},
        {"Date1", "3/45/2024"},
        {"Deadline", "soon"},
        {"Constraint Type", "8"},
        {"Constraint Type", "Whenever"},
        {"% Complete", "150"},
        {"Duration", "-2d"},
        {"Duration1", "2 parsecs"},
        {"ID", "5"},
        {"Unique ID", "1"},
        {"Summary", "Yes"},
        {"Total Slack", "1d"},
        {"Early Start", "3/1/2024"},
        {"Start", "NA"},
    };
    for (const auto& c : cases) {
        const std::string before = fieldText(p, sketch, id(c.field));
        EXPECT_THROW(setFieldText(p, sketch, id(c.field), c.value), FieldValueError) << c.field << " <- " << c.value;
        EXPECT_EQ(fieldText(p, sketch, id(c.field)), before) << c.field;
    }
}

TEST_F(FieldValues, TextFieldsHoldAtMost255Characters) {
    setFieldText(p, sketch, id("Text2"), std::string(255, 'a'));
    EXPECT_THROW(setFieldText(p, sketch, id("Text2"), std::string(256, 'b')), FieldValueError);
    EXPECT_EQ(fieldText(p, sketch, id("Text2")), std::string(255, 'a'));
    // Characters, not bytes: 255 two-byte letters fit, 256 do not.
    std::string letters;
    for (int i = 0; i < 255; ++i) letters += "\xC3\xA9";
    setFieldText(p, sketch, id("Text2"), letters);
    EXPECT_EQ(fieldText(p, sketch, id("Text2")), letters);
    EXPECT_THROW(setFieldText(p, sketch, id("Text2"), letters + "\xC3\xA9"), FieldValueError);
}

TEST_F(FieldValues, UnknownIdentifiersAreErrors) {
    EXPECT_THROW(fieldText(p, sketch, 42), FieldValueError);
    EXPECT_THROW(setFieldText(p, sketch, 42, "x"), FieldValueError);
}

TEST_F(FieldValues, AFirstWriteDefinesTheFieldAndKeepsItsAlias) {
    EXPECT_EQ(p.fieldDefinition(id("Text5")), nullptr);
    setFieldText(p, sketch, id("Text5"), "");  // an empty value defines nothing
    EXPECT_EQ(p.fieldDefinition(id("Text5")), nullptr);
    setFieldText(p, sketch, id("Text5"), "A1");
    ASSERT_NE(p.fieldDefinition(id("Text5")), nullptr);
    EXPECT_EQ(p.fieldDefinition(id("Text5"))->fieldName, "Text5");

    p.ensureFieldDefinition(id("Text6"), "Text6").alias = "Cost Code";
    setFieldText(p, sketch, id("Text6"), "CC");
    EXPECT_EQ(p.fieldDefinition(id("Text6"))->alias, "Cost Code");
    EXPECT_EQ(fieldByName("cost code", p), findField("Text6"));
    EXPECT_EQ(fieldByName("no such field", p), nullptr);
}

TEST_F(FieldValues, BuiltInFieldsShowAsTheHostShowsThem) {
    sketch.totalSlack = 960;
    sketch.critical = true;
    EXPECT_EQ(fieldText(p, sketch, FieldIds::ID), "2");
    EXPECT_EQ(fieldText(p, sketch, FieldIds::UniqueID), "11");
    EXPECT_EQ(fieldText(p, sketch, FieldIds::TotalSlack), "2 days");
    EXPECT_EQ(fieldText(p, sketch, FieldIds::Critical), "Yes");
    EXPECT_EQ(fieldText(p, sketch, FieldIds::Summary), "No");
    EXPECT_EQ(fieldText(p, sketch, FieldIds::Finish), "03/05/2024 17:00");
    EXPECT_EQ(fieldText(p, sketch, FieldIds::ActualStart), "NA");
    EXPECT_EQ(fieldText(p, sketch, FieldIds::ConstraintType), "As Soon As Possible");
}
