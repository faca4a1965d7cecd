#include "calc/engine/plan_options.h"

#include <gtest/gtest.h>

#include <string>

namespace {

PlanOptions Read(const PlanTexts& texts, RepaymentMethod method = RepaymentMethod::EqualPayment)
{
    auto read = PlanOptionsFromTexts(method, texts);
    if (const auto* error = std::get_if<PlanError>(&read)) {
        ADD_FAILURE() << error->option << ": " << error->message;
        return {};
    }
    return std::get<PlanOptions>(read);
}

}  // namespace

TEST(ReadYearMonth, TheListingsFormAndTheIsoForm)
{
    const struct Case {
        const char* text;
        std::optional<YearMonth> date;
    } cases[] = {
        {"2030.1", YearMonth{2030, 1}}, {"2030.12", YearMonth{2030, 12}},
        {"2030-01", YearMonth{2030, 1}}, {"999.12", YearMonth{999, 12}},
        {"2030.13", std::nullopt},      {"2030.0", std::nullopt},
        {"0.5", std::nullopt},          {"2030", std::nullopt},
        {"2030/1", std::nullopt},       {"2030.1.1", std::nullopt},
        {"10082.3", YearMonth{10082, 3}},  // the last rows of a loan from 9999
        {"123456.1", std::nullopt},     {" 2030.1", std::nullopt},
        {"2030.", std::nullopt},        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<YearMonth> date = ReadYearMonth(c.text);
        ASSERT_EQ(date.has_value(), c.date.has_value());
        if (date) {
            EXPECT_EQ(*date, *c.date);
        }
    }
}

TEST(PlanOptionsFromTexts, ReadsEveryOption)
{
    PlanTexts texts;
    texts.bonus = "300";
    texts.bonusMonths = "7,12";
    texts.prepayments = {"2030.1:100", "2031-06:50:reduce", "2032.3:1:shorten"};
    texts.rateChanges = {"2035.1:3.8"};
    texts.review = Review::FiveYear;
    const PlanOptions options = Read(texts);
    EXPECT_EQ(options.bonusYen, 3'000'000);
    EXPECT_EQ(options.bonusMonths, (std::vector<int32_t>{7, 12}));
    ASSERT_EQ(options.prepayments.size(), 3u);
    EXPECT_EQ(options.prepayments[0].date, (YearMonth{2030, 1}));
    EXPECT_EQ(options.prepayments[0].amountYen, 1'000'000);
    EXPECT_EQ(options.prepayments[0].mode, PrepaymentMode::Shorten);
    EXPECT_EQ(options.prepayments[1].date, (YearMonth{2031, 6}));
    EXPECT_EQ(options.prepayments[1].mode, PrepaymentMode::Reduce);
    EXPECT_EQ(options.prepayments[2].mode, PrepaymentMode::Shorten);
    ASSERT_EQ(options.rateChanges.size(), 1u);
    EXPECT_EQ(options.rateChanges[0].annualRate, 3.8 * 0.01);
    EXPECT_EQ(options.review, Review::FiveYear);

    EXPECT_EQ(options.interest, InterestBasis::Days);
    texts.interest = InterestBasis::Twelfths;
    EXPECT_EQ(Read(texts, RepaymentMethod::EqualPrincipal).interest, InterestBasis::Twelfths);

    // No texts: the plain schedule, bonus months at their default.
    EXPECT_EQ(Read({}).bonusMonths, (std::vector<int32_t>{6, 12}));
    texts = {};
    texts.bonusMonths = "12";
    EXPECT_EQ(Read(texts).bonusMonths, (std::vector<int32_t>{12}));
    texts = {};
    texts.bonus = "0";  // no bonus part, as a lender's table starts
    EXPECT_EQ(Read(texts).bonusYen, 0);
}

TEST(MakesPlan, OnlyOptionsThatChangeRows)
{
    const auto with = [](auto change) {
        PlanOptions options;
        change(options);
        return options;
    };
    const struct Case {
        const char* name;
        PlanOptions options;
        bool plan;
    } cases[] = {
        {"none", {}, false},
        {"a bonus part", with([](PlanOptions& o) { o.bonusYen = 1; }), true},
        {"bonus months alone", with([](PlanOptions& o) { o.bonusMonths = {3}; }), false},
        {"the five-year review alone", with([](PlanOptions& o) { o.review = Review::FiveYear; }),
         false},
        {"a prepayment", with([](PlanOptions& o) { o.prepayments.push_back({{2030, 1}, 1}); }),
         true},
        {"a rate change", with([](PlanOptions& o) { o.rateChanges.push_back({{2030, 1}, 0.01}); }),
         true},
        {"interest by twelfths",
         with([](PlanOptions& o) { o.interest = InterestBasis::Twelfths; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakesPlan(c.options), c.plan);
    }
}

TEST(PlanOptionsFromTexts, RatesAreCutAsTheMethodsRateFieldCutsThem)
{
    PlanTexts texts;
    texts.rateChanges = {"2030.1:3.1415926"};
    EXPECT_EQ(Read(texts).rateChanges[0].annualRate, 3.1415926 * 0.01);
    EXPECT_EQ(Read(texts, RepaymentMethod::EqualPrincipal).rateChanges[0].annualRate,
              3.1415 * 0.01);
}

TEST(PlanOptionsFromTexts, AnUnreadableTextNamesItsOption)
{
    const struct Case {
        const char* option;
        const char* text;
    } cases[] = {
        {"--bonus", "1,000"},
        {"--bonus", " "},
        {"--bonus", "100001"},            // beyond the amount field
        {"--bonus-months", "1,6,12"},
        {"--bonus-months", "6,13"},
        {"--bonus-months", "6,"},
        {"--prepay", "2030.1"},           // no amount
        {"--prepay", "2030.1:0"},
        {"--prepay", "2030.1:100:later"},
        {"--prepay", "2030.13:100"},
        {"--rate-change", "2030.1:0"},
        {"--rate-change", "2030.1"},
        {"--rate-change", "soon:2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.text);
        PlanTexts texts;
        const std::string_view option = c.option;
        if (option == "--bonus") {
            texts.bonus = c.text;
        } else if (option == "--bonus-months") {
            texts.bonusMonths = c.text;
        } else if (option == "--prepay") {
            texts.prepayments = {c.text};
        } else {
            texts.rateChanges = {c.text};
        }
        const auto read = PlanOptionsFromTexts(RepaymentMethod::EqualPayment, texts);
        ASSERT_TRUE(std::holds_alternative<PlanError>(read));
        EXPECT_EQ(std::get<PlanError>(read).option, c.option);
        EXPECT_NE(std::get<PlanError>(read).message.find(c.text), std::string::npos);
    }
}
