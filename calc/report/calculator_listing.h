// A calculation run: lists a schedule period by period under a centred
// heading, shows the total and, on request, builds the export document.
// Every text handed to the operations is UTF-8; the caller converts it to
// code page 932 at its own edge.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/engine/loan_terms.h"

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
extern const char kCautionCaption[];
extern const char kUnsoundRowWarning[];
extern const char kEqualPaymentSaveName[];
extern const char kEqualPrincipalSaveName[];

// The last line of the export document: "支払合計　：<totalText>円".
std::string TotalLine(std::string_view totalText);

// The export document's summary of the terms, its method line included,
// each line ended by CRLF: "借りたお金：1000,0000円\r\n年利　　　：3％\r\n...".
std::string TermsSummary(RepaymentMethod method, const LoanTerms& terms);

// Lists the schedule of validated terms by the given method. When
// exportRequested is set the run also builds the export document, hands it
// to SaveExport and clears the request.
void RunCalculation(RepaymentMethod method, const LoanTerms& terms, bool& exportRequested,
                    RunOperations& operations);
