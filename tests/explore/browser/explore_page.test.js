// Loads the bench explorer page in headless Chromium and checks it as a user would see it:
// no console error and nothing fetched, one node per card and one edge per link (besides the
// folds of a large bench's hosts), switching cards drawn next to their ring neighbours on the
// page and in bench.svg, a click on a route highlights exactly its hops, marks the folds it
// reaches and brings them into view and shows its bound, links are coloured by load, and a
// screenshot of the result.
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

const SWITCHING_TYPES = ['KorvanBS', 'KorvanLS'];

// Each switching card cabled to exactly two others, with those two.
function ringNeighbours(map) {
  const cardOfPort = new Map();
  for (const card of map.cards) for (const port of card.ports) cardOfPort.set(port.name, card);
  const neighbours = new Map();
  for (const card of map.cards) if (SWITCHING_TYPES.includes(card.type)) neighbours.set(card.name, new Set());
  for (const link of map.links) {
    const a = cardOfPort.get(link.a);
    const b = cardOfPort.get(link.b);
    if (!a || !b || a === b || !neighbours.has(a.name) || !neighbours.has(b.name)) continue;
    neighbours.get(a.name).add(b.name);
    neighbours.get(b.name).add(a.name);
  }
  return [...neighbours].filter(([, near]) => near.size === 2).map(([name, near]) => ({ name, near: [...near] }));
}

// The centres of the switching cards drawn on the loaded document (page or picture alone).
function switchingCentres(page, names) {
  return page.evaluate((all) => {
    const centres = {};
    for (const name of all) {
      const node = document.getElementById('card:' + name);
      if (!node) continue;
      const box = node.getBBox();
      centres[name] = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    }
    return centres;
  }, names);
}

// Each ring card's two neighbours are among the three switching cards drawn nearest to it.
function checkRing(where, rings, centres, fail) {
  for (const ring of rings) {
    const at = centres[ring.name];
    if (!at) { fail(where + ': no node for ' + ring.name); continue; }
    const nearest = Object.keys(centres).filter((name) => name !== ring.name)
      .sort((a, b) => Math.hypot(centres[a].x - at.x, centres[a].y - at.y) - Math.hypot(centres[b].x - at.x, centres[b].y - at.y))
      .slice(0, 3);
    for (const neighbour of ring.near)
      if (!nearest.includes(neighbour))
        fail(where + ': ' + neighbour + ' is not among the cards drawn nearest to ' + ring.name + ' ' + JSON.stringify(nearest));
  }
}

// A card's node, once the fold holding it (if any) is open.
async function revealCard(page, name) {
  await page.evaluate((card) => {
    const node = document.getElementById('card:' + card);
    if (getComputedStyle(node).display !== 'none') return;
    const token = [...node.classList].find((item) => /^fold-\d+$/.test(item));
    document.querySelector('#picture g.node.fold.' + token).dispatchEvent(new MouseEvent('click', { bubbles: true }));
  }, name);
}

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

    const allNodes = await page.$$eval('#picture svg g.node', (all) => all.map((node) => node.id).sort());
    const nodes = allNodes.filter((id) => !id.startsWith('fold:'));
    const cards = map.cards.map((card) => 'card:' + card.name).sort();
    if (!sameList(nodes, cards)) fail('card nodes ' + JSON.stringify(nodes) + ' instead of ' + JSON.stringify(cards));
    const allEdges = await page.$$eval('#picture svg g.edge', (all) => all.map((edge) => edge.id).sort());
    const edges = allEdges.filter((id) => !id.startsWith('fold-edge:'));
    const links = map.links.map((link, index) => 'link:' + index).sort();
    if (!sameList(edges, links)) fail('link edges ' + JSON.stringify(edges) + ' instead of ' + JSON.stringify(links));

    const rings = ringNeighbours(map);
    const switching = map.cards.filter((card) => SWITCHING_TYPES.includes(card.type)).map((card) => card.name);
    checkRing('page', rings, await switchingCentres(page, switching), fail);
    const picture = await browser.newPage();
    await picture.goto('file://' + path.resolve(path.dirname(pagePath), 'bench.svg'), { waitUntil: 'load' });
    checkRing('bench.svg', rings, await switchingCentres(picture, switching), fail);
    await picture.close();

    const route = routeToClick(map);
    const index = map.routes.indexOf(route);
    await page.type('#filter-name', route.korvanId);
    const rows = await page.$$eval('#routes tbody tr', (all) => all.map((row) => row.dataset.route));
    if (!rows.includes(String(index))) fail('filtering by ' + route.korvanId + ' leaves rows ' + JSON.stringify(rows));
    await page.click('#routes tbody tr[data-route="' + index + '"]');
    const lit = await page.$$eval('#picture .hl', (all) => all.map((item) => item.id).sort());
    const expected = expectedHighlight(map, route);
    const want = [...expected.cards, ...expected.links].sort();
    if (!sameList(lit, want))
      fail('route ' + route.korvanId + ' highlights ' + JSON.stringify(lit) + ' instead of ' + JSON.stringify(want));
    if (expected.links.length === 0) fail('route ' + route.korvanId + ' crosses no link: nothing to check');
    // What stands for each lit card (the card, or its closed fold) is marked and in view.
    const unseen = await page.evaluate(() => {
      const panel = document.getElementById('picture').getBoundingClientRect();
      const missed = [];
      for (const node of document.querySelectorAll('#picture g.node.hl')) {
        let shown = node;
        if (getComputedStyle(node).display === 'none') {
          const token = [...node.classList].find((item) => /^fold-\d+$/.test(item));
          shown = document.querySelector('#picture g.node.fold.reached.' + token);
        }
        const box = shown ? shown.getBoundingClientRect() : null;
        const x = box ? box.left + box.width / 2 : -1;
        const y = box ? box.top + box.height / 2 : -1;
        if (x < panel.left || x > panel.right || y < panel.top || y > panel.bottom) missed.push(node.id);
      }
      return missed;
    });
    if (unseen.length > 0) fail('lit cards not marked or out of view: ' + JSON.stringify(unseen));

    // Choosing a card in the card filter brings it (or its fold) to the middle of the picture.
    const chosen = map.cards[map.cards.length - 1].name;
    await page.select('#filter-card', chosen);
    const offCentre = await page.evaluate((name) => {
      let node = document.getElementById('card:' + name);
      if (getComputedStyle(node).display === 'none') {
        const token = [...node.classList].find((item) => /^fold-\d+$/.test(item));
        node = document.querySelector('#picture g.node.fold.' + token);
      }
      const panel = document.getElementById('picture').getBoundingClientRect();
      const box = node.getBoundingClientRect();
      return { x: Math.abs(box.left + box.width / 2 - (panel.left + panel.width / 2)) / panel.width,
               y: Math.abs(box.top + box.height / 2 - (panel.top + panel.height / 2)) / panel.height };
    }, chosen);
    // A card near the picture's edge cannot be scrolled to the very middle.
    if (offCentre.x > 0.35 || offCentre.y > 0.35) fail('choosing ' + chosen + ' leaves it off the middle: ' + JSON.stringify(offCentre));
    await page.select('#filter-card', '');

    // The bound column says what the route map says, and every link carrying a document
    // route is coloured by the higher load of its two ends.
    const bound = await page.$eval('#routes tbody tr[data-route="' + index + '"] td.bound', (cell) => cell.textContent);
    const timing = route.timing || {};
    const wantBound = timing.boundUs !== undefined ? timing.boundUs.toFixed(3) : timing.unbounded !== undefined ? 'unbounded' : '';
    if (bound !== wantBound) fail('route ' + route.korvanId + ' shows bound "' + bound + '" instead of "' + wantBound + '"');
    const loads = new Map();
    for (const card of map.cards) for (const port of card.ports) if (port.timing) loads.set(port.name, port.timing.loadPercent);
    const wantLoaded = map.links.map((link, index) => [link, index])
      .filter(([link]) => loads.has(link.a) || loads.has(link.b)).map(([, index]) => 'link:' + index).sort();
    const loaded = await page.$$eval('#picture svg g.edge', (all) =>
      all.filter((edge) => [...edge.classList].some((name) => name.startsWith('load-'))).map((edge) => edge.id).sort());
    if (!sameList(loaded, wantLoaded)) fail('loaded links ' + JSON.stringify(loaded) + ' instead of ' + JSON.stringify(wantLoaded));
    if (wantLoaded.length === 0) fail('no link carries a document route: nothing to check');

    // A route sent by a device outside the bench lights that device and its cable too.
    const externCards = new Set(map.cards.filter((card) => card.type === 'Extern').map((card) => card.name));
    const deviceOf = (entry) => entry.transmitter.split('.').slice(0, 2).join('.');
    const fromDevice = map.routes.find((entry) => entry.transmitter && externCards.has(deviceOf(entry)));
    if (externCards.size > 0 && !fromDevice) fail('the bench has no route sent by a device outside the bench');
    if (fromDevice) {
      const deviceIndex = map.routes.indexOf(fromDevice);
      await page.$eval('#filter-name', (input) => { input.value = ''; });
      await page.type('#filter-name', fromDevice.korvanId);
      await page.click('#routes tbody tr[data-route="' + deviceIndex + '"]');
      const deviceLit = await page.$$eval('#picture .hl', (all) => all.map((item) => item.id).sort());
      const deviceWay = expectedHighlight(map, fromDevice);
      const deviceWant = [...deviceWay.cards, ...deviceWay.links].sort();
      if (!sameList(deviceLit, deviceWant))
        fail('route ' + fromDevice.korvanId + ' highlights ' + JSON.stringify(deviceLit) + ' instead of ' + JSON.stringify(deviceWant));
      if (!deviceLit.includes('card:' + deviceOf(fromDevice)))
        fail('route ' + fromDevice.korvanId + ' does not light the device that sends it');
      await page.$eval('#filter-name', (input) => { input.value = ''; });
      await page.type('#filter-name', route.korvanId);
      await page.click('#routes tbody tr[data-route="' + index + '"]');
    }

    // The card view of the route's first card: one row per port.
    const card = map.cards.find((entry) => entry.name === route.paths[0][0].card);
    await revealCard(page, card.name);
    await page.click('[id="card:' + card.name + '"]');
    const portRows = await page.$$eval('#card-view tr[data-port]', (all) => all.length);
    if (portRows !== card.ports.length) fail('card view of ' + card.name + ' shows ' + portRows + ' ports');

    await page.click('#zoom-fit');
    await page.screenshot({ path: screenshotPath, fullPage: true });
  } finally {
    await browser.close();
  }
  if (failures.length > 0) {
    for (const failure of failures) console.error('FAIL: ' + failure);
    process.exit(1);
  }
  console.log('bench explorer page: ' + map.cards.length + ' cards, ' + map.links.length + ' links, route checked, ' +
              ringNeighbours(map).length + ' ring cards checked; screenshot ' + screenshotPath);
}

main().catch((error) => { console.error(error); process.exit(1); });
