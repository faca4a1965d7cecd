/*
 * Drives a calculator dialog with typed terms and gets the results to expect by running the core
 * on the same terms. A test queues steps for the later windows, then calls Open, which puts the
 * calculator's own step ahead of them and blocks until the dialog closes. Files a test saves go to
 * a folder that SetUp makes and TearDown empties and removes.
 */
#include "calculator_fixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "calc/engine/calendar.h"
#include "calc/engine/schedule.h"
#include "res/resource.h"
#include "ui/calculator_dialogs.h"

const Method kEqualPayment = {"EqualPayment", "元利均等", IDD_EQUAL_PAYMENT, EqualPaymentDlgProc, "元利均等返済"};
const Method kEqualPrincipal = {"EqualPrincipal", "元金均等", IDD_EQUAL_PRINCIPAL, EqualPrincipalDlgProc, "元金均等返済"};

const TypedTerms kTypicalTerms = {"1000", "2004", "4", "3", "12"};

void FillTerms(HWND dialog, const TypedTerms& typed)
{
    SetField(dialog, IDC_AMOUNT, typed.amount);
    SetField(dialog, IDC_START_YEAR, typed.year);
    SetField(dialog, IDC_START_MONTH, typed.month);
    SetField(dialog, IDC_RATE, typed.rate);
    SetField(dialog, IDC_COUNT, typed.count);
    if (typed.yearly) {
        SendDlgItemMessageA(dialog, IDC_YEARLY, BM_CLICK, 0, 0);
    }
}

// typed.rate is not used here: the core reads rateAsRead in its place, while the other fields come
// from typed as they are.
RecordedRun RunCore(const Method& method, const TypedTerms& typed, const char* rateAsRead)
{
    // The method is told by its address, so callers must pass the global itself; a copy of
    // kEqualPayment would run as EqualPrincipal.
    const RepaymentMethod repayment =
        &method == &kEqualPayment ? RepaymentMethod::EqualPayment : RepaymentMethod::EqualPrincipal;
    const LoanTerms terms = TermsFromFields(
        repayment, {typed.amount, typed.year, typed.month, rateAsRead, typed.count,
                    typed.yearly ? PeriodMode::Yearly : PeriodMode::Monthly});
    EXPECT_TRUE(ValidateTerms(terms));

    RecordedRun run;
    // Only SaveExport fills the run's document, so the export is asked for.
    bool exportRequested = true;
    RunCalculation(repayment, terms, exportRequested, run);
    return run;
}

Step Inspect(std::vector<BoxLook>& looks, HWND& calculator, int answer)
{
    // The references are read when the box appears, not when the step is queued. calculator may
    // still be null at queueing, but both variables must outlive the step.
    return [&looks, &calculator, answer](HWND box) {
        const HWND icon = GetDlgItem(box, 0x0440);  // a message box's icon control
        const bool hasIcon =
            icon != nullptr && IsWindowVisible(icon) && SendMessageA(icon, STM_GETICON, 0, 0) != 0;
        looks.push_back({GetWindow(box, GW_OWNER), hasIcon, IsWindowEnabled(calculator) != FALSE,
                         SendDlgItemMessageA(calculator, IDC_RESULTS, LB_GETCOUNT, 0, 0)});
        // Posted last, so the look is taken while the box is still open.
        PostMessageA(box, WM_COMMAND, answer, 0);
    };
}

void CalculatorTest::SetUp()
{
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps runs side by side apart; a test named X/0 in process 42 gets
    // pelmaro-ui-42-X-0.
    folder = std::string(temp) + "pelmaro-ui-" + std::to_string(GetCurrentProcessId()) + "-" + test->name();
    for (char& c : folder) {
        c = c == '/' ? '-' : c;  // parameterised test names hold slashes
    }
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr)) << folder;
}

void CalculatorTest::TearDown()
{
    EXPECT_EQ(script.PendingSteps(), 0u) << "scripted steps whose window never came";
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string path = folder + "\\" + found.cFileName;
            // DeleteFileA refuses read-only files, so the attributes are reset first.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        // An open search handle would keep the folder from being removed.
        FindClose(search);
    }
    // A Save As dialog makes the folder it saved in the current one, which
    // cannot be removed.
    const std::string parent = folder.substr(0, folder.find_last_of('\\') + 1);
    SetCurrentDirectoryA(parent.c_str());
    EXPECT_TRUE(RemoveDirectoryA(folder.c_str())) << folder;
}

INT_PTR CalculatorTest::Open(const Method& method, Step drive)
{
    script.First(std::move(drive));
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(method.templateId), nullptr,
                           method.procedure, 0);
}

std::string CalculatorTest::PathFor(const std::string& name) const
{
    return folder + "\\" + name;
}

std::string CalculatorTest::ReadFileBytes(const std::string& path) const
{
    // Binary mode keeps line ends as they are on disk, so comparisons are byte for byte.
    std::ifstream in(ToCp932(path), std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void CalculatorTest::WriteFileBytes(const std::string& path, const std::string& bytes) const
{
    std::ofstream out(ToCp932(path), std::ios::binary);
    out << bytes;
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}
