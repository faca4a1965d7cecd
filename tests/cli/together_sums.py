#!/usr/bin/env python3
"""Checks together's output against each loan's own command output:
    together_sums.py csv|json TOGETHER OWN...
    together_sums.py text TOGETHER.txt TOGETHER.json
Each loan's rows are its own command's, in the order of the loans; each
combined row is the sum of the loans' rows dated its month (in JSON each
loan's payment too), its balance what every loan owes after its last row
so far, its period the months from the earliest first row; there is a
combined row for exactly the months in which some loan has a row. The
listing's lines are the JSON's combined rows. Prints each difference;
exits 1 on any."""
import csv
import io
import json
import re
import sys

FIGURES = ("payment", "principal", "interest")


def months(date):
    year, month = date.split("-")
    return int(year) * 12 + int(month) - 1


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as file:
        return list(csv.DictReader(io.StringIO(file.read())))


def expected_combined(loans):
    """The combined rows the loans' own rows make, by date."""
    dates = sorted({row["date"] for rows in loans for row in rows}, key=months)
    first = months(dates[0])
    combined = []
    for date in dates:
        row = {"period": months(date) - first + 1, "date": date}
        for figure in FIGURES:
            row[figure] = sum(int(r[figure]) for rows in loans for r in rows if r["date"] == date)
        # A loan's balance after its last row so far; nothing before its first.
        row["loan_payments"] = [sum(int(r["payment"]) for r in rows if r["date"] == date) for rows in loans]
        row["balance"] = sum(int([r for r in rows if months(r["date"]) <= months(date)][-1]["balance"])
                             for rows in loans if months(rows[0]["date"]) <= months(date))
        combined.append(row)
    return combined


def listed_rows(path):
    """The listing's month lines as the JSON writes its combined rows."""
    rows = []
    with open(path, encoding="utf-8") as file:
        for line in file:
            cells = [cell.strip("\u3000 ").replace(",", "") for cell in line.split("|")[:-1]]
            if not cells or not re.fullmatch(r"\d{4}\.\d{1,2}", cells[0]):
                continue
            year, month = cells[0].split(".")
            figures = [int(cell) for cell in cells[1:]]
            rows.append({"date": f"{year}-{int(month):02}", "loan_payments": figures[:-4],
                         **dict(zip(FIGURES + ("balance",), figures[-4:]))})
    return rows


def check_listing(listing_path, json_path):
    with open(json_path, encoding="utf-8") as file:
        combined = json.load(file)["combined"]["rows"]
    keys = ("date", "loan_payments") + FIGURES + ("balance",)
    want = [{key: row[key] for key in keys} for row in combined]
    listed = listed_rows(listing_path)
    problems = [] if len(listed) == len(want) else [f"{len(listed)} lines listed, {len(want)} rows"]
    problems += [f"listed {got}, combined {row}" for got, row in zip(listed, want) if got != row]
    return problems


def check_csv(together_path, own_paths):
    rows = read_csv(together_path)
    loans = [read_csv(path) for path in own_paths]
    labels = list(dict.fromkeys(row["loan"] for row in rows if row["loan"] != "combined"))
    problems = [] if len(labels) == len(loans) else [f"{len(labels)} loans listed, {len(loans)} given"]
    for label, own in zip(labels, loans):
        listed = [{k: v for k, v in row.items() if k != "loan"} for row in rows if row["loan"] == label]
        if listed != own:
            problems.append(f"the rows of {label} are not its own command's")
    combined = [row for row in rows if row["loan"] == "combined"]
    if any(row["kind"] != "combined" for row in combined):
        problems.append("a combined row is not of kind combined")
    expected = expected_combined(loans)
    for row in expected:
        del row["loan_payments"]  # the listing's and the JSON's only
    return problems + compare_combined(combined, expected)


def check_json(together_path, own_paths):
    with open(together_path, encoding="utf-8") as file:
        document = json.load(file)
    problems = [] if len(document["loans"]) == len(own_paths) else [
        f"{len(document['loans'])} loans listed, {len(own_paths)} given"]
    loans = []
    for given, path in zip(document["loans"], own_paths):
        with open(path, encoding="utf-8") as file:
            own = json.load(file)
        if {k: v for k, v in given.items() if k not in ("label", "borrower")} != own:
            problems.append(f"the document of {given['label']} is not its own command's")
        loans.append(own["rows"])
    return problems + compare_combined(document["combined"]["rows"], expected_combined(loans))


def compare_combined(combined, expected):
    problems = [] if len(combined) == len(expected) else [
        f"{len(combined)} combined rows, {len(expected)} months with a row"]
    for row, want in zip(combined, expected):
        for key, value in want.items():
            if str(row[key]) != str(value):
                problems.append(f"{row['date']}: {key} {row[key]}, the loans' sum {value}")
    return problems


def main():
    form, together_path, others = sys.argv[1], sys.argv[2], sys.argv[3:]
    check = {"text": lambda: check_listing(together_path, others[0]),
             "csv": lambda: check_csv(together_path, others),
             "json": lambda: check_json(together_path, others)}[form]
    problems = check()
    for problem in problems[:20]:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
