// What the browser tests share: Debian's chromium driven by puppeteer-core,
// the page's folder served on the loopback address by Python's http.server,
// downloads caught through the DevTools protocol, and the command line whose
// bytes the page must match.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync, spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');

const ROOT = path.resolve(__dirname, '..', '..');
const SITE = path.resolve(ROOT, process.env.PELMARO_SITE || 'build/wasm/web/site');
const CLI = path.resolve(ROOT, process.env.PELMARO_CLI || 'build/native/cli/pelmaro-cli');
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

const FILE_URL = pathToFileURL(path.join(SITE, 'index.html')).href;

// What pelmaro-cli writes to standard output for these arguments.
function cli(args) {
  return execFileSync(CLI, args, { maxBuffer: 64 << 20 });
}

// Its output, messages and exit status, as text.
function cliRun(args) {
  const run = spawnSync(CLI, args, { encoding: 'utf8', maxBuffer: 64 << 20 });
  return { stdout: run.stdout, stderr: run.stderr, status: run.status };
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function answers(url) {
  return new Promise((resolve) => {
    http.get(url, (response) => {
      response.resume();
      resolve(response.statusCode === 200);
    }).on('error', () => resolve(false));
  });
}

// `python3 -m http.server` on 127.0.0.1, as `make web` serves the page.
async function startServer() {
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', SITE,
    String(port)], { stdio: ['ignore', 'ignore', 'ignore'] });
  const url = `http://127.0.0.1:${port}/`;
  for (let i = 0; i < 100 && !(await answers(url)); ++i) {
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  assert.ok(await answers(url), `the server answers at ${url}`);
  return {
    url,
    stop: () => new Promise((resolve) => {
      server.once('exit', resolve);
      server.kill();
    }),
  };
}

async function launch() {
  const args = ['--lang=ja-JP', '--font-render-hinting=none'];
  // Chromium refuses to run as root inside its own sandbox.
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, args });
}

// A page at url once the core has loaded, with every request it makes
// recorded, and its downloads caught into a folder of their own.
async function openPage(browser, url, viewport = { width: 1280, height: 900 }, { bypassCsp = false } = {}) {
  const page = await browser.newPage();
  // Only to let the accessibility audit add its script to the page.
  await page.setBypassCSP(bypassCsp);
  await page.setViewport(viewport);
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      page.errors.push(message.text());
    }
  });
  await page.goto(url);
  await page.waitForSelector('html[data-ready]');
  return page;
}

// Downloads go to a temporary folder, each under its own guid, and arrive
// with the name the page proposed.
async function catchDownloads(browser) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'pelmaro-web-'));
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allowAndName', downloadPath: folder, eventsEnabled: true });
  const names = new Map();
  const waiting = [];
  const done = [];
  session.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
  session.on('Browser.downloadProgress', (event) => {
    if (event.state !== 'completed') {
      return;
    }
    const file = { name: names.get(event.guid), bytes: fs.readFileSync(path.join(folder, event.guid)) };
    const next = waiting.shift();
    if (next) {
      next(file);
    } else {
      done.push(file);
    }
  });
  return {
    // The next download to complete.
    next: () => (done.length ? Promise.resolve(done.shift()) : new Promise((resolve) => waiting.push(resolve))),
    close: async () => {
      await session.detach();
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

// Replaces a field's text by typing, as a person would.
async function type(page, selector, text) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.press('Backspace');
  if (text) {
    await page.type(selector, text);
  }
}

async function select(page, selector, value) {
  await page.select(selector, value);
}

// The cells of a table's bodies, a row per array.
async function tableCells(page, selector) {
  return page.$$eval(`${selector} tbody tr`, (rows) =>
    rows.map((row) => Array.from(row.cells, (cell) => cell.textContent)));
}

// The figures of an amount written in lenders' words: "3,857万9,007円".
function yenOf(text) {
  const match = /^(-?)(?:([\d,]+)億)?(?:([\d,]+)万)?([\d,]*)円$/.exec(text.replace(/^\+/, ''));
  assert.ok(match, `an amount: ${text}`);
  const part = (digits) => Number((digits || '0').replace(/,/g, ''));
  const yen = part(match[2]) * 1e8 + part(match[3]) * 1e4 + part(match[4]);
  return match[1] ? -yen : yen;
}

module.exports = {
  SITE, FILE_URL, cli, cliRun, startServer, launch, openPage, catchDownloads, type, select, tableCells, yenOf,
};
