/*
 * Replaces each recurring prepayment by single dated ones, leaving out those past the last row of
 * the terms and counting them instead. The division by everyMonths needs an interval of at least
 * 1.
 */
#include "calc/engine/recurring_prepayments.h"

WrittenOutOptions WriteOutRecurringPrepayments(const LoanTerms& terms, const PlanOptions& options)
{
    WrittenOutOptions written{options, 0};
    written.options.recurringPrepayments.clear();
    const YearMonth firstRow{terms.startYear, terms.startMonth};
    const int64_t lastRowOffset = int64_t{terms.paymentCount} - 1;
    for (std::size_t i = 0; i < options.recurringPrepayments.size(); ++i) {
        const RecurringPrepayment& recurring = options.recurringPrepayments[i];
        const int64_t span = MonthsBetween(recurring.from, recurring.to);
        // Both ends count: a span of 14 months at every 6 gives 14 / 6 + 1 = 3 occurrences, at 0,
        // 6 and 12 months.
        const int64_t occurrences = span / recurring.everyMonths + 1;
        // Offsets from the first row; the first occurrence is written out
        // wherever it is, so that a date without a payment is named.
        const int64_t fromOffset = MonthsBetween(firstRow, recurring.from);
        // With the last row at offset 23, a start at 10 and every 6 months, (23 - 10) / 6 + 1 = 3
        // fit, at 10, 16 and 22.
        const int64_t within =
            fromOffset > lastRowOffset ? 1
                                       : std::min(occurrences,
                                                  (lastRowOffset - fromOffset) / recurring.everyMonths + 1);
        written.beyondTerms += static_cast<int32_t>(occurrences - within);
        PrepaymentSource source{recurring.field,
                                recurring.field == InputField::RecurringPrepayment
                                    ? static_cast<int32_t>(i + 1)
                                    : 0,
                                false};
        YearMonth date = recurring.from;
        for (int64_t k = 0; k < within; ++k) {
            written.options.prepayments.push_back({date, recurring.amountYen, recurring.mode, source});
            // Set after the first push, so the first occurrence stays one that must find its
            // payment.
            source.skippable = true;
            for (int32_t step = 0; step < recurring.everyMonths; ++step) {
                NextMonth(date.year, date.month);
            }
        }
    }
    return written;
}
