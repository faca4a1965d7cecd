#include "calc/report/documents.h"

#include "calc/report/calculator_listing.h"
#include "calc/report/plan_listing.h"

std::string ExportDocument(const Plan& plan)
{
    return MakesPlan(plan.options) ? PlanExport(plan) : CalculatorExport(plan);
}
