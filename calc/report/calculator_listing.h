// The calculators' listing and export document: a schedule's rows under a
// heading centred over the first row, the total, and the document that adds
// a summary of the terms. The writers take the rows of a plan; the dialogs
// drive a run that lists each row before the next is computed. Every text
// is UTF-8; the caller converts it to code page 932 at its own edge.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/engine/loan_terms.h"
#include "calc/engine/plan.h"

// What a run needs from the calculator that starts it.
class RunOperations {
public:
    virtual ~RunOperations() = default;
    virtual void ClearList() = 0;
    virtual void AddLine(std::string_view text) = 0;
    virtual void SetTotalText(std::string_view text) = 0;
    // A warning with an exclamation icon, modal to the calculator.
    virtual void ShowWarning(std::string_view text, std::string_view caption) = 0;
    virtual void SaveExport(std::string_view text, std::string_view methodName) = 0;
};

// The only line listed when the terms are invalid.
extern const char kInvalidInputHeading[];
extern const char kEqualPaymentSaveName[];
extern const char kEqualPrincipalSaveName[];

// The heading and one line per row, each ended by lineEnd ("\n" or "\r\n"):
// "   年.月   |   返金   |   元金   |   利息  |    残金   |", then
// "　2004.4 　|　846936　|　821936　|　25000　|　9178064　|", ... Every sound
// row is aligned under the first row's widths, an unsound one listed bare.
// An empty line and the total lines (TotalLines) follow it.
std::string CalculatorListing(const Plan& plan, std::string_view lineEnd);

// The export document the calculator saves: TermsSummary, the listing with
// CRLF line ends, an empty line and TotalLines, the last without a line
// end; with the mortgage tax credit, an empty line and its inputs follow.
std::string CalculatorExport(const Plan& plan);

// The dialogs' run: lists the schedule of validated terms by the given
// method, a row at a time, with the same lines as CalculatorListing, and
// warns at the first unsound row while the rows before it are already
// listed. When exportRequested is set the run also builds the document of
// CalculatorExport (the calculators know no fees), hands it to SaveExport
// and clears the request.
void RunCalculation(RepaymentMethod method, const LoanTerms& terms, bool& exportRequested,
                    RunOperations& operations);
