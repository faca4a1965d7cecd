// The equal-payment and equal-principal calculators. Both share one handler;
// the equal-principal one adds the choice of period.
#include "ui/calculator_dialogs.h"

#include <cstddef>
#include <cstdint>

#include "calc/calendar.h"
#include "calc/loan_terms.h"
#include "calc/run.h"
#include "calc/schedule.h"
#include "res/resource.h"
#include "ui/ansi_text.h"
#include "ui/save_export.h"

namespace {

constexpr char kExportQuestion[] = "テキストファイルに保存しますか？";
constexpr char kExportCaption[] = "書き出し（保存）";

using MethodRun = void (*)(const LoanTerms& terms, bool& exportRequested, RunOperations& operations);

// What one calculator keeps for the life of the process.
struct Calculator {
    MethodRun run;
    std::size_t rateBufferSize;
    LoanTerms terms;
    bool exportRequested;
};

// The share and calendar of the latest equal-principal calculation.
int32_t s_share;
RepaymentCalendar s_calendar;

void RunEqualPrincipal(const LoanTerms& terms, bool& exportRequested, RunOperations& operations)
{
    s_share = EqualPrincipalShare(terms);
    s_calendar = BuildCalendar(terms.startYear, terms.periodMode);
    RunEqualPrincipalSchedule(terms, s_share, s_calendar, exportRequested, operations);
}

Calculator s_equalPayment = {RunEqualPaymentSchedule, kEqualPaymentRateBufferSize, {}, false};
Calculator s_equalPrincipal = {RunEqualPrincipal, kEqualPrincipalRateBufferSize, {}, false};

// The run's view of a calculator dialog. The list box is looked up once: a
// lookup per line, as SendDlgItemMessage makes, costs more than adding it.
class DialogOperations final : public RunOperations {
public:
    explicit DialogOperations(HWND dialog)
        : dialog_(dialog), list_(GetDlgItem(dialog, IDC_RESULTS))
    {
    }

    // A visible list box repaints after every line it is given, which makes
    // a thousand-line schedule take seconds. While held, lines are added
    // unseen; the list is drawn when released, and before any box that the
    // user reads in front of it.
    void HoldListRedraw(bool hold)
    {
        SendMessageA(list_, WM_SETREDRAW, hold ? FALSE : TRUE, 0);
        if (!hold) {
            InvalidateRect(list_, nullptr, TRUE);
        }
        held_ = hold;
    }

    void ClearList() override
    {
        SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    }
    void AddLine(std::string_view text) override
    {
        const std::string line = ToAnsi(text);
        SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    void SetTotalText(std::string_view text) override
    {
        SetDlgItemTextA(dialog_, IDC_TOTAL, ToAnsi(text).c_str());
    }
    void ShowWarning(std::string_view text, std::string_view caption) override
    {
        const bool held = held_;
        HoldListRedraw(false);
        // Owned by the calculator, so that the calculator waits for it: a
        // second calculation or 終了 behind it would run in its modal loop.
        ShowMessage(dialog_, text, caption, MB_OK | MB_ICONEXCLAMATION);
        HoldListRedraw(held);
    }
    void SaveExport(std::string_view text, std::string_view methodName) override
    {
        HoldListRedraw(false);
        SaveExportText(dialog_, text, methodName);
    }

private:
    HWND dialog_;
    HWND list_;
    bool held_ = false;
};

// The platform's reader: plain unsigned decimal text, 0 for anything else.
uint32_t ReadIntegerField(HWND dialog, int id)
{
    BOOL read = FALSE;
    return GetDlgItemInt(dialog, id, &read, FALSE);
}

double ReadRateField(HWND dialog, std::size_t bufferSize)
{
    char text[kEqualPaymentRateBufferSize] = {};
    static_assert(kEqualPrincipalRateBufferSize <= sizeof text);
    GetDlgItemTextA(dialog, IDC_RATE, text, static_cast<int>(bufferSize));
    return ReadRatePercent(text, bufferSize - 1);
}

void Calculate(Calculator& calculator, HWND dialog)
{
    DialogOperations operations(dialog);
    operations.ClearList();
    SetDlgItemInt(dialog, IDC_TOTAL, 0, TRUE);
    if (!ValidateTerms(calculator.terms)) {
        // The request stays pending for the next valid calculation.
        operations.AddLine(kInvalidInputHeading);
        ShowMessage(dialog, kInvalidInputMessage, kCautionCaption, MB_OK);
        return;
    }
    operations.HoldListRedraw(true);
    calculator.run(calculator.terms, calculator.exportRequested, operations);
    operations.HoldListRedraw(false);
}

void AskForExport(Calculator& calculator, HWND dialog)
{
    if (ShowMessage(dialog, kExportQuestion, kExportCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        calculator.exportRequested = true;
        SendMessageA(dialog, WM_COMMAND, IDC_CALCULATE, 0);
    } else {
        calculator.exportRequested = false;
    }
}

// Everything the two calculators have in common. The notification code is
// not looked at: whatever a field reports, it is read again.
INT_PTR HandleCalculatorMessage(Calculator& calculator, HWND dialog, UINT message, WPARAM wParam)
{
    LoanTerms& terms = calculator.terms;
    switch (message) {
    case WM_INITDIALOG:
        terms = LoanTerms{};
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDCANCEL:
        case IDC_QUIT:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_AMOUNT:
            terms.amountYen = AmountYenFromField(ReadIntegerField(dialog, IDC_AMOUNT));
            return TRUE;
        case IDC_START_YEAR:
            terms.startYear = SignedFromField(ReadIntegerField(dialog, IDC_START_YEAR));
            return TRUE;
        case IDC_START_MONTH:
            terms.startMonth = SignedFromField(ReadIntegerField(dialog, IDC_START_MONTH));
            return TRUE;
        case IDC_RATE:
            terms.annualRate = ReadRateField(dialog, calculator.rateBufferSize);
            return TRUE;
        case IDC_COUNT:
            terms.paymentCount = SignedFromField(ReadIntegerField(dialog, IDC_COUNT));
            return TRUE;
        case IDC_CALCULATE:
            Calculate(calculator, dialog);
            return TRUE;
        case IDC_EXPORT:
            AskForExport(calculator, dialog);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

INT_PTR CALLBACK EqualPaymentDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    return HandleCalculatorMessage(s_equalPayment, dialog, message, wParam);
}

INT_PTR CALLBACK EqualPrincipalDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        SendDlgItemMessageA(dialog, IDC_MONTHLY, BM_SETCHECK, BST_CHECKED, 0);
        break;  // the held terms are zeroed in common, periodMode with them
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_MONTHLY:
            s_equalPrincipal.terms.periodMode = PeriodMode::Monthly;
            return TRUE;
        case IDC_YEARLY:
            s_equalPrincipal.terms.periodMode = PeriodMode::Yearly;
            return TRUE;
        }
        break;
    }
    return HandleCalculatorMessage(s_equalPrincipal, dialog, message, wParam);
}
