// The answer to how much to prepay to finish a loan by a month, as the
// plan's outputs state it before the plan made with it.
#pragma once

#include <string>

#include "calc/engine/plan.h"

// "必要な繰上げ返済額：1500万円".
std::string FinishByLine(const FinishByAnswered& answer);

// The JSON member `"finish_by": {"amount": ..., "month": ..., "prepay_at": ...}`
// with the amount in yen, as every JSON amount is, and for a recurring
// prepayment its "every" (months) and "to".
std::string FinishByJsonMember(const FinishByAnswered& answer);
