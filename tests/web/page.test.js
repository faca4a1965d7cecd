// The browser edition in Debian's chromium, used as a person uses it, against
// the command line's bytes for the same inputs.
'use strict';

const assert = require('node:assert/strict');
const { pathToFileURL } = require('node:url');
const { after, before, describe, it } = require('node:test');
const {
  SITE, FILE_URL, cli, cliRun, startServer, launch, openPage, catchDownloads, type, tableCells, yenOf,
} = require('./harness');

let server;
let browser;
let downloads;

before(async () => {
  server = await startServer();
  browser = await launch();
  downloads = await catchDownloads(browser);
});

after(async () => {
  await downloads.close();
  await browser.close();
  await server.stop();
});

// A calculator's fields as typed, and the command line's arguments for them.
const TYPICAL = { amount: '1000', year: '2004', month: '4', rate: '3', count: '12' };

function calculatorArgs(method, fields) {
  const args = [method, '--amount', fields.amount, '--year', fields.year, '--month', fields.month,
    '--rate', fields.rate, '--count', fields.count];
  return fields.period === 'yearly' ? args.concat('--yearly') : args;
}

async function fillCalculator(page, form, fields) {
  for (const name of ['amount', 'year', 'month', 'rate', 'count']) {
    await type(page, `${form} [name="${name}"]`, fields[name]);
  }
  if (fields.period) {
    await page.click(`${form} [name="period"][value="${fields.period}"]`);
  }
}

// The command line's listing as cells: each row line split at its bars.
function listingCells(text) {
  const lines = text.split('\n');
  const rows = lines.slice(1, lines.indexOf(''));
  return {
    rows: rows.map((line) => line.split('|').slice(0, 5).map((cell) => cell.replace(/^[ 　]+|[ 　]+$/g, ''))),
    total: /支払合計　：(.*)円/.exec(lines[lines.indexOf('') + 1])[1],
  };
}

// A borrower's plan as typed into the form, and the same plan on the
// command line.
const PLAN = {
  fields: {
    amount: '3000', year: '2025', month: '1', rate: '2', count: '35', countUnit: 'years',
    bonus: '300', bonusMonths: '6,12',
    prepayments: [{ date: '2030.12', amount: '300', mode: 'shorten' }],
    rateChanges: [{ date: '2035.1', rate: '2.5' }],
  },
  args: ['equal-payment', '--amount', '3000', '--year', '2025', '--month', '1', '--rate', '2',
    '--count', '420', '--bonus', '300', '--bonus-months', '6,12', '--prepay', '2030.12:300:shorten',
    '--rate-change', '2035.1:2.5'],
};

// Equal principal with interest by twelfths, as banks publish it, and a
// reducing prepayment.
const PRINCIPAL_PLAN = {
  fields: {
    method: 'equal-principal', amount: '2000', year: '2024', month: '10', rate: '0.9', count: '300',
    interest: 'twelfths', prepayments: [{ date: '2029.3', amount: '150', mode: 'reduce' }],
    fee: '2.2', feeUnit: 'percent',
  },
  args: ['equal-principal', '--amount', '2000', '--year', '2024', '--month', '10', '--rate', '0.9',
    '--count', '300', '--interest', 'twelfths', '--prepay', '2029.3:150:reduce', '--fee-rate', '2.2'],
};

// A loan's parts are the first loan's with their ids prefixed: loan2-plan-amount.
function loanPrefix(loan) {
  return loan ? `loan${loan + 1}-` : '';
}

// The first loan's fields, or with loan those of a loan taken with it, and
// once loans are taken together its label and borrower.
async function fillPlan(page, fields, loan = 0) {
  const p = loanPrefix(loan);
  await page.click(`#${p}plan-method-${fields.method === 'equal-principal' ? 'epr' : 'ep'}`);
  // A loan's label and borrower show once loans are taken together.
  const named = await page.$eval(`#${p}plan-loan-name`, (part) => part.hidden) ? [] : ['label', 'borrower'];
  // The rise scenarios are a single loan's.
  const alone = !loan && !(await page.$eval('#rise', (part) => part.hidden));
  const rise = !alone ? [] : [['rise', 'rise'], ['riseFrom', 'rise-from'], ['riseStep', 'rise-step'],
    ['riseEvery', 'rise-every'], ['riseTimes', 'rise-times']];
  for (const [name, id] of [['amount', 'amount'], ['year', 'year'], ['month', 'month'], ['rate', 'rate'],
    ['count', 'count'], ['bonus', 'bonus'], ['bonusMonths', 'bonus-months'], ...rise,
    ...named.map((name) => [name, name])]) {
    await type(page, `#${p}plan-${id}`, fields[name] || '');
  }
  await page.select(`#${p}plan-count-unit`, fields.countUnit || 'payments');
  await type(page, `#${p}plan-fee`, fields.fee || '');
  await page.select(`#${p}plan-fee-unit`, fields.feeUnit || 'yen');
  if (fields.method === 'equal-principal') {
    await page.select(`#${p}plan-interest`, fields.interest || 'days');
  } else {
    await page.select(`#${p}plan-review`, fields.review || 'each');
  }
  for (const [kind, rows] of [['prepayment', fields.prepayments || []], ['rate-change', fields.rateChanges || []]]) {
    while (await page.$(`#${p}${kind}-rows li`)) {
      await page.click(`#${p}${kind}-rows li button.remove`);
    }
    for (const row of rows) {
      await page.click(`#${p}add-${kind}`);
      for (const [name, value] of Object.entries(kind === 'prepayment' ? { mode: 'shorten', ...row } : row)) {
        const selector = `#${p}${kind}-rows li:last-child [name="${name}"]`;
        if (name === 'mode' || name === 'kind' || name === 'repeat') {
          await page.select(selector, value);
        } else {
          await type(page, selector, value);
        }
      }
    }
  }
}

async function fillFinishBy(page, fields) {
  await type(page, '#plan-finish-by', fields.finishBy || '');
  await type(page, '#plan-prepay-at', fields.prepayAt || '');
  await page.select('#plan-prepay-at-repeat', fields.prepayAtRepeat || 'once');
  await type(page, '#plan-prepay-at-to', fields.prepayAtTo || '');
}

async function calculatePlan(page) {
  await page.click('#plan-calculate');
  await page.waitForFunction(() => !document.getElementById('plan-results').hidden ||
    document.querySelector('#plan-form .error:not(:empty)'));
}

async function download(page, selector) {
  const arriving = downloads.next();
  await page.click(selector);
  return arriving;
}

// What a field's description says, and whether it is marked.
function describedField(page, selector) {
  return page.$eval(selector, (input) => ({
    invalid: input.getAttribute('aria-invalid') === 'true',
    text: input.getAttribute('aria-describedby').split(' ')
      .map((id) => document.getElementById(id).textContent).join(''),
  }));
}

function summaryOf(page) {
  return page.$eval('#plan-summary', (list) => list.innerText);
}

describe('the calculators', () => {
  it('list the schedule, the total and the warning as the command line does', async () => {
    const page = await openPage(browser, server.url);
    const cases = [
      { name: 'the typical request', form: '#calc-ep', method: 'equal-payment', fields: TYPICAL },
      { name: 'equal principal monthly', form: '#calc-epr', method: 'equal-principal', fields: TYPICAL },
      { name: 'equal principal yearly', form: '#calc-epr', method: 'equal-principal',
        fields: { ...TYPICAL, count: '10', period: 'yearly' } },
      // Interest that truncates to nothing makes a row unsound.
      { name: 'rows that make no sense', form: '#calc-ep', method: 'equal-payment',
        fields: { ...TYPICAL, amount: '1', rate: '0.001', count: '12' } },
    ];
    for (const c of cases) {
      await fillCalculator(page, c.form, c.fields);
      await page.click(`${c.form} [name="calculate"]`);
      const run = cliRun(calculatorArgs(c.method, c.fields));
      const expected = listingCells(run.stdout);
      assert.deepEqual(await tableCells(page, `${c.form} table`), expected.rows, c.name);
      assert.equal(await page.$eval(`${c.form} output[name="total"]`, (total) => total.value), expected.total, c.name);
      const warning = await page.$eval(`${c.form} .warning`, (box) => (box.hidden ? '' : box.textContent));
      assert.equal(warning.replace('：', ': '), run.stderr.trim(), c.name);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('show the invalid-input line and message for terms that cannot be', async () => {
    const page = await openPage(browser, server.url);
    await fillCalculator(page, '#calc-ep', { ...TYPICAL, count: '1001' });
    await page.click('#calc-ep [name="calculate"]');
    assert.deepEqual(await tableCells(page, '#calc-ep table'), [['年.月 | 返金 | 元金 | 利息 | 残金']]);
    const run = cliRun(calculatorArgs('equal-payment', { ...TYPICAL, count: '1001' }));
    // The calculators' message is the command line's first line; the lines
    // after it name the options, which the page has not.
    assert.equal(await page.$eval('#calc-ep .warning', (box) => box.textContent),
      `注意：${run.stderr.split('\n')[0]}`);
    await page.close();
  });

  it('download the export document byte for byte, named as the Save As dialog proposes', async () => {
    const page = await openPage(browser, server.url);
    const yearly = { ...TYPICAL, count: '5', period: 'yearly' };
    const saves = [
      ['#calc-ep', 'equal-payment', TYPICAL, '元利均等返済1.txt'],
      ['#calc-ep', 'equal-payment', { ...TYPICAL, rate: '1.35', count: '240' }, '元利均等返済2.txt'],
      ['#calc-epr', 'equal-principal', yearly, '元金均等返済1.txt'],
    ];
    for (const [form, method, fields, name] of saves) {
      await fillCalculator(page, form, fields);
      const file = await download(page, `${form} [name="export"]`);
      assert.equal(file.name, name);
      assert.ok(file.bytes.equals(cli(calculatorArgs(method, fields).concat('--export', '-'))), name);
    }
    await page.close();
  });
});

describe("the borrower's plan", () => {
  it('downloads CSV, JSON, the chart and the export as the command line writes them', async () => {
    const page = await openPage(browser, server.url);
    const formats = [
      ['csv', '返済予定表.csv', ['--format', 'csv']],
      ['json', '返済予定表.json', ['--format', 'json']],
      ['svg', '返済グラフ.svg', ['--chart', '-']],
      ['export', '返済予定表.txt', ['--export', '-']],
    ];
    const cards = async () => Object.fromEntries(await page.$$eval('#plan-summary > div',
      (list) => list.map((card) => [card.querySelector('dt').textContent, card.querySelector('dd').textContent])));
    for (const plan of [PRINCIPAL_PLAN, PLAN]) {
      await fillPlan(page, plan.fields);
      await calculatePlan(page);
      for (const [kind, name, options] of formats) {
        const file = await download(page, `[data-download="${kind}"]`);
        assert.equal(file.name, name);
        assert.ok(file.bytes.equals(cli(plan.args.concat(options))), `${plan.args[0]} ${kind}`);
      }
      // The summary's figures are the command line's, in lenders' words.
      const summary = JSON.parse(cli(plan.args.concat('--format', 'json'))).summary;
      const shown = await cards();
      assert.equal(yenOf(shown['総返済額']), summary.total_payment);
      assert.equal(yenOf(shown['うち利息']), summary.total_interest);
      assert.equal(yenOf(shown['利息軽減額']), summary.interest_saved);
      assert.equal(shown['返済回数'], `${summary.payment_count}回`);
      // A row's principal is what it repays, as in CSV: in equal
      // principal's last row the rest of the balance, not the share.
      const csv = cli(plan.args.concat('--format', 'csv')).toString().trim().split('\r\n').slice(1)
        .map((line) => line.split(','));
      const schedule = await tableCells(page, '#plan-schedule');
      assert.deepEqual(schedule.map((row) => [yenOf(row[1]), yenOf(row[2]), yenOf(row[3]), yenOf(row[4])]),
        csv.map((row) => [Number(row[3]), Number(row[4]), Number(row[5]), Number(row[7])]), plan.args[0]);
      if (summary.fees === undefined) {
        assert.equal(shown['総負担額'], undefined, 'no fees, no total cost');
      } else {
        assert.equal(yenOf(shown['事務手数料']), summary.fees);
        assert.equal(yenOf(shown['総負担額']), summary.total_cost);
      }
    }
    // The schedule has a row per row of the plan, the chart is inline.
    const rows = await tableCells(page, '#plan-schedule');
    assert.equal(rows.length, JSON.parse(cli(PLAN.args.concat('--format', 'json'))).rows.length);
    assert.ok(await page.$('#plan-chart svg'));
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('rises the rates side by side as the command line does, and adds the scenarios as offers', async () => {
    const page = await openPage(browser, server.url);
    const fields = {
      ...PLAN.fields, rise: '0,1', riseFrom: '2030.4',
      rateChanges: [{ date: '2035.1', rate: '2.5' }, { date: '2037.1', kind: 'shift', rate: '+0.5' }],
    };
    const args = PLAN.args.concat('--rate-shift', '2037.1:+0.5', '--rise', '0,1', '--rise-from', '2030.4');
    await fillPlan(page, fields);
    await calculatePlan(page);
    const scenarios = JSON.parse(cli(args.concat('--format', 'json'))).scenarios;
    const table = async (selector) => page.$$eval(`${selector} tbody tr`, (rows) => Object.fromEntries(
      rows.map((row) => [row.cells[0].textContent,
        Array.from(row.cells).slice(1).map((cell) => cell.firstChild.textContent)])));
    const rise = await table('#plan-rise-table');
    assert.deepEqual(await page.$$eval('#plan-rise-table thead th', (cells) => cells.map((c) => c.textContent)),
      ['項目', '+0%', '+1%']);
    assert.deepEqual(rise['総返済額'].map(yenOf), scenarios.map((s) => s.summary.total_payment));
    assert.deepEqual(rise['最大返済額'].map(yenOf), scenarios.map((s) => s.largest_payment));
    assert.equal(await page.$$eval('#plan-rise-chart svg polyline', (lines) => lines.length), 2);
    // The address holds the inputs: a reload lands on the same table.
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true' &&
      !document.getElementById('plan-rise-results').hidden);
    assert.deepEqual((await table('#plan-rise-table'))['総返済額'], rise['総返済額']);
    // As offers, each scenario is the plan with its rates written out.
    await page.click('#rise-offers');
    await page.waitForFunction(() => document.querySelectorAll('#scenario-table thead th').length === 3);
    const offers = await table('#scenario-table');
    assert.deepEqual(offers['総返済額'].map(yenOf), scenarios.map((s) => s.summary.total_payment));
    await page.click('#rise-offers');
    await page.waitForFunction(() => document.querySelectorAll('#scenario-table thead th').length === 5);
    await page.click('#rise-offers');
    assert.match(await page.$eval('#plan-rise-offers-error', (e) => e.textContent), /4通りまで/);
    assert.equal(await page.$$eval('#scenario-table thead th', (cells) => cells.length), 5);
    // A shift that cannot be read is marked on its own row.
    await fillPlan(page, { ...fields, rateChanges: [{ date: '2035.1', rate: '2.5' },
      { date: '2037.1', kind: 'shift', rate: '+1%' }] });
    await calculatePlan(page);
    assert.match(await page.$eval('#rate-change-rows li:nth-child(2) .error', (e) => e.textContent),
      /金利の変化（2件目）「\+1%」: 金利を読み取れません/);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('repeats a prepayment and finds the one that finishes by a month, as the command line does', async () => {
    const page = await openPage(browser, server.url);
    const terms = ['equal-payment', '--amount', '3000', '--year', '2025', '--month', '1', '--rate', '2',
      '--count', '420'];
    const plans = [
      { name: 'a yearly prepayment beside one made once, some not made',
        fields: { ...PLAN.fields, prepayments: [
          { date: '2030.12', amount: '300', mode: 'reduce', repeat: 'yearly', to: '2060.12' },
          { date: '2031.6', amount: '50' }] },
        args: terms.concat('--bonus', '300', '--bonus-months', '6,12', '--prepay', '2031.6:50:shorten',
          '--prepay-every', '12:2030.12:2060.12:300:reduce', '--rate-change', '2035.1:2.5') },
      { name: 'a monthly prepayment', fields: { ...PLAN.fields, bonus: '', prepayments: [
        { date: '2030.1', amount: '10', repeat: 'monthly', to: '2031.6' }] },
      args: terms.concat('--prepay-every', '1:2030.1:2031.6:10:shorten', '--rate-change', '2035.1:2.5') },
      { name: 'the prepayment every January that finishes by March 2045',
        fields: { ...PLAN.fields, bonus: '', finishBy: '2045.3', prepayAt: '2030.1', prepayAtRepeat: 'yearly',
          prepayAtTo: '2044.1' },
        args: terms.concat('--prepay', '2030.12:300:shorten', '--rate-change', '2035.1:2.5',
          '--finish-by', '2045.3', '--prepay-at', '2030.1:every:12:2044.1') },
    ];
    const cards = async () => Object.fromEntries(await page.$$eval('#plan-summary > div',
      (list) => list.map((card) => [card.querySelector('dt').textContent, card.querySelector('dd').textContent])));
    for (const plan of plans) {
      await fillPlan(page, plan.fields);
      await fillFinishBy(page, plan.fields);
      await calculatePlan(page);
      for (const [kind, options] of [['csv', ['--format', 'csv']], ['json', ['--format', 'json']],
        ['svg', ['--chart', '-']], ['export', ['--export', '-']]]) {
        const file = await download(page, `[data-download="${kind}"]`);
        assert.ok(file.bytes.equals(cli(plan.args.concat(options))), `${plan.name}: ${kind}`);
      }
      const json = JSON.parse(cli(plan.args.concat('--format', 'json')));
      const shown = await cards();
      assert.equal(yenOf(shown['総返済額']), json.summary.total_payment, plan.name);
      assert.equal(shown['実行されなかった繰上げ返済'],
        json.summary.skipped_prepayments && `${json.summary.skipped_prepayments}回`, plan.name);
      assert.equal(shown['必要な繰上げ返済額'] && yenOf(shown['必要な繰上げ返済額']),
        json.finish_by && json.finish_by.amount, plan.name);
    }
    assert.ok(JSON.parse(cli(plans[0].args.concat('--format', 'json'))).summary.skipped_prepayments > 0);

    // The address holds the rows' repetition and the question.
    const reloaded = await openPage(browser, page.url());
    assert.equal(await reloaded.$eval('#plan-prepay-at-repeat', (select) => select.value), 'yearly');
    assert.equal(await reloaded.$eval('#plan-prepay-at-to', (input) => input.value), '2044.1');
    assert.equal(await reloaded.$eval('#plan-finish-by', (input) => input.value), '2045.3');
    assert.equal(await summaryOf(reloaded), await summaryOf(page));
    await reloaded.close();
    await fillPlan(page, plans[0].fields);
    await fillFinishBy(page, {});
    await calculatePlan(page);
    const again = await openPage(browser, page.url());
    assert.deepEqual(await again.$$eval('#prepayment-rows li', (rows) => rows.map((row) =>
      ['date', 'repeat', 'to'].map((name) => row.querySelector(`[name="${name}"]`).value))),
    [['2030.12', 'yearly', '2060.12'], ['2031.6', 'once', '']]);
    await again.close();
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('compares two scenarios with each one’s own summary', async () => {
    const page = await openPage(browser, server.url);
    const offers = [
      { name: 'A銀行', fields: { ...PLAN.fields, prepayments: [], rateChanges: [] },
        args: ['equal-payment', '--amount', '3000', '--year', '2025', '--month', '1', '--rate', '2',
          '--count', '420', '--bonus', '300', '--bonus-months', '6,12'] },
      { name: 'B銀行', fields: { ...PLAN.fields, fee: '55000' }, args: PLAN.args.concat('--fee', '55000') },
    ];
    for (const offer of offers) {
      await fillPlan(page, offer.fields);
      await calculatePlan(page);
      await type(page, '#scenario-name', offer.name);
      await page.click('#scenario-add');
    }
    const table = await page.$$eval('#scenario-table tbody tr', (rows) => Object.fromEntries(rows.map((row) =>
      [row.cells[0].textContent, Array.from(row.cells).slice(1).map((cell) => ({
        value: cell.firstChild.textContent,
        difference: cell.querySelector('.difference') ? cell.querySelector('.difference').textContent : '',
      }))])));
    const summaries = offers.map((offer) => JSON.parse(cli(offer.args.concat('--format', 'json'))).summary);
    // Without fees there are none to pay, and the total cost is the total.
    summaries[0] = { ...summaries[0], fees: 0, total_cost: summaries[0].total_payment };
    for (const [label, member] of [['総返済額', 'total_payment'], ['うち利息', 'total_interest'],
      ['事務手数料', 'fees'], ['総負担額', 'total_cost']]) {
      assert.deepEqual(table[label].map((cell) => yenOf(cell.value)), summaries.map((s) => s[member]), label);
      assert.equal(yenOf(table[label][1].difference), summaries[1][member] - summaries[0][member], label);
    }
    assert.deepEqual(table['完済年月'].map((cell) => cell.value),
      summaries.map((s) => s.last_date.replace(/^(\d+)-0?(\d+)$/, '$1年$2月')));
    assert.deepEqual(await page.$$eval('#scenario-table thead th', (cells) =>
      cells.slice(1).map((cell) => cell.firstChild.textContent.trim())), ['A銀行', 'B銀行']);
    await page.close();
  });

  it('keeps its inputs in the address: Back, Forward and a reload land on the same figures', async () => {
    const page = await openPage(browser, server.url);
    await fillPlan(page, PLAN.fields);
    await calculatePlan(page);
    const first = { url: page.url(), summary: await summaryOf(page) };
    await fillPlan(page, { ...PLAN.fields, rate: '1.5', prepayments: [] });
    await calculatePlan(page);
    const second = { url: page.url(), summary: await summaryOf(page) };
    assert.notEqual(first.summary, second.summary);

    await page.goBack();
    await page.waitForFunction((url) => location.href === url, {}, first.url);
    assert.equal(await summaryOf(page), first.summary);
    assert.equal(await page.$eval('#plan-rate', (input) => input.value), '2');
    assert.deepEqual(await page.$$eval('#prepayment-rows li [name="date"]', (inputs) => inputs.map((i) => i.value)),
      ['2030.12']);
    await page.goForward();
    await page.waitForFunction((url) => location.href === url, {}, second.url);
    assert.equal(await summaryOf(page), second.summary);

    const reloaded = await openPage(browser, first.url);
    assert.equal(await summaryOf(reloaded), first.summary);
    assert.equal(await reloaded.$eval('#plan-count-unit', (select) => select.value), 'years');
    await reloaded.close();
    await page.close();
  });

  it('explains each invalid input beside its field in the core\'s words', async () => {
    const page = await openPage(browser, server.url);
    const described = (selector) => describedField(page, selector);
    const cases = [
      {
        name: 'every term and every unreadable option at once',
        fields: { ...PLAN.fields, amount: 'abc', month: '13', bonus: 'x',
          prepayments: [{ date: '2030.12', amount: '300' }, { date: '2030.13', amount: '100' }] },
        expected: [
          ['#plan-amount', '借入額は数字で入力してください（例: 3000）'],
          ['#plan-month', '借入年月は1～12月の範囲で入力してください'],
          ['#plan-bonus', 'ボーナス払い「x」: 読み取れません'],
          ['#prepayment-rows li:nth-child(2) [name="date"]',
            '繰上げ返済（2件目）「2030.13」: 2030年3月・2030.3・2030/3 の形で入力してください'],
        ],
      },
      {
        name: 'a prepayment dated after the last payment',
        fields: { ...PLAN.fields, prepayments: [{ date: '2099.1', amount: '100' }] },
        expected: [['#prepayment-rows li:nth-child(1) [name="date"]', '繰上げ返済（1件目）2099年1月']],
      },
      {
        name: 'a recurring prepayment that ends before it starts',
        fields: { ...PLAN.fields, prepayments: [{ date: '2030.12', amount: '100' },
          { date: '2031.12', amount: '100', repeat: 'yearly', to: '2029.12' }] },
        expected: [['#prepayment-rows li:nth-child(2) [name="to"]',
          '繰上げ返済（2件目）2031年12月: 終了年月（2029年12月）が最初の繰上げ返済より前です']],
      },
      {
        name: 'a month that the bonus part runs past',
        fields: { ...PLAN.fields, finishBy: '2045.3', prepayAt: '2030.1' },
        expected: [['#plan-finish-by',
          '完済したい年月2045年3月: ボーナス払いの分は繰上げ返済で短くならず、2059年12月まで続きます']],
      },
      {
        name: 'a recurring question without its last month',
        fields: { ...PLAN.fields, finishBy: '2045.3', prepayAt: '2030.1', prepayAtRepeat: 'yearly' },
        expected: [['#plan-prepay-at', '繰上げ返済の年月: 終了年月を読み取れません']],
      },
      {
        name: 'fees of more than the amount',
        fields: { ...PLAN.fields, fee: '3000000001' },
        expected: [['#plan-fee', '事務手数料']],
      },
    ];
    for (const c of cases) {
      await fillPlan(page, c.fields);
      await fillFinishBy(page, c.fields);
      await calculatePlan(page);
      for (const [selector, message] of c.expected) {
        const field = await described(selector);
        assert.ok(field.invalid, `${c.name}: ${selector} is marked`);
        assert.ok(field.text.includes(message), `${c.name}: ${selector} says ${field.text}`);
      }
      assert.equal(await page.$eval('#plan-results', (results) => results.hidden), true, c.name);
    }
    // The borrowable amount's too.
    await type(page, '#borrowable-budget', '27');
    await type(page, '#borrowable-rate', '1');
    await type(page, '#borrowable-count', '35');
    await page.click('#borrowable-form button[type="submit"]');
    assert.deepEqual(await described('#borrowable-budget'),
      { invalid: true, text: '月々の予算: 27円では1万円も借りられません' });
    await page.close();
  });

  it('says what to type in a field left empty, not a number or out of its range', async () => {
    const page = await openPage(browser, server.url);
    const cases = [
      ['amount', '', '借入額を入力してください'],
      ['amount', 'abc', '借入額は数字で入力してください（例: 3000）'],
      ['amount', '100001', '借入額は1～100,000万円（10億円まで）の範囲で入力してください'],
      ['rate', '', '金利を入力してください'],
      ['rate', 'abc', '金利は数字で入力してください（例: 1.5）'],
      ['year', '10000', '借入年月は1～9999年の範囲で入力してください'],
    ];
    for (const [name, typed, message] of cases) {
      await fillPlan(page, { ...PLAN.fields, [name]: typed });
      await calculatePlan(page);
      assert.deepEqual(await describedField(page, `#plan-${name}`), { invalid: true, text: message },
        `${name} 「${typed}」`);
    }
    // The borrowable amount's chosen way: its budget, then 金利.
    for (const [selector, typed, message] of [['#borrowable-budget', '', '月々の予算を入力してください'],
      ['#borrowable-rate', 'abc', '金利は数字で入力してください（例: 1.5）']]) {
      await type(page, '#borrowable-budget', '150000');
      await type(page, '#borrowable-rate', '1');
      await type(page, '#borrowable-count', '35');
      await type(page, selector, typed);
      await page.click('#borrowable-form button[type="submit"]');
      assert.deepEqual(await describedField(page, selector), { invalid: true, text: message }, `${selector} 「${typed}」`);
    }
    await page.close();
  });

  it('quotes a control character of a field escaped, as the command line does', async () => {
    const address = new URLSearchParams({ method: 'equal-payment', amount: '3000', year: '2025', month: '1',
      rate: '2', count: '35', 'count-unit': 'years', bonus: 'x\n', 'bonus-months': '6,12' });
    const page = await openPage(browser, `${server.url}?${address}`);
    const quoted = async (message) => {
      const field = await describedField(page, '#plan-bonus');
      assert.ok(field.invalid && field.text.endsWith(message), field.text);
    };
    await quoted('ボーナス払い「x\\x0a」: 読み取れません');
    await type(page, '#plan-bonus', '3');
    await page.$eval('#plan-bonus', (input) => { input.value += '\u0007'; });
    await calculatePlan(page);
    await quoted('ボーナス払い「3\\x07」: 読み取れません');
    await page.close();
  });

  it('reads full-width digits, and amounts grouped by thousands, as the figures they are', async () => {
    const page = await openPage(browser, server.url);
    await fillPlan(page, PLAN.fields);
    await calculatePlan(page);
    const expected = { url: page.url(), summary: await summaryOf(page) };
    await fillPlan(page, { ...PLAN.fields, amount: '３，０００', rate: '２', count: '３５', bonus: '３００',
      bonusMonths: '６，１２', prepayments: [{ date: '２０３０．１２', amount: '300' }],
      rateChanges: [{ date: '2035.1', rate: '２．５' }] });
    await calculatePlan(page);
    assert.equal(await summaryOf(page), expected.summary);
    assert.equal(page.url(), expected.url);
    assert.deepEqual(await page.$$eval('#plan-amount, #plan-bonus-months, #prepayment-rows [name="date"]',
      (inputs) => inputs.map((input) => input.value)), ['3000', '6,12', '2030.12']);
    // A comma that does not group by thousands is not read away.
    await type(page, '#plan-amount', '3,0000');
    await calculatePlan(page);
    assert.equal((await describedField(page, '#plan-amount')).invalid, true);
    assert.equal(await page.$eval('#plan-amount', (input) => input.value), '3,0000');

    await type(page, '#borrowable-budget', '１４５,８３３');
    await type(page, '#borrowable-rate', '１');
    await type(page, '#borrowable-count', '４２０');
    await page.select('#borrowable-count-unit', 'payments');
    await page.click('#borrowable-form button[type="submit"]');
    assert.deepEqual(await page.$$eval('#borrowable-budget, #borrowable-rate, #borrowable-count',
      (inputs) => inputs.map((input) => input.value)), ['145833', '1', '420']);
    assert.ok((await page.$eval('#borrowable-result', (list) => list.innerText)).includes('5,166万円'));
    await page.close();
  });

  it('shows the borrowable amount\'s chosen way of budgeting, and never hides a field being typed in', async () => {
    const page = await openPage(browser, server.url);
    const shownFields = () => page.$$eval('#borrowable-budget, #borrowable-income, #borrowable-ratio',
      (inputs) => inputs.filter((input) => input.offsetParent !== null).map((input) => input.name));
    assert.deepEqual(await shownFields(), ['budget']);
    await type(page, '#borrowable-budget', '150000');
    await page.click('#borrowable-by-income');
    assert.deepEqual(await shownFields(), ['income', 'ratio']);
    await type(page, '#borrowable-income', '500');
    await page.keyboard.press('Tab');
    assert.deepEqual(await shownFields(), ['income', 'ratio']);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'borrowable-ratio');
    await page.keyboard.type('35');
    await type(page, '#borrowable-rate', '1');
    await type(page, '#borrowable-count', '35');
    await page.click('#borrowable-form button[type="submit"]');
    const result = () => page.$eval('#borrowable-result', (list) => list.innerText);
    assert.ok((await result()).includes('5,166万円'), await result());
    // Back to the budget from the keyboard: its value was kept.
    await page.focus('#borrowable-by-income');
    await page.keyboard.press('ArrowLeft');
    assert.deepEqual(await shownFields(), ['budget']);
    assert.equal(await page.$eval('#borrowable-budget', (input) => input.value), '150000');
    await page.close();
  });

  it('says beside the unused prepayment what it is', async () => {
    const page = await openPage(browser, server.url);
    const cards = () => page.$$eval('#plan-summary > div', (divs) => divs.map((div) =>
      Array.from(div.children, (child) => child.textContent)));
    await fillPlan(page, PLAN.fields);
    await calculatePlan(page);
    assert.deepEqual((await cards()).find((card) => card[0] === '未使用の繰上げ返済額'),
      ['未使用の繰上げ返済額', '6,780円',
        '期間短縮型では元金を返済1回分単位で繰り上げるため、指定額のうち充てられなかった額です。支払われず手元に残ります。']);
    await fillPlan(page, { ...PLAN.fields, prepayments: [] });
    await calculatePlan(page);
    assert.ok((await cards()).every((card) => card.length === 2));
    await page.close();
  });

  it('takes a month written as borrowers write it, and says which forms it takes', async () => {
    const page = await openPage(browser, server.url);
    await fillPlan(page, PLAN.fields);
    await calculatePlan(page);
    const expected = { url: page.url(), summary: await summaryOf(page) };
    for (const [prepaid, changed] of [['2030年12月', '2035/1'], ['２０３０年１２月', '２０３５／１'],
      ['2030-12', '２０３５．１']]) {
      await fillPlan(page, { ...PLAN.fields, prepayments: [{ date: prepaid, amount: '300' }],
        rateChanges: [{ date: changed, rate: '2.5' }] });
      await calculatePlan(page);
      assert.equal(await summaryOf(page), expected.summary, prepaid);
      assert.deepEqual(await page.$$eval('#prepayment-rows [name="date"], #rate-change-rows [name="date"]',
        (inputs) => inputs.map((input) => input.value)), [prepaid === '2030-12' ? '2030-12' : '2030.12', '2035.1']);
    }
    await fillPlan(page, { ...PLAN.fields, rateChanges: [{ date: '2035年1', rate: '2.5' }] });
    await calculatePlan(page);
    const field = await describedField(page, '#rate-change-rows [name="date"]');
    assert.ok(field.invalid && field.text.endsWith('金利の変化（1件目）「2035年1」: 2030年3月・2030.3・2030/3 の形で入力してください'),
      field.text);
    await page.close();
  });

  it('ignores a prepayment or rate-change row left empty, and keeps it out of the address', async () => {
    const page = await openPage(browser, server.url);
    const marked = () => page.$$eval('#plan-form [aria-invalid]', (inputs) => inputs.length);
    await fillPlan(page, PLAN.fields);
    await calculatePlan(page);
    const expected = { url: page.url(), summary: await summaryOf(page) };
    // Rows added and left empty, one repeated, one of blanks only.
    await page.click('#add-prepayment');
    await page.select('#prepayment-rows li:last-child [name="repeat"]', 'yearly');
    await page.click('#add-rate-change');
    await type(page, '#rate-change-rows li:last-child [name="date"]', '  ');
    await calculatePlan(page);
    assert.equal(await marked(), 0);
    assert.equal(await summaryOf(page), expected.summary);
    assert.equal(page.url(), expected.url);
    // An address made with empty rows still loads, its figures as they were.
    const address = new URL(expected.url);
    for (const [name, value] of [['date', ''], ['amount', ''], ['mode', 'shorten'], ['repeat', 'once'], ['to', '']]) {
      address.searchParams.append(`prepay-${name}`, value);
    }
    const old = await openPage(browser, address.href);
    assert.equal(await old.$$eval('#plan-form [aria-invalid]', (inputs) => inputs.length), 0);
    assert.equal(await summaryOf(old), expected.summary);
    await old.close();
    await page.close();
  });

  it('says which cell of a row partly filled is left empty, on the plan and among the offers', async () => {
    const page = await openPage(browser, server.url);
    const cases = [
      [{ prepayments: [{ date: '2030.12' }] }, '#prepayment-rows li:nth-child(1) [name="amount"]',
        '繰上げ返済の金額を入力してください'],
      [{ prepayments: [{ date: '2030.12', amount: '300' }, { date: '2031.12', amount: '100', repeat: 'yearly' }] },
        '#prepayment-rows li:nth-child(2) [name="to"]', '繰上げ返済の終了年月を入力してください'],
      [{ rateChanges: [{ rate: '2.5' }] }, '#rate-change-rows li:nth-child(1) [name="date"]',
        '金利の変化の年月を入力してください'],
    ];
    for (const [rows, selector, message] of cases) {
      await fillPlan(page, { ...PLAN.fields, ...rows });
      await calculatePlan(page);
      assert.deepEqual(await page.$$eval('#plan-form [aria-invalid]', (inputs) => inputs.map((input) => input.name)),
        [selector.replace(/.*name="(\w+)".*/, '$1')], message);
      const field = await describedField(page, selector);
      assert.ok(field.text.endsWith(message), field.text);
      assert.equal(await page.$eval('#plan-results', (results) => results.hidden), true, message);
    }
    await page.close();
    // An offer kept in an address with such a row says so too.
    const offer = new URLSearchParams({ name: 'A銀行', method: 'equal-payment', amount: '3000', year: '2025',
      month: '1', rate: '2', count: '35', 'count-unit': 'years', 'rate-change-date': '',
      'rate-change-kind': 'rate', 'rate-change-rate': '2.5' });
    const offers = await openPage(browser, `${server.url}?${new URLSearchParams({ scenario: offer.toString() })}`);
    assert.equal(await offers.$eval('#scenarios-error', (error) => error.textContent),
      'A銀行：金利の変化の年月を入力してください');
    await offers.close();
  });

  it('takes a bonus or a fee left empty or blank as none', async () => {
    const page = await openPage(browser, server.url);
    await fillPlan(page, { ...PLAN.fields, bonus: '' });
    await calculatePlan(page);
    const expected = await summaryOf(page);
    assert.ok(!expected.includes('事務手数料'), expected);
    for (const [bonus, fee, feeUnit] of [['', '', 'percent'], [' ', ' ', 'yen'], ['  ', ' ', 'percent']]) {
      await fillPlan(page, { ...PLAN.fields, bonus, fee, feeUnit });
      await calculatePlan(page);
      assert.equal(await page.$$eval('#plan-form [aria-invalid]', (inputs) => inputs.length), 0, `「${bonus}」「${fee}」`);
      assert.equal(await summaryOf(page), expected, `「${bonus}」「${fee}」`);
    }
    await page.close();
  });

  it('brings the results or the first input in error into view, announces them and says when they are stale', async () => {
    for (const viewport of [{ width: 1280, height: 900 }, { width: 375, height: 667, isMobile: true, hasTouch: true }]) {
      const page = await openPage(browser, server.url, viewport);
      const inView = (selector) => page.$eval(selector, (element) => {
        const box = element.getBoundingClientRect();
        return box.top >= -1 && box.bottom <= window.innerHeight + 1;  // scrolling aligns to a fraction of a pixel
      });
      await fillPlan(page, PLAN.fields);
      await page.focus('#plan-amount');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => !document.getElementById('plan-results').hidden);
      assert.ok(await inView('#plan-summary'), `${viewport.width} px: the summary is in view`);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'plan-amount');
      const cards = await page.$$eval('#plan-summary > div', (divs) => Object.fromEntries(divs.map((div) =>
        [div.children[0].textContent, div.children[1].textContent])));
      assert.equal(await page.$eval('#plan-announcement', (region) => region.getAttribute('aria-live')), 'polite');
      assert.equal(await page.$eval('#plan-announcement', (region) => region.textContent),
        `総返済額 ${cards['総返済額']}、完済 ${cards['完済年月']}`);
      const changed = () => page.$eval('#plan-changed', (line) => (line.hidden ? '' : line.textContent));
      assert.equal(await changed(), '');
      await type(page, '#plan-rate', '2.1');
      assert.equal(await changed(), '入力が変わりました。計算を押すと更新されます');
      await type(page, '#plan-rate', '2');
      assert.equal(await changed(), '');

      await type(page, '#plan-rate', '2.1');
      await type(page, '#plan-amount', 'abc');
      await page.focus('#plan-rate');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.querySelector('#plan-form .error:not(:empty)'));
      assert.equal(await page.evaluate(() => document.activeElement.id), 'plan-amount');
      assert.ok(await inView('#plan-amount-error'), `${viewport.width} px: the message is in view`);
      await page.close();
    }
  });

  it('shows each offer\'s own terms above its figures, its row labels in view on a phone', async () => {
    const page = await openPage(browser, server.url, { width: 375, height: 667, isMobile: true, hasTouch: true });
    const offers = [
      { name: 'A銀行', fields: { ...PLAN.fields, rate: '1.5', prepayments: [], rateChanges: [{ date: '2030.4', rate: '2.5' }] } },
      { name: 'B銀行', fields: { ...PLAN.fields, method: 'equal-principal', bonus: '', fee: '2.2', feeUnit: 'percent' } },
    ];
    for (const offer of offers) {
      await fillPlan(page, offer.fields);
      await calculatePlan(page);
      await type(page, '#scenario-name', offer.name);
      await page.click('#scenario-add');
    }
    const terms = await page.$$eval('#scenario-table tbody.terms tr', (rows) => rows.map((row) =>
      Array.from(row.cells, (cell) => cell.textContent)));
    assert.deepEqual(terms, [
      ['借入額', '3,000万円', '3,000万円'],
      ['金利', '1.5%（2030年4月から2.5%）', '2%（2035年1月から2.5%）'],
      ['返済期間', '35年（420回）', '35年（420回）'],
      ['返済方法', '元利均等', '元金均等'],
      ['ボーナス払い', '300万円（6・12月）', 'なし'],
      ['繰上げ返済', 'なし', '1回・計300万円'],
      ['事務手数料', 'なし', '借入額の2.2%'],
    ]);
    const layout = await page.evaluate(() => {
      const box = document.getElementById('scenarios-box');
      box.scrollLeft = box.scrollWidth;
      const inside = box.getBoundingClientRect();
      const labels = Array.from(document.querySelectorAll('#scenario-table tbody th'), (th) => th.getBoundingClientRect());
      const caption = document.querySelector('#scenario-table caption').getBoundingClientRect();
      return { scrolled: box.scrollLeft > 0, labelsInView: labels.every((l) => l.left >= inside.left - 1 && l.right <= inside.right + 1),
        captionInside: caption.left >= inside.left - 1 && caption.right <= inside.right + 1 };
    });
    assert.deepEqual(layout, { scrolled: true, labelsInView: true, captionInside: true });
    await page.close();
  });

  it('takes the term in years by default, and an address without its unit in payments', async () => {
    const page = await openPage(browser, server.url);
    assert.deepEqual(await page.$$eval('#plan-count-unit, #borrowable-count-unit', (menus) => menus.map((m) => m.value)),
      ['years', 'years']);
    const cases = [['0', '返済回数は1～83年の範囲で入力してください'], ['84', '返済回数は1～83年の範囲で入力してください']];
    for (const [years, message] of cases) {
      await fillPlan(page, { ...PLAN.fields, count: years, countUnit: 'years' });
      await calculatePlan(page);
      const field = await describedField(page, '#plan-count');
      assert.ok(field.invalid && field.text.endsWith(message), `${years}: ${field.text}`);
      await type(page, '#borrowable-budget', '150000');
      await type(page, '#borrowable-rate', '1');
      await type(page, '#borrowable-count', years);
      await page.click('#borrowable-form button[type="submit"]');
      const borrowable = await describedField(page, '#borrowable-count');
      assert.ok(borrowable.invalid && borrowable.text.endsWith(message), `${years}: ${borrowable.text}`);
    }
    // Addresses made before the unit was kept meant payments.
    const address = new URLSearchParams({ method: 'equal-payment', amount: '3000', year: '2025', month: '1',
      rate: '2', count: '420', 'borrowable.by': 'budget', 'borrowable.budget': '145833', 'borrowable.rate': '1',
      'borrowable.count': '420' });
    const old = await openPage(browser, `${server.url}?${address}`);
    assert.deepEqual(await old.$$eval('#plan-count-unit, #borrowable-count-unit', (menus) => menus.map((m) => m.value)),
      ['payments', 'payments']);
    assert.ok((await summaryOf(old)).includes('420回'));
    assert.ok((await old.$eval('#borrowable-result', (list) => list.innerText)).includes('5,166万円'));
    await old.close();
    await page.close();
  });

  it('runs from the keyboard alone, from the first field to a download', async () => {
    const page = await openPage(browser, server.url);
    const focused = () => page.evaluate(() => document.activeElement.id || document.activeElement.dataset.download || '');
    let presses = 0;
    while ((await focused()) !== 'plan-amount' && presses++ < 20) {
      await page.keyboard.press('Tab');
    }
    assert.equal(await focused(), 'plan-amount');
    for (const text of ['3000', '2025', '1', '2', '35']) {  // 35 years, the unit it starts in
      await page.keyboard.type(text);
      await page.keyboard.press('Tab');
    }
    // Enter in a field calculates, as in any form.
    await page.focus('#plan-count');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('plan-results').hidden);
    presses = 0;
    while ((await focused()) !== 'csv' && presses++ < 60) {
      await page.keyboard.press('Tab');
    }
    assert.equal(await focused(), 'csv');
    const arriving = downloads.next();
    await page.keyboard.press('Enter');
    const file = await arriving;
    assert.ok(file.bytes.equals(cli(['equal-payment', '--amount', '3000', '--year', '2025', '--month', '1',
      '--rate', '2', '--count', '420', '--format', 'csv'])));
    await page.close();
  });
});

describe('the mortgage tax credit', () => {
  // The credit's part of the form, as typed; and its command-line options.
  const CREDIT = {
    fields: { moveIn: '2025', standard: 'zeh', youngFamily: true, incomeTax: '150000', taxableIncome: '1949999' },
    args: ['--move-in', '2025', '--standard', 'zeh', '--young-family', '--income-tax', '150000',
      '--taxable-income', '1949999'],
  };

  async function fillCredit(page, fields) {
    if (!(await page.$eval('#plan-credit', (details) => details.open))) {
      await page.click('#plan-credit > summary');
    }
    for (const [name, id] of [['moveIn', 'move-in'], ['debtShare', 'debt-share'], ['ownershipShare', 'ownership-share'],
      ['price', 'price'], ['residentialShare', 'residential-share'], ['incomeTax', 'income-tax'],
      ['taxableIncome', 'taxable-income']]) {
      await type(page, `#plan-${id}`, fields[name] || '');
    }
    await page.select('#plan-home', fields.home || '');
    await page.select('#plan-standard', fields.standard || '');
    for (const [name, id] of [['youngFamily', 'young-family'], ['permit', 'permit']]) {
      if (Boolean(fields[name]) !== await page.$eval(`#plan-${id}`, (box) => box.checked)) {
        await page.click(`#plan-${id}`);
      }
    }
  }

  it('shows the years, the cards and the offers rows from the command line\'s figures', async () => {
    const page = await openPage(browser, server.url);
    assert.equal(await page.$eval('#plan-credit', (details) => details.open), false, 'closed until opened');
    await fillPlan(page, PLAN.fields);
    await fillCredit(page, CREDIT.fields);
    await calculatePlan(page);
    const args = PLAN.args.concat(CREDIT.args);
    const json = JSON.parse(cli(args.concat('--format', 'json')));
    const cards = Object.fromEntries(await page.$$eval('#plan-summary > div',
      (list) => list.map((card) => [card.querySelector('dt').textContent, card.querySelector('dd').textContent])));
    assert.equal(yenOf(cards['控除合計']), json.summary.tax_credit_total);
    assert.equal(yenOf(cards['実質負担']), json.summary.net_cost);
    const years = await tableCells(page, '#plan-credit-table');
    assert.equal(years.length, json.tax_credit.years.length + 1, 'the years and their sums');
    assert.deepEqual(years.slice(0, -1).map((row) => [row[0], yenOf(row[1]), yenOf(row[2]), yenOf(row[3]),
      yenOf(row[4]), yenOf(row[5]), yenOf(row[6])]),
    json.tax_credit.years.map((year) => [`${year.year}年`, year.year_end_balance, year.base, year.credit,
      year.from_income_tax, year.from_resident_tax, year.unused]));
    assert.equal(yenOf(years[years.length - 1][3]), json.tax_credit.total_credit);
    const notes = await page.$$eval('#plan-credit-notes li', (items) => items.map((item) => item.textContent));
    assert.ok(notes.includes('借入限度額：4,500万円（子育て世帯・若者夫婦世帯）'), notes.join(' '));
    for (const [kind, options] of [['json', ['--format', 'json']], ['export', ['--export', '-']]]) {
      const file = await download(page, `[data-download="${kind}"]`);
      assert.ok(file.bytes.equals(cli(args.concat(options))), kind);
    }

    // The address holds the inputs: a reload lands on the same figures,
    // the part open and its fields filled.
    assert.match(page.url(), /move-in=2025/);
    const reloaded = await openPage(browser, page.url());
    assert.equal(await summaryOf(reloaded), await summaryOf(page));
    assert.equal(await reloaded.$eval('#plan-credit', (details) => details.open), true);
    assert.equal(await reloaded.$eval('#plan-young-family', (box) => box.checked), true);
    assert.equal(await reloaded.$eval('#plan-standard', (select) => select.value), 'zeh');
    await reloaded.close();

    // An offer with the credit beside one without: the same two rows.
    await type(page, '#scenario-name', '控除あり');
    await page.click('#scenario-add');
    await fillCredit(page, {});
    await calculatePlan(page);
    assert.equal(await page.$eval('#plan-credit-results', (part) => part.hidden), true);
    await page.click('#scenario-add');
    const offers = await page.$$eval('#scenario-table tbody tr', (rows) => Object.fromEntries(rows.map((row) =>
      [row.cells[0].textContent, Array.from(row.cells).slice(1).map((cell) => cell.firstChild.textContent)])));
    assert.deepEqual(offers['控除合計'].map(yenOf), [json.summary.tax_credit_total, 0]);
    assert.deepEqual(offers['実質負担'].map(yenOf), [json.summary.net_cost, json.summary.total_payment]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('names each invalid input beside its field in Japanese', async () => {
    const page = await openPage(browser, server.url);
    const described = (selector) => describedField(page, selector);
    const cases = [
      [{ moveIn: '2026', standard: 'zeh' }, '#plan-move-in', '入居年「2026」: 控除の決まりがわかるのは2022～2025年の入居です'],
      [{ moveIn: '2024', standard: 'zeh' }, '#plan-move-in', '入居年「2024」: 借入年（2025年）より前にはできません'],
      [{ moveIn: '2025' }, '#plan-standard', '住宅の性能: 住宅の性能を選んでください'],
      [{ moveIn: '2025', standard: 'zeh', permit: true }, '#plan-permit',
        '建築確認: この住宅と入居年では建築確認の時期は控除に関係しません'],
      [{ moveIn: '2025', standard: 'zeh', debtShare: '0' }, '#plan-debt-share',
        '負担割合: 0％より大きく100％以下にしてください'],
      [{ moveIn: '2025', standard: 'zeh', ownershipShare: '50%' }, '#plan-ownership-share', '持分「50%」: 読み取れません'],
      [{ moveIn: '2025', standard: 'zeh', price: '0' }, '#plan-price', '取得対価は1～100,000万円（10億円まで）の範囲で入力してください'],
      [{ moveIn: '2025', standard: 'zeh', residentialShare: '101' }, '#plan-residential-share',
        '居住用割合: 0％より大きく100％以下にしてください'],
      [{ moveIn: '2025', standard: 'zeh', incomeTax: '100000' }, '#plan-taxable-income',
        '課税総所得金額等: 所得税額と課税総所得金額等は両方入力するか、両方空けてください'],
      [{ standard: 'zeh' }, '#plan-standard', '住宅の性能: 入居年も入力してください'],
    ];
    await fillPlan(page, PLAN.fields);
    // Each unreadable input is marked at once.
    await fillCredit(page, { moveIn: '2025', standard: 'zeh', debtShare: 'half', price: '4,000' });
    await calculatePlan(page);
    for (const [selector, message] of [['#plan-debt-share', '負担割合「half」: 読み取れません'],
      ['#plan-price', '取得対価「4,000」: 読み取れません']]) {
      const field = await described(selector);
      assert.ok(field.invalid && field.text.includes(message), `${selector} says ${field.text}`);
    }
    for (const [fields, selector, message] of cases) {
      await fillCredit(page, fields);
      await calculatePlan(page);
      const field = await described(selector);
      assert.ok(field.invalid, `${selector} is marked`);
      assert.ok(field.text.includes(message), `${selector} says ${field.text}`);
      assert.equal(await page.$eval('#plan-credit', (details) => details.open), true, message);
      assert.equal(await page.$eval('#plan-results', (results) => results.hidden), true, message);
    }
    await page.close();
  });
});

// A mix loan: a fixed and a variable part of 1500万円 each, as typed into
// the form and as the command line's together takes it.
const MIX = {
  loans: [
    { label: '固定', amount: '1500', year: '2025', month: '4', rate: '1.4', count: '420' },
    { label: '変動', amount: '1500', year: '2025', month: '4', rate: '0.6', count: '420',
      rateChanges: [{ date: '2031.4', rate: '2.6' }] },
  ],
  args: ['--', 'equal-payment', '--label', '固定', '--amount', '1500', '--year', '2025', '--month', '4',
    '--rate', '1.4', '--count', '420',
    '--', 'equal-payment', '--label', '変動', '--amount', '1500', '--year', '2025', '--month', '4',
    '--rate', '0.6', '--count', '420', '--rate-change', '2031.4:2.6'],
};

// A pair loan of two methods and two borrowers, borrowed months apart,
// one with a prepayment and fees.
const PAIR = {
  loans: [
    { borrower: '夫', amount: '2500', year: '2025', month: '1', rate: '1', count: '35', countUnit: 'years',
      prepayments: [{ date: '2030.6', amount: '200' }], fee: '2.2', feeUnit: 'percent' },
    { borrower: '妻', method: 'equal-principal', amount: '1200', year: '2025', month: '6', rate: '0.8',
      count: '300' },
  ],
  args: ['--', 'equal-payment', '--borrower', '夫', '--amount', '2500', '--year', '2025', '--month', '1',
    '--rate', '1', '--count', '420', '--prepay', '2030.6:200:shorten', '--fee-rate', '2.2',
    '--', 'equal-principal', '--borrower', '妻', '--amount', '1200', '--year', '2025', '--month', '6',
    '--rate', '0.8', '--count', '300'],
};

function together(loans, options = []) {
  return ['together', ...options, ...loans.args];
}

// As many loans as given, each filled in; a loan's label and borrower show
// once a second loan is added.
async function fillTogether(page, loans) {
  while ((await page.$$('#more-loans > .loan')).length > loans.length - 1) {
    await page.click('#more-loans > .loan:last-child .remove-loan');
  }
  while ((await page.$$('#more-loans > .loan')).length < loans.length - 1) {
    await page.click('#add-loan');
  }
  for (const [loan, fields] of loans.entries()) {
    await fillPlan(page, fields, loan);
  }
}

// A list of cards as label → figure.
function cardsOf(page, selector) {
  return page.$eval(selector, (list) => Object.fromEntries(Array.from(list.children,
    (card) => [card.querySelector('dt').textContent, card.querySelector('dd').textContent])));
}

describe('loans taken together', () => {
  it('adds a loan and shows the combined summary, each loan\'s, the combined schedule and the chart', async () => {
    const page = await openPage(browser, server.url);
    await page.click('#add-loan');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'loan2-plan-amount');
    assert.equal(await page.$eval('#plan-loan-name', (part) => part.hidden), false);
    assert.equal(await page.$eval('#rise', (part) => part.hidden), true, 'the rise scenarios are one loan\'s');
    await fillTogether(page, MIX.loans);
    await calculatePlan(page);
    const cards = await cardsOf(page, '#plan-summary');
    // 45,196 + 39,604, as lenders' pages give the two parts.
    assert.equal(cards['初回返済額'], '8万4,800円');
    const json = JSON.parse(cli(together(MIX, ['--format', 'json'])));
    assert.equal(yenOf(cards['総返済額']), json.combined.summary.total_payment);
    assert.equal(yenOf(cards['うち利息']), json.combined.summary.total_interest);
    assert.deepEqual(await page.$$eval('#together-loans h5', (headings) => headings.map((h) => h.textContent)),
      ['ローン1：固定（本人）', 'ローン2：変動（本人）']);
    const firstPayments = await page.$$eval('#together-loans dl.cards', (lists) => lists.map((list) =>
      list.querySelector('dd').textContent));
    assert.deepEqual(firstPayments, ['4万5,196円', '3万9,604円']);
    assert.deepEqual(await page.$$eval('#together-schedule thead th', (cells) => cells.map((c) => c.textContent)),
      ['年月', '固定', '変動', '返済額', '元金', '利息', '残高']);
    const rows = await tableCells(page, '#together-schedule');
    assert.deepEqual(rows.map((row) => row.slice(3).map(yenOf)), json.combined.rows.map((row) =>
      [row.payment, row.principal, row.interest, row.balance]));
    // Each loan's column is its own payment of the month.
    for (const [loan, document] of json.loans.entries()) {
      const paid = new Map(document.rows.map((row) => [row.date, 0]));
      document.rows.forEach((row) => paid.set(row.date, paid.get(row.date) + row.payment));
      assert.deepEqual(rows.map((row) => yenOf(row[1 + loan])), json.combined.rows.map((row) =>
        paid.get(row.date) || 0), `loan ${loan + 1}`);
    }
    assert.ok(await page.$('#together-chart svg'));
    assert.equal(await page.$eval('#plan-alone', (part) => part.hidden), true);

    // Without its second loan the plan is the first loan's alone again.
    await page.click('#more-loans .remove-loan');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'add-loan');
    assert.equal(await page.$eval('#plan-loan-name', (part) => part.hidden), true);
    await calculatePlan(page);
    assert.equal(await page.$eval('#plan-together', (part) => part.hidden), true);
    const alone = JSON.parse(cli(['equal-payment', '--amount', '1500', '--year', '2025', '--month', '4',
      '--rate', '1.4', '--count', '420', '--format', 'json']));
    assert.equal((await tableCells(page, '#plan-schedule')).length, alone.rows.length);
    assert.doesNotMatch(page.url(), /loan2\./);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('keeps every loan in the address: a reload and Back land on the same loans and figures', async () => {
    const page = await openPage(browser, server.url);
    await fillPlan(page, MIX.loans[0]);
    await calculatePlan(page);
    const alone = { url: page.url(), summary: await summaryOf(page) };
    await fillTogether(page, MIX.loans);
    await calculatePlan(page);
    assert.match(page.url(), /loan2\.amount=1500/);
    assert.match(page.url(), /loan2\.rate-change-date=2031\.4/);
    const both = { url: page.url(), summary: await summaryOf(page), rows: await tableCells(page, '#together-schedule') };

    const reloaded = await openPage(browser, both.url);
    assert.equal(await summaryOf(reloaded), both.summary);
    assert.deepEqual(await tableCells(reloaded, '#together-schedule'), both.rows);
    assert.deepEqual(await reloaded.$$eval('#plan-label, #loan2-plan-label, #loan2-plan-rate',
      (inputs) => inputs.map((input) => input.value)), ['固定', '変動', '0.6']);
    assert.deepEqual(await reloaded.$$eval('#loan2-rate-change-rows [name="date"]',
      (inputs) => inputs.map((input) => input.value)), ['2031.4']);
    await reloaded.close();

    await page.goBack();
    await page.waitForFunction((url) => location.href === url, {}, alone.url);
    assert.equal(await summaryOf(page), alone.summary);
    assert.equal(await page.$('#loan2-plan-amount'), null);
    await page.goForward();
    await page.waitForFunction((url) => location.href === url, {}, both.url);
    assert.equal(await summaryOf(page), both.summary);
    assert.equal(await page.$eval('#loan2-plan-amount', (input) => input.value), '1500');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('places an error of the second loan at that loan\'s field and row', async () => {
    const page = await openPage(browser, server.url);
    const second = { ...MIX.loans[1], amount: '', prepayments: [{ date: '2099.1', amount: '100' }] };
    await fillTogether(page, [MIX.loans[0], second]);
    await calculatePlan(page);
    const amount = await describedField(page, '#loan2-plan-amount');
    assert.ok(amount.invalid);
    assert.ok(amount.text.includes('借入額'), amount.text);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'loan2-plan-amount');
    assert.equal((await describedField(page, '#plan-amount')).invalid, false, 'the first loan is right');
    assert.equal(await page.$eval('#plan-results', (results) => results.hidden), true);

    // Once its terms are right, its prepayment dated after its last payment.
    await type(page, '#loan2-plan-amount', '1500');
    await calculatePlan(page);
    const date = await describedField(page, '#loan2-prepayment-rows li:nth-child(1) [name="date"]');
    assert.ok(date.invalid);
    assert.ok(date.text.includes('繰上げ返済（1件目）2099年1月'), date.text);
    assert.equal(await page.$eval('#plan-results', (results) => results.hidden), true);

    // And what the loans cannot be together: a label the first loan has.
    await fillPlan(page, { ...MIX.loans[1], label: '固定' }, 1);
    await calculatePlan(page);
    assert.deepEqual(await describedField(page, '#loan2-plan-label'),
      { invalid: true, text: '10文字まで（空欄ならローンと番号）ラベル「固定」: ローン1と同じ名前です' });
    assert.equal((await describedField(page, '#plan-label')).invalid, false);
    await page.close();
  });

  it('makes the loans together one offer beside a single plan, kept in the address', async () => {
    const page = await openPage(browser, server.url);
    await fillPlan(page, { ...MIX.loans[0], amount: '3000' });
    await calculatePlan(page);
    await type(page, '#scenario-name', '固定だけ');
    await page.click('#scenario-add');
    await fillTogether(page, MIX.loans);
    await calculatePlan(page);
    await type(page, '#scenario-name', 'ミックス');
    await page.click('#scenario-add');
    await page.waitForFunction(() => document.querySelectorAll('#scenario-table thead th').length === 3);
    const offers = (target) => target.$$eval('#scenario-table tr', (rows) => Object.fromEntries(rows.map((row) =>
      [row.cells[0].textContent, Array.from(row.cells).slice(1).map((cell) => cell.firstChild.textContent)])));
    const table = await offers(page);
    assert.deepEqual(table['借入額'], ['3,000万円', '1,500万円／1,500万円']);
    assert.deepEqual(table['金利'], ['1.4%', '1.4%／0.6%（2031年4月から2.6%）']);
    assert.equal(table['初回返済額'][1], '8万4,800円');
    assert.equal(table['総返済額'][1], await page.$eval('#plan-summary', (list) =>
      Array.from(list.children).find((card) => card.querySelector('dt').textContent === '総返済額')
        .querySelector('dd').textContent));
    const reloaded = await openPage(browser, page.url());
    assert.deepEqual(await offers(reloaded), table);
    await reloaded.close();
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  it('downloads CSV, JSON, the chart and the export as the command line\'s together writes them', async () => {
    const page = await openPage(browser, server.url);
    for (const loans of [MIX, PAIR]) {
      await fillTogether(page, loans.loans);
      await calculatePlan(page);
      for (const [kind, name, options] of [
        ['csv', '返済予定表.csv', ['--format', 'csv']],
        ['json', '返済予定表.json', ['--format', 'json']],
        ['svg', '返済グラフ.svg', ['--chart', '-']],
        ['export', '返済予定表.txt', ['--export', '-']],
      ]) {
        const file = await download(page, `[data-download="${kind}"]`);
        assert.equal(file.name, name);
        assert.ok(file.bytes.equals(cli(together(loans, options))), `${loans.args[5]} ${kind}`);
      }
    }
    // Each borrower's own figures of the pair loan.
    assert.deepEqual(await page.$$eval('#together-loans h5', (headings) => headings.map((h) => h.textContent)),
      ['ローン1：ローン1（夫）', 'ローン2：ローン2（妻）']);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
});

describe('the page', () => {
  // Every section calculated, a plan with every kind of row, two scenarios.
  async function everything(page) {
    await fillPlan(page, PLAN.fields);
    await calculatePlan(page);
    await page.click('#scenario-add');
    await page.click('#scenario-add');
    await fillCalculator(page, '#calc-ep', TYPICAL);
    await page.click('#calc-ep [name="calculate"]');
    await fillCalculator(page, '#calc-epr', TYPICAL);
    await page.click('#calc-epr [name="calculate"]');
    await type(page, '#borrowable-budget', '100000');
    await type(page, '#borrowable-rate', '1');
    await type(page, '#borrowable-count', '35');
    await page.click('#borrowable-form button[type="submit"]');
  }

  it('is the same from the server and as a file, and fetches nothing from elsewhere', async () => {
    const results = [];
    for (const [url, own] of [[server.url, server.url], [FILE_URL, `${pathToFileURL(SITE).href}/`]]) {
      const page = await openPage(browser, url);
      await everything(page);
      const file = await download(page, '[data-download="export"]');
      results.push({ cells: await tableCells(page, '#plan-schedule'), bytes: file.bytes, url: page.url() });
      const foreign = page.requests.filter((request) =>
        !request.startsWith(own) && !request.startsWith('data:') && !request.startsWith('blob:'));
      assert.deepEqual(foreign, [], url);
      assert.deepEqual(page.errors, [], url);
      await page.close();
    }
    assert.deepEqual(results[1].cells, results[0].cells);
    assert.ok(results[1].bytes.equals(results[0].bytes));
    // A page's address opens as a file too, and the reverse.
    const page = await openPage(browser, FILE_URL + new URL(results[0].url).search);
    assert.deepEqual(await tableCells(page, '#plan-schedule'), results[0].cells);
    await page.close();
  });

  it('takes typing and clicks before its core has loaded, and calculates once when it has', async () => {
    // The core's script is held back until the form has been typed in and
    // asked twice to calculate.
    const page = await browser.newPage();
    await page.setRequestInterception(true);
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    page.on('request', async (request) => {
      if (request.url().endsWith('/pelmaro-core.js')) {
        await held;
      }
      await request.continue();
    });
    const loading = page.goto(server.url);
    // The page's script has wired the forms once it has chosen the
    // method's choices.
    await page.waitForFunction(() => document.getElementById('plan-interest')?.disabled);
    await fillCalculator(page, '#calc-ep', TYPICAL);
    await page.evaluate(() => {
      window.draws = 0;
      new MutationObserver((records) => {
        window.draws += records.some((record) => record.addedNodes.length) ? 1 : 0;
      }).observe(document.querySelector('#calc-ep table'), { childList: true });
    });
    await page.click('#calc-ep [name="calculate"]');
    await page.click('#calc-ep [name="calculate"]');
    assert.equal(await page.$eval('#loading', (notice) => notice.hidden), false);
    assert.equal(await page.$eval('html', (html) => html.dataset.ready), undefined);
    assert.equal(await page.$eval('#calc-ep [name="amount"]', (input) => input.value), TYPICAL.amount);

    release();
    await loading;
    await page.waitForSelector('html[data-ready]');
    const expected = listingCells(cli(calculatorArgs('equal-payment', TYPICAL)).toString());
    assert.deepEqual(await tableCells(page, '#calc-ep table'), expected.rows);
    assert.equal(await page.$eval('#calc-ep-total', (total) => total.value), expected.total);
    assert.equal(await page.evaluate(() => window.draws), 1);
    assert.equal(await page.$eval('#loading', (notice) => notice.hidden), true);
    assert.match(page.url(), /ep\.amount=1000/);
    await page.close();
  });

  // The long tables skip laying out rows out of view; a print lays out
  // every row, so each body is as tall as its rows.
  it('prints every row of the long tables', async () => {
    for (const [fill, tables] of [[everything, ['#plan-schedule', '#calc-ep table', '#calc-epr table']],
      [everythingTogether, ['#together-schedule']]]) {
      const page = await openPage(browser, server.url);
      await fill(page);
      await page.emulateMediaType('print');
      for (const table of tables) {
        const gaps = await page.$$eval(`${table} tbody`, (bodies) => bodies.map((body) =>
          Math.round(body.getBoundingClientRect().height -
            Array.from(body.rows).reduce((sum, row) => sum + row.getBoundingClientRect().height, 0))));
        assert.ok(gaps.length > 0, table);
        assert.deepEqual(gaps, gaps.map(() => 0), table);
      }
      await page.close();
    }
  });

  // The same with the most loans taken together, each with every kind of row.
  async function everythingTogether(page) {
    await everything(page);
    await fillTogether(page, [PLAN.fields, ...PAIR.loans, { ...MIX.loans[1], label: '１０文字のラベルです' }]);
    await calculatePlan(page);
  }

  it('never scrolls sideways on a 375-pixel screen', async () => {
    const page = await openPage(browser, server.url, { width: 375, height: 667, isMobile: true, hasTouch: true });
    for (const [fill, schedule] of [[everything, '#plan-schedule'], [everythingTogether, '#together-schedule']]) {
      await fill(page);
      const widths = await page.evaluate((table) => ({
        page: document.documentElement.scrollWidth,
        view: document.documentElement.clientWidth,
        schedule: document.querySelector(table).parentElement.clientWidth,
      }), schedule);
      assert.ok(widths.page <= widths.view, `${schedule}: page ${widths.page} px wide in ${widths.view}`);
      assert.ok(widths.schedule <= widths.view, schedule);
      assert.ok(widths.schedule > 0, `${schedule} is shown`);
    }
    await page.close();
  });

  it('keeps every field label on one line, on the desktop and on a phone', async () => {
    for (const viewport of [{ width: 1280, height: 900 }, { width: 375, height: 667, isMobile: true, hasTouch: true }]) {
      for (const fill of [everything, everythingTogether]) {
        const page = await openPage(browser, server.url, viewport);
        await fill(page);
        await page.$$eval('details.credit', (parts) => parts.forEach((credit) => { credit.open = true; }));
        const broken = await page.evaluate(() => Array.from(document.querySelectorAll('.field > label, .field > .label'))
          .filter((label) => label.offsetParent !== null)
          .map((label) => {
            const range = document.createRange();
            range.selectNodeContents(label);
            const lines = new Set(Array.from(range.getClientRects(), (rect) => Math.round(rect.bottom)));
            return [label.textContent, lines.size];
          })
          .filter(([, lines]) => lines !== 1));
        assert.deepEqual(broken, [], `${viewport.width} px, ${fill.name}`);
        // A unit menu is no wider than the figure it qualifies.
        const fees = await page.evaluate(() => Array.from(document.querySelectorAll('[id$="plan-fee"]'), (field) => ({
          field: field.getBoundingClientRect().width,
          unit: document.getElementById(`${field.id}-unit`).getBoundingClientRect().width,
        })));
        for (const fee of fees) {
          assert.ok(fee.unit < fee.field, `${viewport.width} px: a unit menu ${fee.unit} px wide beside ${fee.field}`);
        }
        await page.close();
      }
    }
  });

  it('passes an accessibility audit without a serious or critical finding', async () => {
    for (const fill of [everything, everythingTogether]) {
      const page = await openPage(browser, server.url, undefined, { bypassCsp: true });
      await fill(page);
      await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
      const results = await page.evaluate(() => window.axe.run(document));
      const findings = results.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
        .map((v) => `${v.id}: ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
      assert.deepEqual(findings, [], fill.name);
      await page.close();
    }
  });
});
