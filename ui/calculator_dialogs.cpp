// The equal-payment and equal-principal calculators. Both share one handler;
// the equal-principal one adds the choice of period.
#include "ui/calculator_dialogs.h"

#include <string>

#include "calc/engine/loan_terms.h"
#include "calc/report/calculator_listing.h"
#include "calc/report/messages.h"
#include "res/resource.h"
#include "ui/ansi_text.h"
#include "ui/save_export.h"

namespace {

constexpr char kExportQuestion[] = "テキストファイルに保存しますか？";
constexpr char kExportCaption[] = "書き出し（保存）";

// The texts of a calculator's fields as last read, and its period.
struct Fields {
    std::string amount;
    std::string year;
    std::string month;
    std::string rate;
    std::string count;
    PeriodMode periodMode = PeriodMode::Monthly;
};

// What one calculator keeps for the life of the process. Its terms are read
// again from all its fields whenever one of them changes.
struct Calculator {
    RepaymentMethod method;
    Fields fields;
    LoanTerms terms;
    bool exportRequested;
};

Calculator s_equalPayment = {RepaymentMethod::EqualPayment, {}, {}, false};
Calculator s_equalPrincipal = {RepaymentMethod::EqualPrincipal, {}, {}, false};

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

// A field's whole text; the rate field is fetched into a buffer of its
// calculator's size, which cuts it as the calculator always has.
std::string FieldText(HWND dialog, int id, std::size_t bufferSize)
{
    std::string text(bufferSize, '\0');
    const int length = GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(bufferSize));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

std::string FieldText(HWND dialog, int id)
{
    const int length = GetWindowTextLengthA(GetDlgItem(dialog, id));
    return FieldText(dialog, id, static_cast<std::size_t>(length > 0 ? length : 0) + 1);
}

void ReadFields(Calculator& calculator)
{
    const Fields& f = calculator.fields;
    calculator.terms = TermsFromFields(calculator.method,
                                       {f.amount, f.year, f.month, f.rate, f.count, f.periodMode});
}

void Calculate(Calculator& calculator, HWND dialog)
{
    // Clearing a drawn list repaints it for nothing, as costly as a
    // thousand lines: the redraw is held from before the clearing.
    DialogOperations operations(dialog);
    operations.HoldListRedraw(true);
    operations.ClearList();
    SetDlgItemInt(dialog, IDC_TOTAL, 0, TRUE);
    if (!ValidateTerms(calculator.terms)) {
        // The request stays pending for the next valid calculation.
        operations.AddLine(kInvalidInputHeading);
        operations.HoldListRedraw(false);
        ShowMessage(dialog, kInvalidInputMessage, kCautionCaption, MB_OK);
        return;
    }
    RunCalculation(calculator.method, calculator.terms, calculator.exportRequested, operations);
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
    Fields& fields = calculator.fields;
    switch (message) {
    case WM_INITDIALOG:
        fields = Fields{};
        calculator.terms = LoanTerms{};
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDCANCEL:
        case IDC_QUIT:
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_AMOUNT:
            fields.amount = FieldText(dialog, IDC_AMOUNT);
            ReadFields(calculator);
            return TRUE;
        case IDC_START_YEAR:
            fields.year = FieldText(dialog, IDC_START_YEAR);
            ReadFields(calculator);
            return TRUE;
        case IDC_START_MONTH:
            fields.month = FieldText(dialog, IDC_START_MONTH);
            ReadFields(calculator);
            return TRUE;
        case IDC_RATE:
            fields.rate = FieldText(dialog, IDC_RATE, RateBufferSize(calculator.method));
            ReadFields(calculator);
            return TRUE;
        case IDC_COUNT:
            fields.count = FieldText(dialog, IDC_COUNT);
            ReadFields(calculator);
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
        break;  // the held fields are cleared in common, the period with them
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_MONTHLY:
            s_equalPrincipal.fields.periodMode = PeriodMode::Monthly;
            ReadFields(s_equalPrincipal);
            return TRUE;
        case IDC_YEARLY:
            s_equalPrincipal.fields.periodMode = PeriodMode::Yearly;
            ReadFields(s_equalPrincipal);
            return TRUE;
        }
        break;
    }
    return HandleCalculatorMessage(s_equalPrincipal, dialog, message, wParam);
}
