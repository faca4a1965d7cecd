// The page's speed in headless chromium: from a click on 計算 to a drawn
// table of 1000 rows, the longest main-thread task meanwhile, and the time
// to load the page, opened as a file as a person opens a download. A file://
// page rounds performance.now() to 0.1 ms, so each sample times a batch of
// runs. Prints a table; asserts nothing.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const { SITE, FILE_URL, launch, openPage } = require('../tests/web/harness');

const SAMPLES = 21;
const BATCH = 5;

// 1000 payments: the calculators' listing, and a plan with a bonus part, a
// prepayment and a rate change, whose 計算 also draws the yearly table,
// the chart and the two methods compared.
const RUNS = [
  {
    name: '元利均等 calculator, 1000 payments (計算を実行)',
    query: 'ep.amount=3000&ep.year=2025&ep.month=1&ep.rate=1.5&ep.count=1000',
    button: '#calc-ep [name="calculate"]',
    table: '#calc-ep table',
  },
  {
    name: 'plan, 1000 payments with bonus, prepayment, rate change (計算)',
    query: 'method=equal-payment&amount=3000&year=2025&month=1&rate=1.5&count=1000&count-unit=payments' +
      '&bonus=300&bonus-months=6%2C12&prepay-date=2030.12&prepay-amount=100&prepay-mode=reduce' +
      '&rate-change-date=2035.1&rate-change-rate=2',
    button: '#plan-calculate',
    table: '#plan-schedule',
  },
];

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// In the page: each run clicks and waits for the frame that shows the
// table. The handler's own time is the task the click makes; the Long Tasks
// API reports any task of 50 ms or more.
async function timeClicks(page, button, table) {
  return page.evaluate(async (button, table, samples, batch) => {
    const longTasks = [];
    new PerformanceObserver((list) => list.getEntries().forEach((entry) => longTasks.push(entry.duration)))
      .observe({ type: 'longtask' });
    const frame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const element = document.querySelector(button);
    const drawn = [];
    let longestHandler = 0;
    for (let s = 0; s < samples; ++s) {
      let sum = 0;
      for (let b = 0; b < batch; ++b) {
        const start = performance.now();
        element.click();
        longestHandler = Math.max(longestHandler, performance.now() - start);
        await frame();
        sum += performance.now() - start;
      }
      drawn.push(sum / batch);
    }
    return { drawn, longestHandler, longTasks, rows: document.querySelectorAll(`${table} tbody tr`).length };
  }, button, table, SAMPLES, BATCH);
}

function siteSize() {
  let bytes = 0;
  let gzipped = 0;
  for (const name of fs.readdirSync(SITE)) {
    const data = fs.readFileSync(path.join(SITE, name));
    bytes += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { bytes, gzipped };
}

async function main() {
  const browser = await launch();
  console.log(`page at ${FILE_URL}`);
  for (const run of RUNS) {
    const page = await openPage(browser, `${FILE_URL}?${run.query}`);
    await timeClicks(page, run.button, run.table);  // warm up
    const result = await timeClicks(page, run.button, run.table);
    console.log(`${run.name}: ${result.rows} rows`);
    console.log(`  click to the table drawn: median ${median(result.drawn).toFixed(1)} ms ` +
      `(${SAMPLES} samples of ${BATCH} runs each)`);
    const longTasks = result.longTasks.length
      ? `${result.longTasks.length}, the longest ${Math.max(...result.longTasks).toFixed(0)} ms` : 'none';
    console.log(`  longest click handler: ${result.longestHandler.toFixed(1)} ms; ` +
      `long tasks (50 ms or more): ${longTasks}`);
    await page.close();
  }

  // What this browser on this machine takes for a bare table of as many
  // cells at once, for scale: the page draws more per row.
  const bare = await browser.newPage();
  await bare.setViewport({ width: 1280, height: 900 });
  await bare.goto('data:text/html,<meta charset="utf-8"><table><tbody></tbody></table>');
  const bareTimes = await bare.evaluate(async (samples) => {
    const tbody = document.querySelector('tbody');
    let html = '';
    for (let i = 0; i < 1000; ++i) {
      html += `<tr><th>2004.${i}</th><td>846936</td><td>821936</td><td>25000</td><td>${9178064 - i}</td></tr>`;
    }
    const times = [];
    for (let s = 0; s < samples; ++s) {
      tbody.textContent = '';
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      const start = performance.now();
      tbody.innerHTML = html;
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      times.push(performance.now() - start);
    }
    return times;
  }, SAMPLES);
  console.log(`a bare table of 1000 rows of 5 cells, drawn at once: median ${median(bareTimes).toFixed(1)} ms`);
  await bare.close();

  const loads = [];
  for (let i = 0; i < SAMPLES; ++i) {
    const page = await openPage(browser, FILE_URL);
    loads.push(await page.evaluate(() => performance.getEntriesByName('pelmaro-ready')[0].startTime));
    await page.close();
  }
  console.log(`load to a page ready for input: median ${median(loads).toFixed(0)} ms over ${SAMPLES} loads`);
  const size = siteSize();
  console.log(`page size: ${(size.bytes / 1024).toFixed(0)} KiB in ${fs.readdirSync(SITE).length} files ` +
    `(${(size.gzipped / 1024).toFixed(0)} KiB gzipped)`);
  await browser.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
