// A row marked sound holds the figures that unbounded integers give: plans
// whose figures leave 32 bits are replayed here in 64-bit arithmetic, and
// every sound row must match that replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/engine/annuity.h"
#include "calc/engine/calendar.h"
#include "calc/engine/plan.h"

namespace {

// One row's figures summed over both parts, held in 64 bits so that values beyond 32 bits keep
// their true size. The members start at zero because Pay and Next add to them.
struct ExactRow {
    int64_t payment = 0, principal = 0, interest = 0, unpaidInterest = 0, balance = 0;
};

// A plan by its rules in 64 bits, both parts of it, driven by the dates and
// kinds of the engine's rows (dates never leave 32 bits). An instalment
// that leaves 32 bits has no exact figure in the engine's Annuity, so that
// part's replay stops there: no later row that shows it may be sound.
class ExactReplay {
public:
    // The replay carries state: the constructor sets up both parts as they stand before the first
    // row, and Next must then be given the plan's rows once each and in order. A single bonus
    // month makes the bonus interval twelve months; otherwise it is six.
    ExactReplay(RepaymentMethod method, const LoanTerms& terms, const PlanOptions& options)
        : method_(method), options_(options), rate_(terms.annualRate),
          calendar_(BuildCalendar(terms.startYear, PeriodMode::Monthly)),
          bonusMonths_(BonusMonthBits(options.bonusMonths)),
          bonusInterval_(options.bonusMonths.size() == 1 ? 12 : 6)
    {
        monthly_.balance = terms.amountYen - options.bonusYen;
        monthly_.remaining = terms.paymentCount;
        Spread(monthly_, MonthlyRate());
        if (options.bonusYen > 0) {
            bonus_.balance = options.bonusYen;
            // BonusRowCount reads bonusMonths_, which the initialiser list has filled by now.
            // Without a bonus amount the part keeps a remaining count of 0, and Next passes it
            // over.
            bonus_.remaining = BonusRowCount(terms, bonusMonths_);
            Spread(bonus_, BonusRate());
        }
    }

    // The exact figures of the row, or nothing where a part it shows has
    // no exact figure.
    std::optional<ExactRow> Next(const ScheduleRow& row)
    {
        ExactRow exact;
        bool known = true;
        if (row.kind == RowKind::Prepayment) {
            known = Prepay(exact);
        } else {
            // The rate changes before the interest is worked out, so a row in the month of the
            // change is already charged at the new rate.
            TakeRateChange(row);
            if (monthly_.remaining > 0) {
                known = Pay(monthly_, MonthlyRate(), 60, MonthlyInterest(row), exact);
            }
            // Bit m stands for month m, so June tests 1 << 6 = 64.
            if (bonus_.remaining > 0 && (bonusMonths_ >> row.month & 1u) != 0) {
                // Pay stands to the left of && so that it runs even when the monthly part has no
                // exact figure; the other way round the bonus part would miss a row and its counts
                // would fall behind. The reviews after 60, 10 and 5 rows all mean five years: 60 x
                // 1, 10 x 6 and 5 x 12 months.
                known = Pay(bonus_, BonusRate(), bonusInterval_ == 6 ? 10 : 5, BonusInterest(row),
                            exact) && known;
            }
        }
        // The unpaid interest and the balance cover both parts on every row, so an unfinished part
        // without exact figures spoils even a row in which it pays nothing. A part that has been
        // paid off adds 0 and no longer counts.
        for (const Part* part : {&monthly_, &bonus_}) {
            known = known && (part->remaining <= 0 || part->known);
            exact.unpaidInterest += part->unpaid;
            exact.balance += part->balance;
        }
        return known ? std::optional<ExactRow>(exact) : std::nullopt;
    }

private:
    // One part of the loan with its own instalment and row counts. For equal principal the
    // instalment is the share of principal without interest, for equal payment the whole payment.
    // Spread and Pay only combine known with &&, so it never turns true again once a figure is
    // lost.
    struct Part {
        int64_t balance = 0, unpaid = 0, instalment = 0;
        int32_t remaining = 0, paid = 0;
        // The yearly rate the instalment was worked out for. Review compares it with rate_ to see
        // whether a new instalment is due.
        double instalmentRate = 0.0;
        // Set by a rate change and cleared at the part's own next row, which for the bonus part
        // may come months later.
        bool reviewDue = false;
        bool known = true;
    };

    double MonthlyRate() const { return rate_ * kOneTwelfth; }
    double BonusRate() const { return bonusInterval_ == 6 ? rate_ * 0.5 : rate_; }

    // Equal payment is charged by twelfths whatever basis the options name; the choice matters for
    // equal principal alone.
    bool ByTwelfths() const
    {
        return method_ == RepaymentMethod::EqualPayment || options_.interest == InterestBasis::Twelfths;
    }

    // A truncated interest, or nothing beyond 2^53, where doubles hold no
    // exact whole number.
    static std::optional<int64_t> Whole(double x)
    {
        // The comparison is false for NaN and for infinity as well, so neither reaches the cast,
        // which is undefined for values that int64_t cannot hold.
        return std::fabs(x) < 0x1p53 ? std::optional<int64_t>(static_cast<int64_t>(x)) : std::nullopt;
    }

    std::optional<int64_t> ByDays(int64_t balance, int32_t days) const
    {
        // The order of the steps decides the last bit, which truncation can turn into a whole yen.
        // For 10,000,000 at 3 % over 31 days of a 366-day year, 300,000 / 366 x 31 = 25,409.8 is
        // charged as 25,409.
        return Whole(((static_cast<double>(balance) * rate_) / calendar_.daysInYear) * days);
    }

    std::optional<int64_t> MonthlyInterest(const ScheduleRow& row) const
    {
        // The yearly rate is applied before the twelfth: 10,000,000 at 3 % gives 25,000 this way,
        // but 24,999 if the rate is cut to a twelfth first.
        const double yearly = static_cast<double>(monthly_.balance) * rate_;
        return ByTwelfths() ? Whole(yearly * kOneTwelfth)
                            : ByDays(monthly_.balance, calendar_.DaysIn(row.month));
    }

    // A bonus row is charged for the months since the previous one; the
    // first for the months up to and including it.
    std::optional<int64_t> BonusInterest(const ScheduleRow& row) const
    {
        const int32_t months = bonus_.paid == 0 ? row.period : bonusInterval_;
        if (!ByTwelfths()) {
            int32_t days = 0;
            // Counts back from the row's own month. Adding 12 keeps the index from going negative:
            // one step back from January is (1 - 1 - 1 + 12) % 12 + 1 = 12, December.
            for (int32_t back = 0; back < months; ++back) {
                days += calendar_.DaysIn((row.month - 1 - back + 12) % 12 + 1);
            }
            return ByDays(bonus_.balance, days);
        }
        const double yearly = static_cast<double>(bonus_.balance) * rate_;
        // A first period shorter than the interval is charged in twelfths, three of them if the
        // first bonus row is period 3. A full half year uses 0.5, which a double holds exactly,
        // unlike a twelfth.
        return Whole(months < bonusInterval_ ? (yearly * kOneTwelfth) * months
                     : bonusInterval_ == 6   ? yearly * 0.5
                                             : yearly);
    }

    void Spread(Part& part, double periodRate) const
    {
        part.instalmentRate = rate_;
        if (method_ == RepaymentMethod::EqualPrincipal) {
            // The integer quotient leaves a remainder for the last row to repay: 10,000 over 3
            // rows gives 3,333 twice and then 3,334. The check on remaining prevents a division by
            // zero for a part without rows.
            part.instalment = part.remaining > 0 ? part.balance / part.remaining : 0;
            return;
        }
        const std::optional<int64_t> instalment = ExactAnnuity(part, periodRate);
        part.known = part.known && instalment.has_value();
        part.instalment = instalment.value_or(0);
    }

    static std::optional<int64_t> ExactAnnuity(const Part& part, double periodRate)
    {
        // Annuity takes a 32-bit amount, so the cast would change a larger balance. A balance can
        // grow, because an instalment below the interest due gives a negative principal in Pay
        // when unpaid interest is not carried.
        if (part.balance > INT32_MAX) {
            return std::nullopt;
        }
        const Yen instalment = Annuity(static_cast<int32_t>(part.balance), periodRate, part.remaining);
        return instalment.inRange ? std::optional<int64_t>(instalment.value) : std::nullopt;
    }

    void TakeRateChange(const ScheduleRow& row)
    {
        for (const RateChange& change : options_.rateChanges) {
            if (change.date.year == row.year && change.date.month == row.month) {
                rate_ = change.annualRate;
                monthly_.reviewDue = bonus_.reviewDue = options_.review == Review::Each;
                // Carrying starts with the first rate change under the five-year rule and then
                // stays on.
                carryUnpaid_ = options_.review == Review::FiveYear;
            }
        }
    }

    void Review(Part& part, double periodRate, int32_t rowsPerReview) const
    {
        if (options_.review == Review::Each) {
            if (part.reviewDue) {
                part.reviewDue = false;
                Spread(part, periodRate);
            }
            return;
        }
        // Under the five-year rule a part is reviewed when a full five years of its rows are paid,
        // and then only if the rate differs from the one behind its instalment. The test for 0 is
        // needed because 0 % rowsPerReview is 0 too.
        if (part.paid == 0 || part.paid % rowsPerReview != 0 || rate_ == part.instalmentRate) {
            return;
        }
        const std::optional<int64_t> instalment = ExactAnnuity(part, periodRate);
        // The instalment may rise to 1.25 times the former one, truncated: 33,333 allows 41,666.
        // If the new annuity is higher, or has no exact figure, the cap is paid and instalmentRate
        // stays old, so that the next review tries again.
        const auto cap = static_cast<int64_t>(static_cast<double>(part.instalment) * 1.25);
        if (!instalment || cap < *instalment) {
            part.instalment = cap;  // still owed the new rate
        } else {
            part.instalment = *instalment;
            part.instalmentRate = rate_;
        }
    }

    // Adds the part's row to the row; false when the row has no exact
    // figure. An interest without one leaves the balance of an
    // equal-payment part without one too.
    bool Pay(Part& part, double periodRate, int32_t rowsPerReview, std::optional<int64_t> interest,
             ExactRow& row) const
    {
        if (method_ == RepaymentMethod::EqualPayment) {
            Review(part, periodRate, rowsPerReview);
            part.known = part.known && interest.has_value();
        }
        const int64_t due = interest.value_or(0) + part.unpaid;
        int64_t payment = 0, principal = 0, charged = due;
        // This comes first because the last row clears whatever is left, including the yen that
        // truncation left behind. In all four branches the payment equals principal plus charged.
        if (part.remaining <= 1) {
            principal = part.balance;
            payment = due + part.balance;
            part.unpaid = 0;
        } else if (method_ == RepaymentMethod::EqualPrincipal) {
            principal = part.instalment;
            payment = part.instalment + due;
        } else if (carryUnpaid_ && part.instalment < due) {
            // The instalment does not cover the interest, so no principal is repaid. With 50,000
            // due and an instalment of 40,000, the other 10,000 is added to the next row's due.
            payment = part.instalment;
            charged = part.instalment;
            part.unpaid = due - part.instalment;
        } else {
            principal = part.instalment - due;
            payment = part.instalment;
            part.unpaid = 0;
        }
        part.balance -= principal;
        --part.remaining;
        ++part.paid;
        row.payment += payment;
        row.principal += principal;
        row.interest += charged;
        return part.known && interest.has_value();
    }

    // Reducing or repaying the monthly part in full; unpaid interest is
    // paid first.
    bool Prepay(ExactRow& row)
    {
        // Prepayments are taken in the order of the options, which must therefore be the order of
        // the plan's prepayment rows; at() throws if there are more rows than entries.
        const Prepayment& prepayment = options_.prepayments.at(prepayments_++);
        EXPECT_EQ(prepayment.mode, PrepaymentMode::Reduce) << "the replay reduces only";
        Part& part = monthly_;
        row.interest = std::min(part.unpaid, prepayment.amountYen);
        part.unpaid -= row.interest;
        const int64_t available = prepayment.amountYen - row.interest;
        // At most the balance is repaid, so a larger prepayment is not used up. If unpaid interest
        // remains, available is 0 and the balance does not move.
        row.principal = part.unpaid == 0 && available >= part.balance ? part.balance : available;
        part.balance -= row.principal;
        // After a full repayment remaining is 0 and Next's loop skips the part, so this flag alone
        // still tells that the figures were not exact.
        const bool known = part.known;
        if (part.balance == 0) {
            part.remaining = 0;
        } else {
            Spread(part, MonthlyRate());
        }
        row.payment = row.principal + row.interest;
        return known;
    }

    RepaymentMethod method_;
    PlanOptions options_;
    double rate_;
    RepaymentCalendar calendar_;
    uint32_t bonusMonths_;
    int32_t bonusInterval_;
    Part monthly_;
    Part bonus_;
    std::size_t prepayments_ = 0;
    bool carryUnpaid_ = false;
};

// The inputs of one plan as typed texts, so that a case passes through the same reading as user
// input. Prepayments must use the reduce mode, the only one that Prepay follows.
struct ExactCase {
    const char* name;
    RepaymentMethod method;
    FieldTexts terms;
    std::vector<PrepaymentTexts> prepayments;
    std::vector<RateChangeTexts> rateChanges;
    Review review;
    InterestBasis interest;
    std::string_view bonus = {};  // none: no bonus part
};

// Plans whose unpaid interest, instalment or interest leaves 32 bits, and
// plans whose later rows go on from an exact balance.
const ExactCase kExactCases[] = {
    {"unpaid interest carried past 2^31 under the five-year rule", RepaymentMethod::EqualPayment,
     {"100000", "2025", "1", "1", "1000"}, {}, {{"2026.1", "100"}}, Review::FiveYear,
     InterestBasis::Days},
    {"a reducing prepayment after instalments beyond 32 bits", RepaymentMethod::EqualPayment,
     {"100000", "2025", "1", "20", "1000"}, {{"2030.1", "40000", "reduce"}}, {{"2027.1", "2577"}},
     Review::Each, InterestBasis::Days},
    {"an instalment back in range, computed from a balance that was not exact",
     RepaymentMethod::EqualPayment, {"100000", "2025", "1", "20", "1000"}, {},
     {{"2027.1", "2577"}, {"2028.1", "1"}}, Review::Each, InterestBasis::Days},
    {"equal principal at a huge rate: interest beyond 32 bits, the balance exact",
     RepaymentMethod::EqualPrincipal, {"100000", "2025", "1", "999999", "1000"}, {}, {},
     Review::Each, InterestBasis::Days},
    {"equal principal by twelfths after a huge rate change", RepaymentMethod::EqualPrincipal,
     {"100000", "2025", "1", "1", "360"}, {}, {{"2026.1", "9999"}}, Review::Each,
     InterestBasis::Twelfths},
    {"equal payment at an infinite rate", RepaymentMethod::EqualPayment,
     {"1", "2025", "1", "1e999", "12"}, {}, {}, Review::Each, InterestBasis::Days},
    {"a bonus part whose instalment leaves 32 bits, and a prepayment after it",
     RepaymentMethod::EqualPayment, {"100000", "2025", "1", "2", "420"}, {{"2030.1", "40000", "reduce"}},
     {{"2027.1", "2577"}}, Review::Each, InterestBasis::Days, "50000"},
    {"both parts carrying unpaid interest under the five-year rule", RepaymentMethod::EqualPayment,
     {"100000", "2025", "1", "1", "420"}, {}, {{"2026.1", "100"}}, Review::FiveYear,
     InterestBasis::Days, "50000"},
    {"equal principal with a bonus part, its interest beyond 32 bits for a year",
     RepaymentMethod::EqualPrincipal, {"100000", "2025", "4", "1", "360"}, {},
     {{"2026.1", "9999"}, {"2027.1", "1"}}, Review::Each, InterestBasis::Days, "50000"},
    {"the same by twelfths", RepaymentMethod::EqualPrincipal, {"100000", "2025", "4", "1", "360"},
     {}, {{"2026.1", "9999"}, {"2027.1", "1"}}, Review::Each, InterestBasis::Twelfths, "50000"},
};

void CheckSoundRowsAreExact(const ExactCase& c)
{
    const LoanTerms terms = TermsFromFields(c.method, c.terms);
    PlanTexts texts;
    texts.prepayments = c.prepayments;
    texts.rateChanges = c.rateChanges;
    texts.review = c.review;
    texts.interest = c.interest;
    texts.bonus = c.bonus;
    const auto options = PlanOptionsFromTexts(c.method, texts);
    ASSERT_TRUE(std::holds_alternative<PlanOptions>(options));
    const auto computed = ComputePlan(c.method, terms, std::get<PlanOptions>(options));
    ASSERT_TRUE(std::holds_alternative<Plan>(computed));
    const Plan& plan = std::get<Plan>(computed);
    ExactReplay exact(c.method, terms, std::get<PlanOptions>(options));
    bool unsoundSeen = false;
    int soundRows = 0;
    int soundAfterUnsound = 0;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const ScheduleRow& row = plan.rows[i];
        // Next runs for unsound rows too, before they are skipped; otherwise the replay would fall
        // out of step with the plan.
        const std::optional<ExactRow> expected = exact.Next(row);
        SCOPED_TRACE("row " + std::to_string(i + 1));
        unsoundSeen = unsoundSeen || !row.sound;
        if (!row.sound) {
            continue;
        }
        ++soundRows;
    soundAfterUnsound += unsoundSeen ? 1 : 0;
        ASSERT_TRUE(expected.has_value()) << "sound, but no exact figure exists";
        EXPECT_EQ(row.payment, expected->payment);
        EXPECT_EQ(row.principal, expected->principal);
        EXPECT_EQ(row.interest, expected->interest);
        EXPECT_EQ(row.unpaidInterest, expected->unpaidInterest);
        // Later rows follow from this balance, so a mismatch ends the case here instead of failing
        // again on each of them.
        ASSERT_EQ(row.balance, expected->balance);
    }
    EXPECT_TRUE(unsoundSeen) << "the plan is meant to leave 32 bits";
    EXPECT_TRUE(soundRows > 0 || !std::isfinite(terms.annualRate)) << "no row was compared";
    if (c.method == RepaymentMethod::EqualPrincipal) {
        // The principal share does not depend on the interest, so an interest beyond 32 bits
        // spoils its own row but not the balance after it.
        EXPECT_GT(soundAfterUnsound, 0) << "rows from an exact balance stay sound";
    }
}

TEST(ScheduleExactness, EverySoundRowHoldsTheExactFigures)
{
    for (const ExactCase& c : kExactCases) {
        SCOPED_TRACE(c.name);
        // A failed ASSERT returns from the helper only, so the remaining cases still run.
        CheckSoundRowsAreExact(c);
    }
}

}  // namespace
