/*
 * Words a finish-by answer for people, in units of 万円, and for JSON, in yen.
 */
#include "calc/report/finish_by_answer.h"

#include "calc/report/text_format.h"

std::string FinishByLine(const FinishByAnswered& answer)
{
    std::string line;
    AppendFormatted(line, "必要な繰上げ返済額：%d万円", {answer.amountTenThousands});
    return line;
}

std::string FinishByJsonMember(const FinishByAnswered& answer)
{
    const FinishByQuestion& question = answer.question;
    std::string member;
    // An amount of 1500 becomes 15000000 yen. The object stays open until the return, so that a
    // recurring prepayment can add its interval and end month.
    AppendFormatted(member, "\"finish_by\": {\"amount\": %d, \"month\": \"%s\", \"prepay_at\": \"%s\"",
                    {answer.amountTenThousands * 10'000, IsoMonth(question.month),
                     IsoMonth(question.prepayAt)});
    if (question.everyMonths > 0) {
        AppendFormatted(member, ", \"every\": %d, \"to\": \"%s\"",
                        {int64_t{question.everyMonths}, IsoMonth(question.until)});
    }
    return member + "}";
}
