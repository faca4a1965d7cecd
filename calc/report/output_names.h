// The names that a plan's machine-readable forms (CSV, JSON) give its
// method and its kinds of row.
#pragma once

#include "calc/engine/loan_terms.h"
#include "calc/engine/schedule.h"

// "monthly", "bonus" or "prepayment".
const char* RowKindName(RowKind kind);

// "equal-payment" or "equal-principal".
const char* MethodName(RepaymentMethod method);
