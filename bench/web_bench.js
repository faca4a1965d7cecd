// The page's speed in headless chromium, opened as a file as a person opens a
// download: from a click on 計算 to the second animation frame after it,
// with a table of 1000 rows drawn, and the longest main-thread task
// meanwhile; the time to a painted form and to the first calculation
// possible, each beside a bare copy of the page's HTML without the core;
// and the page's size. A file:// page rounds performance.now() to 0.1 ms,
// so each click sample times a batch of runs. Prints a table; asserts
// nothing.
//
// PELMARO_BEFORE_SITE names another build of the page (the same page before
// a change): its figures are then taken in the same run, turn about with
// this page's, and each row shows both and their ratio.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const zlib = require('node:zlib');
const { SITE, launch } = require('../tests/web/harness');

const SAMPLES = 21;
const BATCH = 5;

// 1000 payments: the calculators' listing, and a plan with a bonus part, a
// prepayment and a rate change, whose 計算 also draws the yearly table,
// the chart and the two methods compared. Each click asks for other figures
// than those shown, its amount 1万円 more or less, so that every text of
// the table changes.
const AMOUNTS = ['3000', '3001'];
const RUNS = [
  {
    name: '計算を実行, 元利均等, 1000 payments',
    short: 'calculator click',
    query: 'ep.amount=3000&ep.year=2025&ep.month=1&ep.rate=1.5&ep.count=1000',
    button: '#calc-ep [name="calculate"]',
    amount: '#calc-ep [name="amount"]',
    table: '#calc-ep table',
  },
  {
    name: '計算, a plan of 1000 payments with bonus, prepayment, rate change',
    short: 'plan click',
    query: 'method=equal-payment&amount=3000&year=2025&month=1&rate=1.5&count=1000&count-unit=payments' +
      '&bonus=300&bonus-months=6%2C12&prepay-date=2030.12&prepay-amount=100&prepay-mode=reduce' +
      '&rate-change-date=2035.1&rate-change-rate=2',
    button: '#plan-calculate',
    amount: '#plan-amount',
    table: '#plan-schedule',
  },
];

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The page's HTML without its scripts, beside its style sheet and icon: what
// the browser takes to paint the page's form with no core at all.
function bareCopy(site) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmaro-bare-'));
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8').replace(/<script\b[^>]*><\/script>\n?/g, '');
  fs.writeFileSync(path.join(folder, 'index.html'), html);
  for (const name of ['page.css', 'favicon.ico']) {
    fs.copyFileSync(path.join(site, name), path.join(folder, name));
  }
  return folder;
}

function urlOf(folder) {
  return pathToFileURL(path.join(folder, 'index.html')).href;
}

async function newPage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
  return page;
}

// A page of the site with the inputs of a run in its address, its core
// loaded, and a record of every long task from then on.
async function clickPage(browser, site, run) {
  const page = await newPage(browser);
  await page.goto(`${urlOf(site)}?${run.query}`);
  await page.waitForSelector('html[data-ready]');
  await page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => list.getEntries().forEach((entry) => window.longTasks.push(entry.duration)))
      .observe({ type: 'longtask' });
  });
  return page;
}

// One sample: a batch of clicks, each timed to the second animation frame
// after it, by which the frame that shows the table has been drawn. The
// handler's own time is the task the click makes.
async function timeClicks(page, run) {
  await page.bringToFront();
  return page.evaluate(async (button, amount, amounts, table, batch) => {
    const secondFrame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const element = document.querySelector(button);
    const field = document.querySelector(amount);
    let sum = 0;
    let handler = 0;
    for (let b = 0; b < batch; ++b) {
      window.clicks = (window.clicks || 0) + 1;
      field.value = amounts[window.clicks % amounts.length];
      const start = performance.now();
      element.click();
      handler = Math.max(handler, performance.now() - start);
      await secondFrame();
      sum += performance.now() - start;
    }
    return { drawn: sum / batch, handler, rows: document.querySelectorAll(`${table} tbody tr`).length };
  }, run.button, run.amount, AMOUNTS, run.table, BATCH);
}

// From the start of navigation: the first paint, which holds the form, and
// the moment a calculation can first run, when the page says it is ready
// (a bare copy, which runs nothing, when its document is parsed).
async function timeLoad(browser, folder, bare) {
  const page = await newPage(browser);
  await page.goto(urlOf(folder));
  if (!bare) {
    await page.waitForSelector('html[data-ready]');
  }
  await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
  const times = await page.evaluate((bare) => ({
    painted: performance.getEntriesByName('first-contentful-paint')[0].startTime,
    ready: bare ? performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd
      : performance.getEntriesByName('pelmaro-ready')[0].startTime,
  }), bare);
  await page.close();
  return times;
}

function siteSize(site) {
  let bytes = 0;
  let gzipped = 0;
  const names = fs.readdirSync(site);
  for (const name of names) {
    const data = fs.readFileSync(path.join(site, name));
    bytes += data.length;
    gzipped += zlib.gzipSync(data, { level: 9 }).length;
  }
  return { files: names.length, bytes, gzipped };
}

// Every figure of one site, its samples taken turn about with the other
// sites' through the same browser.
async function measure(browser, sites) {
  const figures = sites.map(() => ({}));
  for (const run of RUNS) {
    const pages = [];
    for (const site of sites) {
      const page = await clickPage(browser, site.folder, run);
      await timeClicks(page, run);  // warm up
      pages.push(page);
    }
    const samples = sites.map(() => ({ drawn: [], handler: [], rows: 0 }));
    for (let s = 0; s < SAMPLES; ++s) {
      for (let i = 0; i < sites.length; ++i) {
        const sample = await timeClicks(pages[i], run);
        samples[i].drawn.push(sample.drawn);
        samples[i].handler.push(sample.handler);
        samples[i].rows = sample.rows;
      }
    }
    for (let i = 0; i < sites.length; ++i) {
      const longTasks = await pages[i].evaluate(() => window.longTasks);
      figures[i][run.name] = {
        drawn: median(samples[i].drawn), handler: median(samples[i].handler), rows: samples[i].rows, longTasks,
      };
      await pages[i].close();
    }
  }

  const loads = sites.map(() => ({ painted: [], ready: [], barePainted: [], bareReady: [] }));
  for (let s = 0; s < SAMPLES; ++s) {
    for (let i = 0; i < sites.length; ++i) {
      const own = await timeLoad(browser, sites[i].folder, false);
      const bare = await timeLoad(browser, sites[i].bare, true);
      loads[i].painted.push(own.painted);
      loads[i].ready.push(own.ready);
      loads[i].barePainted.push(bare.painted);
      loads[i].bareReady.push(bare.ready);
    }
  }
  for (let i = 0; i < sites.length; ++i) {
    for (const key of Object.keys(loads[i])) {
      figures[i][key] = median(loads[i][key]);
    }
    figures[i].size = siteSize(sites[i].folder);
  }
  return figures;
}

// What this browser on this machine takes for a bare table of as many
// cells at once, for scale: the page draws more per row.
async function bareTable(browser) {
  const page = await newPage(browser);
  await page.goto('data:text/html,<meta charset="utf-8"><table><tbody></tbody></table>');
  const times = await page.evaluate(async (samples) => {
    const tbody = document.querySelector('tbody');
    let html = '';
    for (let i = 0; i < 1000; ++i) {
      html += `<tr><th>2004.${i}</th><td>846936</td><td>821936</td><td>25000</td><td>${9178064 - i}</td></tr>`;
    }
    const secondFrame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    const drawn = [];
    for (let s = 0; s < samples; ++s) {
      tbody.textContent = '';
      await secondFrame();
      const start = performance.now();
      tbody.innerHTML = html;
      await secondFrame();
      drawn.push(performance.now() - start);
    }
    return drawn;
  }, SAMPLES);
  await page.close();
  return median(times);
}

function rows(figure) {
  const lines = [];
  for (const run of RUNS) {
    const click = figure[run.name];
    const longTasks = click.longTasks.length
      ? `${click.longTasks.length} (${Math.max(...click.longTasks).toFixed(0)} ms)` : 'none';
    lines.push([`${run.short}, to the second frame (${click.rows} rows)`, `${click.drawn.toFixed(1)} ms`,
      click.drawn]);
    lines.push(["  the click's own task, the longest of a sample", `${click.handler.toFixed(1)} ms`, click.handler]);
    lines.push(['  tasks of 50 ms or more (the longest)', longTasks, click.longTasks.length]);
  }
  const ratio = (a, b) => [`${(a / b).toFixed(2)}×`, a / b];
  lines.push(['painted form', `${figure.painted.toFixed(0)} ms`, figure.painted]);
  lines.push(['  a bare copy of its HTML, without the core', `${figure.barePainted.toFixed(0)} ms`,
    figure.barePainted]);
  lines.push(['  the page against its bare copy', ...ratio(figure.painted, figure.barePainted)]);
  lines.push(['first calculation possible', `${figure.ready.toFixed(0)} ms`, figure.ready]);
  lines.push(['  the bare copy, its document parsed', `${figure.bareReady.toFixed(0)} ms`, figure.bareReady]);
  lines.push(['  the page against its bare copy', ...ratio(figure.ready, figure.bareReady)]);
  const size = figure.size;
  lines.push([`size, ${size.files} files`, `${(size.bytes / 1024).toFixed(0)} KiB`, size.bytes]);
  lines.push(['  gzipped', `${(size.gzipped / 1024).toFixed(0)} KiB`, size.gzipped]);
  return lines;
}

// Before and after when there is a before, each row's ratio beside them.
function printTable(figures, labels) {
  const order = figures.length > 1 ? [1, 0] : [0];
  const tables = order.map((i) => rows(figures[i]));
  const width = Math.max(...tables[0].map((row) => row[0].length));
  const header = order.map((i) => labels[i].padStart(14)).join('') + (order.length > 1 ? '  after/before' : '');
  console.log(`${'measured'.padEnd(width)}${header}`);
  tables[0].forEach((row, r) => {
    const cells = tables.map((table) => table[r][1].padStart(14)).join('');
    const change = tables.length > 1 && row[2] > 0 ? `  ${(tables[1][r][2] / row[2]).toFixed(2)}` : '';
    console.log(`${row[0].padEnd(width)}${cells}${change}`);
  });
}

async function main() {
  const sites = [{ label: 'this page', folder: SITE }];
  if (process.env.PELMARO_BEFORE_SITE) {
    sites.push({ label: 'before', folder: path.resolve(process.env.PELMARO_BEFORE_SITE) });
  }
  for (const site of sites) {
    site.bare = bareCopy(site.folder);
    console.log(`${site.label}: ${urlOf(site.folder)}`);
  }
  for (const run of RUNS) {
    console.log(`${run.short}: ${run.name}`);
  }
  console.log(`medians of ${SAMPLES} samples, a click sample timing ${BATCH} clicks`);
  const browser = await launch();
  try {
    const figures = await measure(browser, sites);
    printTable(figures, sites.map((site) => site.label));
    console.log(`a bare table of 1000 rows of 5 cells, drawn at once: ${(await bareTable(browser)).toFixed(1)} ms`);
  } finally {
    await browser.close();
    for (const site of sites) {
      fs.rmSync(site.bare, { recursive: true, force: true });
    }
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
