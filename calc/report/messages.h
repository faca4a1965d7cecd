// The words of every input error (calc/engine/input_error.h), for each
// front end: the command line's English plan messages, the calculators' and
// the borrowable amount's Japanese messages, and the page's Japanese
// sentences naming the field by its label. The command line spells its
// options: it passes the flag ("--prepay") to the functions that name one,
// so that no flag is spelled here or in the engine. Every text exists in
// code page 932.
#pragma once

#include <string>
#include <string_view>

#include "calc/engine/input_error.h"

// What the calculators, and the command line, say of terms that fail
// validation, whichever term it is.
extern const char kInvalidInputMessage[];

// The command line's line on one invalid term, after that message: its
// option as flag spells it, the text typed and what the term allows:
// "--month '13': a month from 1 to 12", "--amount: empty".
std::string TermMessage(const InputError& error, std::string_view flag, std::string_view typed);

// The calculators' warning of a row that makes no sense, and the caption of
// their messages.
extern const char kUnsoundRowWarning[];
extern const char kCautionCaption[];

// The page's label of a field: "借入額", "繰上げ返済", "事務手数料", ...
const char* FieldLabel(InputField field);

// The command line's English sentence for an error of a plan, naming the
// option as flag spells it, then its date or value, then the reason:
// "--prepay 2030.1: no payment of the monthly part is dated 2030.1".
std::string PlanMessage(const InputError& error, std::string_view flag);

// The borrowable amount's Japanese sentence, naming an unreadable option as
// flag spells it: "月々の予算27円では1万円も借りられません。",
// "--budgetの値「100,000」を読み取れません。月々の予算は21,4748,3647円までの
// 整数で入力してください。".
std::string BorrowableMessage(const InputError& error, std::string_view flag);

// The page's sentence: the field's label, the occurrence, the date or the
// value as typed (control characters escaped as PrintableText shows them),
// and the reason:
// "繰上げ返済（2件目）2030年1月: その月の返済はありません".
std::string PageMessage(const InputError& error);
