// Takes the README's pictures of the page in headless chromium: a plan at
// desktop size, and its figures on a phone's 375 × 667 screen.
'use strict';

const path = require('node:path');
const { FILE_URL, launch, openPage } = require('./harness');

const DOCS = path.resolve(__dirname, '..', '..', 'docs');

// 3,000万円 at 2 % over 35 years, 300万円 from bonuses, 300万円 repaid
// early in December 2030 and the rate at 2.5 % from 2035.
const PLAN = 'method=equal-payment&amount=3000&year=2025&month=1&rate=2&count=35&count-unit=years' +
  '&bonus=300&bonus-months=6%2C12&prepay-date=2030.12&prepay-amount=300&prepay-mode=shorten' +
  '&rate-change-date=2035.1&rate-change-rate=2.5&review=each&interest=days&fee=&fee-unit=yen';

async function main() {
  const browser = await launch();
  const desktop = await openPage(browser, `${FILE_URL}?${PLAN}`, { width: 1280, height: 1000 });
  await desktop.screenshot({ path: path.join(DOCS, 'web-desktop.png') });

  const phone = await openPage(browser, `${FILE_URL}?${PLAN}`,
    { width: 375, height: 667, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  await phone.evaluate(() => document.getElementById('plan-results').scrollIntoView());
  await phone.screenshot({ path: path.join(DOCS, 'web-phone.png') });
  await browser.close();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
