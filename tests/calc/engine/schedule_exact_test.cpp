// A row marked sound holds the figures that unbounded integers give: plans
// whose figures leave 32 bits are replayed here in 64-bit arithmetic, and
// every sound row must match that replay.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "calc/engine/annuity.h"
#include "calc/engine/calendar.h"
#include "calc/engine/plan.h"

namespace {

struct ExactRow {
    int64_t payment = 0, principal = 0, interest = 0, unpaidInterest = 0, balance = 0;
};

// The monthly part of a plan without a bonus part, by the plan rules, in
// 64 bits. An instalment that leaves 32 bits has no exact figure in the
// engine's Annuity, so the replay stops there: no later row may be sound.
class ExactReplay {
public:
    ExactReplay(RepaymentMethod method, const LoanTerms& terms, const PlanOptions& options)
        : method_(method), options_(options), rate_(terms.annualRate), balance_(terms.amountYen),
          remaining_(terms.paymentCount),
          calendar_(BuildCalendar(terms.startYear, PeriodMode::Monthly)),
          year_(terms.startYear), month_(terms.startMonth)
    {
        Spread();
    }

    // The exact figures of the next row of the given kind, or nothing once
    // the replay has stopped.
    std::optional<ExactRow> Next(RowKind kind)
    {
        if (!known_) {
            return std::nullopt;
        }
        const std::optional<ExactRow> row = kind == RowKind::Prepayment ? Prepay() : Pay();
        if (kind != RowKind::Prepayment) {
            if (++month_ > 12) {
                month_ = 1;
                ++year_;
            }
        }
        return known_ ? row : std::nullopt;
    }

private:
    int64_t Interest() const
    {
        const double yearly = static_cast<double>(balance_) * rate_;
        if (method_ == RepaymentMethod::EqualPayment ||
            options_.interest == InterestBasis::Twelfths) {
            return static_cast<int64_t>(yearly * kOneTwelfth);
        }
        return static_cast<int64_t>((yearly / calendar_.daysInYear) * calendar_.DaysIn(month_));
    }

    std::optional<int64_t> ExactAnnuity() const
    {
        if (balance_ > INT32_MAX) {
            return std::nullopt;
        }
        const Yen instalment =
            Annuity(static_cast<int32_t>(balance_), rate_ * kOneTwelfth, remaining_);
        return instalment.inRange ? std::optional<int64_t>(instalment.value) : std::nullopt;
    }

    void Spread()
    {
        instalmentRate_ = rate_;
        if (method_ == RepaymentMethod::EqualPrincipal) {
            instalment_ = remaining_ > 0 ? balance_ / remaining_ : 0;
            return;
        }
        const std::optional<int64_t> instalment = ExactAnnuity();
        known_ = known_ && instalment.has_value();
        instalment_ = instalment.value_or(0);
    }

    void TakeRateChange()
    {
        for (const RateChange& change : options_.rateChanges) {
            if (change.date.year == year_ && change.date.month == month_) {
                rate_ = change.annualRate;
                reviewDue_ = options_.review == Review::Each;
                carryUnpaid_ = options_.review == Review::FiveYear;
            }
        }
    }

    void Review()
    {
        if (options_.review == Review::Each) {
            if (reviewDue_) {
                reviewDue_ = false;
                Spread();
            }
            return;
        }
        if (paid_ == 0 || paid_ % 60 != 0 || rate_ == instalmentRate_) {
            return;
        }
        const std::optional<int64_t> instalment = ExactAnnuity();
        const auto cap = static_cast<int64_t>(static_cast<double>(instalment_) * 1.25);
        if (!instalment || cap < *instalment) {
            instalment_ = cap;  // still owed the new rate
        } else {
            instalment_ = *instalment;
            instalmentRate_ = rate_;
        }
    }

    std::optional<ExactRow> Pay()
    {
        TakeRateChange();
        if (method_ == RepaymentMethod::EqualPayment) {
            Review();
        }
        if (!known_) {
            return std::nullopt;
        }
        ExactRow row;
        const int64_t due = Interest() + unpaid_;
        row.interest = due;
        if (remaining_ <= 1) {
            row.principal = balance_;
            row.payment = due + balance_;
            balance_ = 0;
            unpaid_ = 0;
        } else if (method_ == RepaymentMethod::EqualPrincipal) {
            row.principal = instalment_;
            row.payment = instalment_ + due;
            balance_ -= instalment_;
        } else if (carryUnpaid_ && instalment_ < due) {
            row.payment = instalment_;
            row.interest = instalment_;
            unpaid_ = due - instalment_;
        } else {
            row.principal = instalment_ - due;
            row.payment = instalment_;
            balance_ -= row.principal;
            unpaid_ = 0;
        }
        --remaining_;
        ++paid_;
        row.unpaidInterest = unpaid_;
        row.balance = balance_;
        return row;
    }

    // Reducing or repaying in full; unpaid interest is paid first.
    std::optional<ExactRow> Prepay()
    {
        const Prepayment& prepayment = options_.prepayments.at(prepayments_++);
        EXPECT_EQ(prepayment.mode, PrepaymentMode::Reduce) << "the replay reduces only";
        ExactRow row;
        row.interest = std::min(unpaid_, prepayment.amountYen);
        unpaid_ -= row.interest;
        const int64_t available = prepayment.amountYen - row.interest;
        row.principal = unpaid_ == 0 && available >= balance_ ? balance_ : available;
        balance_ -= row.principal;
        if (balance_ == 0) {
            remaining_ = 0;
        } else {
            Spread();
        }
        row.payment = row.principal + row.interest;
        row.unpaidInterest = unpaid_;
        row.balance = balance_;
        return row;
    }

    RepaymentMethod method_;
    PlanOptions options_;
    double rate_;
    int64_t balance_;
    int32_t remaining_;
    RepaymentCalendar calendar_;
    int32_t year_, month_;
    std::size_t prepayments_ = 0;
    int64_t instalment_ = 0;
    double instalmentRate_ = 0.0;
    int64_t unpaid_ = 0;
    int32_t paid_ = 0;
    bool reviewDue_ = false;
    bool carryUnpaid_ = false;
    bool known_ = true;
};

struct ExactCase {
    const char* name;
    RepaymentMethod method;
    FieldTexts terms;
    std::vector<std::string_view> prepayments;
    std::vector<std::string_view> rateChanges;
    Review review;
    InterestBasis interest;
};

// Plans whose unpaid interest, instalment or interest leaves 32 bits, and
// plans whose later rows go on from an exact balance.
const ExactCase kExactCases[] = {
    {"unpaid interest carried past 2^31 under the five-year rule", RepaymentMethod::EqualPayment,
     {"100000", "2025", "1", "1", "1000"}, {}, {"2026.1:100"}, Review::FiveYear,
     InterestBasis::Days},
    {"a reducing prepayment after instalments beyond 32 bits", RepaymentMethod::EqualPayment,
     {"100000", "2025", "1", "20", "1000"}, {"2030.1:40000:reduce"}, {"2027.1:2577"},
     Review::Each, InterestBasis::Days},
    {"an instalment back in range, computed from a balance that was not exact",
     RepaymentMethod::EqualPayment, {"100000", "2025", "1", "20", "1000"}, {},
     {"2027.1:2577", "2028.1:1"}, Review::Each, InterestBasis::Days},
    {"equal principal at a huge rate: interest beyond 32 bits, the balance exact",
     RepaymentMethod::EqualPrincipal, {"100000", "2025", "1", "999999", "1000"}, {}, {},
     Review::Each, InterestBasis::Days},
    {"equal principal by twelfths after a huge rate change", RepaymentMethod::EqualPrincipal,
     {"100000", "2025", "1", "1", "360"}, {}, {"2026.1:9999"}, Review::Each,
     InterestBasis::Twelfths},
    {"equal payment at an infinite rate", RepaymentMethod::EqualPayment,
     {"1", "2025", "1", "1e999", "12"}, {}, {}, Review::Each, InterestBasis::Days},
};

void CheckSoundRowsAreExact(const ExactCase& c)
{
    const LoanTerms terms = TermsFromFields(c.method, c.terms);
    PlanTexts texts;
    texts.prepayments = c.prepayments;
    texts.rateChanges = c.rateChanges;
    texts.review = c.review;
    texts.interest = c.interest;
    const auto options = PlanOptionsFromTexts(c.method, texts);
    ASSERT_TRUE(std::holds_alternative<PlanOptions>(options));
    const auto computed = ComputePlan(c.method, terms, std::get<PlanOptions>(options));
    ASSERT_TRUE(std::holds_alternative<Plan>(computed));
    const Plan& plan = std::get<Plan>(computed);
    ExactReplay exact(c.method, terms, std::get<PlanOptions>(options));
    bool unsoundSeen = false;
    int soundAfterUnsound = 0;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const ScheduleRow& row = plan.rows[i];
        const std::optional<ExactRow> expected = exact.Next(row.kind);
        SCOPED_TRACE("row " + std::to_string(i + 1));
        unsoundSeen = unsoundSeen || !row.sound;
        if (!row.sound) {
            continue;
        }
        soundAfterUnsound += unsoundSeen ? 1 : 0;
        ASSERT_TRUE(expected.has_value()) << "sound, but no exact figure exists";
        EXPECT_EQ(row.payment, expected->payment);
        EXPECT_EQ(row.principal, expected->principal);
        EXPECT_EQ(row.interest, expected->interest);
        EXPECT_EQ(row.unpaidInterest, expected->unpaidInterest);
        ASSERT_EQ(row.balance, expected->balance);
    }
    EXPECT_TRUE(unsoundSeen) << "the plan is meant to leave 32 bits";
    if (c.method == RepaymentMethod::EqualPrincipal) {
        EXPECT_GT(soundAfterUnsound, 0) << "rows from an exact balance stay sound";
    }
}

TEST(ScheduleExactness, EverySoundRowHoldsTheExactFigures)
{
    for (const ExactCase& c : kExactCases) {
        SCOPED_TRACE(c.name);
        CheckSoundRowsAreExact(c);
    }
}

}  // namespace
