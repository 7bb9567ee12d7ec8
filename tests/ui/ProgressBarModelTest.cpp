#include "update/ui/ProgressBarModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every change a bar reports, by name, in order.
struct ChangeLog {
    explicit ChangeLog(ProgressBarModel& bar)
    {
        bar.Subscribe([this](std::string_view name) { names.emplace_back(name); });
    }
    std::vector<std::string> names;
};

const OleColor BarBlue = OleColor::Rgb(70, 153, 255);
const OleColor PanelBlue = OleColor::Rgb(191, 219, 255);

// How the main window's bar was saved.
const PropertyList MainWindowBar {
    {"BorderStyle", std::int32_t {0}}, {"Smooth", true}, {"ForeColor", BarBlue},
    {"BackColor", PanelBlue},          {"Min", std::int32_t {1}},
};

TEST(ProgressBarModel, NewBarHoldsTheCreationValues)
{
    ProgressBarModel bar;
    EXPECT_EQ(bar.Min(), 1);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.ForeColor(), SystemHighlight);
    EXPECT_EQ(bar.Step(), 1);
    EXPECT_EQ(bar.BorderStyle(), BarBorder::None);
    EXPECT_FALSE(bar.Smooth());
    EXPECT_EQ(bar.Orientation(), BarOrientation::Horizontal);
    EXPECT_EQ(bar.BackColor(), OleColor {0});
    EXPECT_EQ(bar.Position(), 0);
}

TEST(ProgressBarModel, MissingNamesLoadTheSavedDefaults)
{
    ProgressBarModel bar;
    bar.SetPosition(42);
    EXPECT_TRUE(bar.LoadProperties({}).empty());
    EXPECT_EQ(bar.BorderStyle(), BarBorder::Thin);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
    EXPECT_EQ(bar.BackColor(), SystemButtonFace);
    EXPECT_EQ(bar.ForeColor(), SystemHighlight);
    EXPECT_EQ(bar.Step(), 1);
    EXPECT_FALSE(bar.Smooth());
    EXPECT_EQ(bar.Orientation(), BarOrientation::Horizontal);
    EXPECT_EQ(bar.Position(), 42);
}

TEST(ProgressBarModel, NewBarSavesWhereCreationDiffersFromTheDefaults)
{
    PropertyList expected {{"BorderStyle", std::int32_t {0}}, {"BackColor", OleColor {0}}, {"Min", std::int32_t {1}}};
    EXPECT_EQ(ProgressBarModel().SaveProperties(), expected);
}

TEST(ProgressBarModel, DefaultsAreLeftOutAndTheRestSavedInOrder)
{
    ProgressBarModel bar;
    bar.LoadProperties({});
    EXPECT_TRUE(bar.SaveProperties().empty());

    bar.SetStep(5);
    bar.SetMax(7);
    bar.SetMin(-3);
    bar.SetBackColor(PanelBlue);
    bar.SetForeColor(BarBlue);
    bar.SetOrientation(BarOrientation::Vertical);
    bar.SetSmooth(true);
    bar.SetBorderStyle(BarBorder::Sunken);
    bar.SetPosition(3);
    PropertyList expected {
        {"BorderStyle", std::int32_t {2}}, {"Smooth", true},        {"Orientation", std::int32_t {1}},
        {"ForeColor", BarBlue},            {"BackColor", PanelBlue}, {"Min", std::int32_t {-3}},
        {"Max", std::int32_t {7}},         {"Step", std::int32_t {5}},
    };
    EXPECT_EQ(bar.SaveProperties(), expected);
}

TEST(ProgressBarModel, MainWindowBarRoundTripsAndTakesItsRunTimeRange)
{
    ProgressBarModel bar;
    EXPECT_TRUE(bar.LoadProperties(MainWindowBar).empty());
    EXPECT_EQ(bar.BorderStyle(), BarBorder::None);
    EXPECT_TRUE(bar.Smooth());
    EXPECT_EQ(bar.ForeColor(), BarBlue);
    EXPECT_EQ(bar.BackColor(), PanelBlue);
    EXPECT_EQ(bar.Min(), 1);
    EXPECT_EQ(bar.SaveProperties(), MainWindowBar);

    bar.SetMin(0);
    bar.SetMax(100);
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.Max(), 100);
}

TEST(ProgressBarModel, LoadingSetsInTheOrderOfReading)
{
    ProgressBarModel bar;
    ChangeLog log(bar);
    PropertyList saved {
        {"Step", std::int32_t {4}},        {"Max", std::int32_t {50}},         {"Min", std::int32_t {5}},
        {"BackColor", PanelBlue},          {"ForeColor", BarBlue},             {"BorderStyle", std::int32_t {2}},
        {"Orientation", std::int32_t {1}}, {"Smooth", true},
    };
    bar.LoadProperties(saved);
    std::vector<std::string> expected {"Smooth", "Orientation", "BorderStyle", "ForeColor",
                                       "BackColor", "Min", "Max", "Step"};
    EXPECT_EQ(log.names, expected);
}

TEST(ProgressBarModel, ValuesOfTheWrongKindTakeTheDefaultAndAreNamed)
{
    ProgressBarModel bar;
    std::vector<std::string> rejected =
        bar.LoadProperties({{"Smooth", std::int32_t {1}}, {"Min", true}, {"ForeColor", BarBlue}, {"Unknown", true}});
    EXPECT_EQ(rejected, (std::vector<std::string> {"Smooth", "Min"}));
    EXPECT_FALSE(bar.Smooth());
    EXPECT_EQ(bar.Min(), 0);
    EXPECT_EQ(bar.ForeColor(), BarBlue);
}

struct SetterCase {
    const char* name;
    std::function<void(ProgressBarModel&)> setToNew;
    std::function<void(ProgressBarModel&)> setToHeld;
};

class Setters : public testing::TestWithParam<SetterCase> {};

TEST_P(Setters, ReportOnlyAChangeAndUnderTheirName)
{
    ProgressBarModel bar;
    ChangeLog log(bar);
    GetParam().setToHeld(bar);
    EXPECT_TRUE(log.names.empty());
    GetParam().setToNew(bar);
    GetParam().setToNew(bar);
    EXPECT_EQ(log.names, std::vector<std::string> {GetParam().name});
}

INSTANTIATE_TEST_SUITE_P(
    Properties, Setters,
    testing::Values(
        SetterCase {"Orientation", [](auto& b) { b.SetOrientation(BarOrientation::Vertical); },
                    [](auto& b) { b.SetOrientation(BarOrientation::Horizontal); }},
        SetterCase {"Min", [](auto& b) { b.SetMin(0); }, [](auto& b) { b.SetMin(1); }},
        SetterCase {"Max", [](auto& b) { b.SetMax(INT_MAX); }, [](auto& b) { b.SetMax(100); }},
        SetterCase {"Smooth", [](auto& b) { b.SetSmooth(true); }, [](auto& b) { b.SetSmooth(false); }},
        SetterCase {"BorderStyle", [](auto& b) { b.SetBorderStyle(BarBorder::Thin); },
                    [](auto& b) { b.SetBorderStyle(BarBorder::None); }},
        SetterCase {"BackColor", [](auto& b) { b.SetBackColor(PanelBlue); }, [](auto& b) { b.SetBackColor({0}); }},
        SetterCase {"ForeColor", [](auto& b) { b.SetForeColor(BarBlue); },
                    [](auto& b) { b.SetForeColor(SystemHighlight); }},
        SetterCase {"Position", [](auto& b) { b.SetPosition(-7); }, [](auto& b) { b.SetPosition(0); }},
        SetterCase {"Step", [](auto& b) { b.SetStep(10); }, [](auto& b) { b.SetStep(1); }}),
    [](const testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

struct RemadeCase {
    const char* name;
    std::function<void(ProgressBarModel&)> change;
};

class Remade : public testing::TestWithParam<RemadeCase> {};

TEST_P(Remade, KeepsPositionBorderAndColours)
{
    ProgressBarModel bar;
    bar.LoadProperties(MainWindowBar);
    bar.SetBorderStyle(BarBorder::Sunken);
    bar.SetPosition(64);
    ChangeLog log(bar);
    GetParam().change(bar);
    EXPECT_EQ(log.names, std::vector<std::string> {GetParam().name});
    EXPECT_EQ(bar.Position(), 64);
    EXPECT_EQ(bar.BorderStyle(), BarBorder::Sunken);
    EXPECT_EQ(bar.ForeColor(), BarBlue);
    EXPECT_EQ(bar.BackColor(), PanelBlue);
}

INSTANTIATE_TEST_SUITE_P(Changes, Remade,
                         testing::Values(RemadeCase {"Smooth", [](auto& b) { b.SetSmooth(false); }},
                                         RemadeCase {"Orientation",
                                                     [](auto& b) { b.SetOrientation(BarOrientation::Vertical); }}),
                         [](const testing::TestParamInfo<RemadeCase>& info) { return std::string(info.param.name); });

ProgressBarModel BarAt(std::int32_t min, std::int32_t max, std::int32_t position)
{
    ProgressBarModel bar;
    bar.SetMin(min);
    bar.SetMax(max);
    bar.SetPosition(position);
    return bar;
}

struct StepCase {
    const char* name;
    std::int32_t min;
    std::int32_t max;
    std::int32_t position;
    std::int32_t step;
    std::int32_t expected;
};

class StepIt : public testing::TestWithParam<StepCase> {};

TEST_P(StepIt, MovesThePosition)
{
    const StepCase& c = GetParam();
    ProgressBarModel bar = BarAt(c.min, c.max, c.position);
    bar.SetStep(c.step);
    bar.StepIt();
    EXPECT_EQ(bar.Position(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepIt,
    testing::Values(StepCase {"AddsTheStep", 0, 100, 10, 5, 15},
                    StepCase {"ReachesMax", 0, 100, 95, 5, 100},
                    StepCase {"WrapsPastMaxToMin", 0, 100, 98, 5, 0},
                    StepCase {"NegativeStepBelowMinWrapsToMax", 10, 20, 11, -3, 20},
                    StepCase {"StepsFromTheClampedPosition", 0, 100, -40, 5, 5},
                    StepCase {"WrapsAtTheEndOfThe32BitRange", INT_MIN, INT_MAX, INT_MAX, 1, INT_MIN},
                    StepCase {"EmptyRangeStaysAtMin", 5, 5, 5, 1, 5}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// The stepped position is the property's: setting the old value again is a change.
TEST(ProgressBarModel, StepItKeepsThePropertyCurrent)
{
    ProgressBarModel bar;
    bar.SetPosition(10);
    bar.StepIt();
    ChangeLog log(bar);
    bar.SetPosition(10);
    EXPECT_EQ(log.names, std::vector<std::string> {"Position"});
}

struct FillCase {
    const char* name;
    std::int32_t min;
    std::int32_t max;
    std::int32_t position;
    int length;
    int expected;
};

class Filled : public testing::TestWithParam<FillCase> {};

TEST_P(Filled, CoversItsShareOfTheBar)
{
    const FillCase& c = GetParam();
    EXPECT_EQ(BarAt(c.min, c.max, c.position).FilledLength(c.length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Filled,
    testing::Values(FillCase {"Half", 0, 100, 50, 607, 304},
                    FillCase {"RoundsToTheNearestPixel", 0, 3, 1, 100, 33},
                    FillCase {"BelowTheRangeIsEmpty", 0, 100, -20, 200, 0},
                    FillCase {"AboveTheRangeIsFull", 0, 100, 150, 200, 200},
                    FillCase {"OffsetRange", 1, 101, 51, 200, 100},
                    FillCase {"EmptyRangeDrawsNothing", 5, 5, 5, 200, 0},
                    FillCase {"ReversedRangeDrawsNothing", 100, 0, 50, 200, 0},
                    FillCase {"Whole32BitRange", INT_MIN, INT_MAX, 0, 1000, 500},
                    FillCase {"Whole32BitRangeAtItsTop", INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX}),
    [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

} // namespace
