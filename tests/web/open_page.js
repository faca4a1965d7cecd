// Opens a page's folder as a person opens a download, from its index.html,
// and checks that its calculator saves the command line's export of the
// typical request and that it fetches nothing from outside the folder:
//   PELMARO_CLI=... node open_page.js FOLDER
// Exits 0 when it does, 1 with the reason otherwise.
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');

const folder = path.resolve(process.argv[2] || '.');
process.env.PELMARO_SITE = folder;
const { cli, launch, openPage, catchDownloads, type } = require('./harness');

async function main() {
  const browser = await launch();
  const downloads = await catchDownloads(browser);
  try {
    const page = await openPage(browser, pathToFileURL(path.join(folder, 'index.html')).href);
    const fields = { amount: '1000', year: '2004', month: '4', rate: '3', count: '12' };
    for (const [name, text] of Object.entries(fields)) {
      await type(page, `#calc-ep [name="${name}"]`, text);
    }
    const arriving = downloads.next();
    await page.click('#calc-ep [name="export"]');
    const file = await arriving;
    const expected = cli(['equal-payment', '--amount', '1000', '--year', '2004', '--month', '4', '--rate', '3',
      '--count', '12', '--export', '-']);
    const own = `${pathToFileURL(folder).href}/`;
    const foreign = page.requests.filter((url) => !url.startsWith(own) && !/^(data|blob):/.test(url));
    const problems = [
      file.name === '元利均等返済1.txt' ? '' : `the export is named ${file.name}`,
      file.bytes.equals(expected) ? '' : 'the export differs from the command line\'s',
      foreign.length ? `it fetched ${foreign.join(', ')}` : '',
      page.errors.length ? `it reported ${page.errors.join('; ')}` : '',
    ].filter(Boolean);
    if (problems.length) {
      console.error(`${folder}: ${problems.join('; ')}`);
      process.exitCode = 1;
    }
  } finally {
    await downloads.close();
    await browser.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
