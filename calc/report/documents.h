// The documents a plan is saved as, chosen in one place for the command
// line and the page alike, so that a download is what the command line
// writes.
#pragma once

#include <string>

#include "calc/engine/plan.h"

// The document a plan is exported as: its plan export (PlanExport) when its
// options make a plan (MakesPlan), else the calculators' own document of
// its rows, byte for byte as they save it, followed by its fee lines
// (CalculatorExport).
std::string ExportDocument(const Plan& plan);
