// Loads the bench explorer page in headless Chromium and checks it as a user would see it:
// no console error and nothing fetched, one node per card and one edge per link, a click on
// a route highlights exactly its hops, and a screenshot of the result.
//   node explore_page.test.js BENCH_HTML ROUTES_JSON SCREENSHOT_PNG
// Exits 0 when the page is right, 1 when it is not, 77 (skipped) when Chromium or
// puppeteer-core is missing, except under CI=true, where a missing piece is a failure.
'use strict';
const fs = require('fs');
const path = require('path');

const SKIPPED = 77;
const CHROMIUM_PATHS = ['/usr/bin/chromium', '/usr/bin/chromium-browser'];

function missing(what) {
  const inCi = process.env.CI === 'true';
  console.error(what + (inCi ? ' (required in CI)' : ': test skipped'));
  process.exit(inCi ? 1 : SKIPPED);
}

function loadPuppeteer() {
  try {
    return require('puppeteer-core');
  } catch (error) {
    return missing('puppeteer-core is not installed (npm ci in ' + __dirname + ')');
  }
}

// The cards a route crosses and the links between consecutive hops, from the route map, with
// the cables at its ends: a device outside the bench (no hop of its own) is lit with the cable
// from its port to the route's first hop, or from the last hop to it.
function expectedHighlight(map, route) {
  const linkByPort = new Map();
  map.links.forEach((link, index) => {
    linkByPort.set(link.a, { index, peer: link.b });
    linkByPort.set(link.b, { index, peer: link.a });
  });
  const cardOf = (port) => port.split('.').slice(0, 2).join('.');
  const ends = [route.transmitter, ...route.receivers].filter((end) => end);
  const cards = new Set();
  const links = new Set();
  const lightEnd = (port) => {
    const link = linkByPort.get(port);
    if (!link || !ends.some((end) => end === link.peer || end === cardOf(link.peer))) return;
    links.add('link:' + link.index);
    cards.add('card:' + cardOf(link.peer));
  };
  for (const hops of route.paths)
    hops.forEach((hop, i) => {
      cards.add('card:' + hop.card);
      if (i === 0 && hop.in) lightEnd(hop.card + '.' + hop.in);
      const next = hops[i + 1];
      if (!hop.out) return;
      if (!next) { lightEnd(hop.card + '.' + hop.out); return; }
      const link = linkByPort.get(hop.card + '.' + hop.out);
      if (next.in && link && link.peer === next.card + '.' + next.in) links.add('link:' + link.index);
    });
  return { cards: [...cards].sort(), links: [...links].sort() };
}

// The route that crosses the most links: its highlight says the most.
function routeToClick(map) {
  let best = null;
  let bestLinks = -1;
  for (const route of map.routes) {
    const count = expectedHighlight(map, route).links.length;
    if (count > bestLinks) { best = route; bestLinks = count; }
  }
  return best;
}

function sameList(a, b) { return JSON.stringify(a) === JSON.stringify(b); }

async function main() {
  const [pagePath, mapPath, screenshotPath] = process.argv.slice(2);
  if (!pagePath || !mapPath || !screenshotPath) {
    console.error('usage: node explore_page.test.js BENCH_HTML ROUTES_JSON SCREENSHOT_PNG');
    process.exit(2);
  }
  const chromium = CHROMIUM_PATHS.find((candidate) => fs.existsSync(candidate));
  if (!chromium) missing('chromium is not installed');
  const puppeteer = loadPuppeteer();
  const map = JSON.parse(fs.readFileSync(mapPath, 'utf8'));
  const pageUrl = 'file://' + path.resolve(pagePath);
  const failures = [];
  const fail = (message) => failures.push(message);

  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage', '--no-first-run'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1400, height: 1000 });
    page.on('console', (message) => { if (message.type() === 'error') fail('console error: ' + message.text()); });
    page.on('pageerror', (error) => fail('page error: ' + error.message));
    page.on('request', (request) => {
      if (request.url() !== pageUrl && !request.url().startsWith('data:')) fail('fetched: ' + request.url());
    });
    await page.goto(pageUrl, { waitUntil: 'load' });

    const nodes = await page.$$eval('#picture svg g.node', (all) => all.map((node) => node.id).sort());
    const cards = map.cards.map((card) => 'card:' + card.name).sort();
    if (!sameList(nodes, cards)) fail('card nodes ' + JSON.stringify(nodes) + ' instead of ' + JSON.stringify(cards));
    const edges = await page.$$eval('#picture svg g.edge', (all) => all.map((edge) => edge.id).sort());
    const links = map.links.map((link, index) => 'link:' + index).sort();
    if (!sameList(edges, links)) fail('link edges ' + JSON.stringify(edges) + ' instead of ' + JSON.stringify(links));

    // A click on a route lights exactly its way: the route that crosses the most links, and a
    // route sent by a device outside the bench, whose card and cable must be lit too.
    const externCards = new Set(map.cards.filter((card) => card.type === 'Extern').map((card) => card.name));
    const fromDevice = map.routes.find((entry) => entry.transmitter && externCards.has(entry.transmitter.split('.').slice(0, 2).join('.')));
    if (!fromDevice) fail('the bench has no route sent by a device outside the bench');
    const route = routeToClick(map);
    for (const clicked of [route, fromDevice].filter((entry) => entry)) {
      const index = map.routes.indexOf(clicked);
      await page.$eval('#filter-name', (input) => { input.value = ''; });
      await page.type('#filter-name', clicked.korvanId);
      const rows = await page.$$eval('#routes tbody tr', (all) => all.map((row) => row.dataset.route));
      if (!rows.includes(String(index))) fail('filtering by ' + clicked.korvanId + ' leaves rows ' + JSON.stringify(rows));
      await page.click('#routes tbody tr[data-route="' + index + '"]');
      const lit = await page.$$eval('#picture .hl', (all) => all.map((item) => item.id).sort());
      const expected = expectedHighlight(map, clicked);
      const want = [...expected.cards, ...expected.links].sort();
      if (!sameList(lit, want))
        fail('route ' + clicked.korvanId + ' highlights ' + JSON.stringify(lit) + ' instead of ' + JSON.stringify(want));
      if (expected.links.length === 0) fail('route ' + clicked.korvanId + ' crosses no link: nothing to check');
      if (clicked === fromDevice && !lit.includes('card:' + clicked.transmitter.split('.').slice(0, 2).join('.')))
        fail('route ' + clicked.korvanId + ' does not light the device that sends it');
    }

    // The card view of the route's first card: one row per port.
    const card = map.cards.find((entry) => entry.name === route.paths[0][0].card);
    await page.click('[id="card:' + card.name + '"]');
    const portRows = await page.$$eval('#card-view tr[data-port]', (all) => all.length);
    if (portRows !== card.ports.length) fail('card view of ' + card.name + ' shows ' + portRows + ' ports');

    await page.screenshot({ path: screenshotPath, fullPage: true });
  } finally {
    await browser.close();
  }
  if (failures.length > 0) {
    for (const failure of failures) console.error('FAIL: ' + failure);
    process.exit(1);
  }
  console.log('bench explorer page: ' + map.cards.length + ' cards, ' + map.links.length + ' links, route checked; screenshot ' + screenshotPath);
}

main().catch((error) => { console.error(error); process.exit(1); });
