/*
 * Builds a plan's CSV text in one string, the header line first and then the schedule rows in the
 * plan's own order.
 */
#include "calc/report/plan_csv.h"

#include "calc/report/output_names.h"
#include "calc/report/text_format.h"

std::string PlanCsv(const Plan& plan)
{
    std::string csv = "period,date,kind,payment,principal,interest,unpaid_interest,balance,sound\r\n";
    for (const ScheduleRow& row : plan.rows) {
        // These values must keep the header's column order; none is quoted, and sound becomes 1 or
        // 0.
        AppendFormatted(csv, "%d,%s,%s,%d,%d,%d,%d,%d,%d\r\n",
                        {int64_t{row.period}, IsoMonth({row.year, row.month}), RowKindName(row.kind),
                         int64_t{row.payment}, int64_t{row.principal}, int64_t{row.interest},
                         int64_t{row.unpaidInterest}, int64_t{row.balance},
                         int64_t{row.sound ? 1 : 0}});
    }
    return csv;
}
