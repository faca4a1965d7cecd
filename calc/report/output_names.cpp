/*
 * Turns a row's kind or a repayment method into its fixed output word.
 */
#include "calc/report/output_names.h"


const char* RowKindName(RowKind kind)
{
    switch (kind) {
    case RowKind::Monthly:
        return "monthly";
    case RowKind::Bonus:
        return "bonus";
    case RowKind::Prepayment:
        return "prepayment";
    }
    // A value outside the cases also reads as monthly.
    return "monthly";
}

const char* MethodName(RepaymentMethod method)
{
    return method == RepaymentMethod::EqualPrincipal ? "equal-principal" : "equal-payment";
}
