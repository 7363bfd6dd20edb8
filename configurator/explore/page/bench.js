'use strict';
// The bench explorer: the route map of the page drives the route table, the card view and
// the highlight of a route's hops on the picture. Card nodes are the SVG groups with the id
// "card:EQUIPMENT.CARD", links the groups with the id "link:N" (N: position in the map's links).
// The picture's folds, fading and centring are picture.js's (benchPicture), loaded first.
(function () {
  const PAGE_SIZE = 50;
  const map = JSON.parse(document.getElementById('route-map').textContent);
  const svg = document.querySelector('#picture svg');
  const state = { page: 0, rows: [], selectedRoute: -1, zoom: 1 };

  const cardsByName = new Map(map.cards.map((card) => [card.name, card]));
  const linkByPort = new Map();
  map.links.forEach((link, index) => {
    linkByPort.set(link.a, { index, peer: link.b });
    linkByPort.set(link.b, { index, peer: link.a });
  });

  function el(tag, text, className) {
    const node = document.createElement(tag);
    if (text !== undefined && text !== null) node.textContent = String(text);
    if (className) node.className = className;
    return node;
  }

  function nodeOfCard(name) { return document.getElementById('card:' + name); }
  function edgeOfLink(index) { return document.getElementById('link:' + index); }

  // --- Timing (docs/timing.md): port loads on the links, bounds of the routes --------------
  const portsByName = new Map();
  for (const card of map.cards) for (const port of card.ports) portsByName.set(port.name, port);
  // Load classes of a link, by the higher load of the two directions it carries.
  const LOAD_STEPS = [[100, 'load-over'], [80, 'load-high'], [50, 'load-mid'], [0, 'load-low']];

  function portLoad(name) {
    const port = portsByName.get(name);
    return port && port.timing ? port.timing.loadPercent : null;
  }

  function linkLoad(link) {
    const loads = [portLoad(link.a), portLoad(link.b)].filter((load) => load !== null);
    return loads.length === 0 ? null : Math.max(...loads);
  }

  function colourLinks() {
    map.links.forEach((link, index) => {
      const load = linkLoad(link);
      const edge = edgeOfLink(index);
      if (load === null || !edge) return;
      const step = LOAD_STEPS.find(([floor]) => load > floor || floor === 0);
      edge.classList.add(step[1]);
      edge.dataset.load = load.toFixed(3);
      const title = edge.querySelector('title');
      if (title) title.textContent += ' (load ' + load.toFixed(3) + ' %)';
    });
  }

  // The bound column: microseconds, "unbounded" or empty for a route outside the model.
  function boundText(route) {
    const timing = route.timing || {};
    if (timing.boundUs !== undefined) return timing.boundUs.toFixed(3);
    return timing.unbounded !== undefined ? 'unbounded' : '';
  }

  // The receiver whose bound is the route's, and the port that dominates it.
  function dominatingPort(route) {
    const receivers = (route.timing && route.timing.receivers) || [];
    let worst = null;
    for (const receiver of receivers) if (!worst || receiver.boundUs > worst.boundUs) worst = receiver;
    return worst ? worst.dominatingPort : null;
  }

  function timingSummary(route) {
    const timing = route.timing || {};
    if (timing.boundUs !== undefined) {
      const port = dominatingPort(route);
      const delay = port && portsByName.get(port) ? portsByName.get(port).timing.delayUs.toFixed(3) : '';
      return '; bound ' + timing.boundUs.toFixed(3) + ' us' + (port ? ', dominated by ' + port + ' (' + delay + ' us)' : '');
    }
    if (timing.unbounded !== undefined) return '; unbounded: ' + timing.unbounded;
    return '';
  }

  // --- Route table -------------------------------------------------------------------------
  function routeCards(route) {
    const cards = new Set();
    for (const path of route.paths) for (const hop of path) if (hop.card) cards.add(hop.card);
    return cards;
  }

  function routePorts(route) {
    const ports = new Set();
    if (route.transmitter) ports.add(route.transmitter);
    for (const receiver of route.receivers) ports.add(receiver);
    for (const path of route.paths)
      for (const hop of path) {
        if (hop.in) ports.add(hop.card + '.' + hop.in);
        if (hop.out) ports.add(hop.card + '.' + hop.out);
      }
    return ports;
  }

  function matches(route, filter) {
    if (filter.name) {
      const text = (route.name + ' ' + route.korvanId).toLowerCase();
      if (!text.includes(filter.name)) return false;
    }
    if (filter.type && route.type !== filter.type && route.kind !== filter.type) return false;
    if (filter.card && !routeCards(route).has(filter.card)) return false;
    if (filter.port) {
      let found = false;
      for (const port of routePorts(route)) if (port.toLowerCase().includes(filter.port)) { found = true; break; }
      if (!found) return false;
    }
    return true;
  }

  function readFilter() {
    return {
      name: document.getElementById('filter-name').value.trim().toLowerCase(),
      type: document.getElementById('filter-type').value,
      card: document.getElementById('filter-card').value,
      port: document.getElementById('filter-port').value.trim().toLowerCase(),
    };
  }

  function applyFilter() {
    const filter = readFilter();
    state.rows = [];
    map.routes.forEach((route, index) => { if (matches(route, filter)) state.rows.push(index); });
    state.page = 0;
    document.getElementById('route-count').textContent = '(' + state.rows.length + ' of ' + map.routes.length + ')';
    renderPage();
  }

  function renderPage() {
    const body = document.querySelector('#routes tbody');
    body.replaceChildren();
    const pages = Math.max(1, Math.ceil(state.rows.length / PAGE_SIZE));
    state.page = Math.min(state.page, pages - 1);
    for (const index of state.rows.slice(state.page * PAGE_SIZE, (state.page + 1) * PAGE_SIZE)) {
      const route = map.routes[index];
      const row = el('tr');
      row.dataset.route = String(index);
      if (index === state.selectedRoute) row.classList.add('selected');
      for (const value of [route.korvanId, route.kind, route.type, route.name, route.transmitter || '',
                           route.receivers.join(' '), route.line === null ? '' : route.line])
        row.appendChild(el('td', value));
      const bound = row.appendChild(el('td', boundText(route), 'bound'));
      if (route.timing) bound.title = route.timing.unbounded || route.timing.outside || '';
      row.addEventListener('click', () => selectRoute(index));
      body.appendChild(row);
    }
    document.getElementById('page-info').textContent = 'page ' + (state.page + 1) + ' / ' + pages;
  }

  function fillSelect(id, values) {
    const select = document.getElementById(id);
    for (const value of values) select.appendChild(el('option', value)).value = value;
  }

  // --- Highlight of a route's hops -----------------------------------------------------------
  function clearHighlight() {
    for (const node of document.querySelectorAll('#picture .hl')) node.classList.remove('hl');
    for (const node of document.querySelectorAll('#picture .dominating')) node.classList.remove('dominating');
    for (const row of document.querySelectorAll('#routes tr.selected')) row.classList.remove('selected');
    document.getElementById('highlight-info').textContent = '';
    state.selectedRoute = -1;
    benchPicture.clearRoute();
  }

  function cardOfPort(port) { return port.slice(0, port.lastIndexOf('.')); }

  // The cards a route crosses and the links between consecutive hops of its paths. A path
  // records no hop inside a card outside the bench (an Extern device, a bus's far end): the
  // cable from its transmitter to the first hop, and from the last hop to a receiver, lead
  // to that card, and both are part of the route's way.
  function hopsOf(route) {
    const cards = new Set();
    const links = new Set();
    const ends = new Set(route.receivers);
    if (route.transmitter) ends.add(route.transmitter);
    const addEnd = (port) => {
      const link = linkByPort.get(port);
      if (!link || !(ends.has(link.peer) || ends.has(cardOfPort(link.peer)))) return;
      links.add(link.index);
      cards.add(cardOfPort(link.peer));
    };
    for (const path of route.paths) {
      path.forEach((hop, i) => {
        if (hop.card) cards.add(hop.card);
        if (i === 0 && hop.in) addEnd(hop.card + '.' + hop.in);
        const next = path[i + 1];
        if (!hop.out) return;
        const link = linkByPort.get(hop.card + '.' + hop.out);
        if (next && next.in && link && link.peer === next.card + '.' + next.in) links.add(link.index);
        else if (!next) addEnd(hop.card + '.' + hop.out);
      });
    }
    return { cards, links };
  }

  function selectRoute(index) {
    clearHighlight();
    state.selectedRoute = index;
    const route = map.routes[index];
    const hops = hopsOf(route);
    for (const card of hops.cards) { const node = nodeOfCard(card); if (node) node.classList.add('hl'); }
    for (const link of hops.links) { const edge = edgeOfLink(link); if (edge) edge.classList.add('hl'); }
    const lit = Array.from(document.querySelectorAll('#picture g.node.hl'));
    benchPicture.showRoute(lit);
    benchPicture.focus(lit);
    const row = document.querySelector('#routes tr[data-route="' + index + '"]');
    if (row) row.classList.add('selected');
    const dominating = dominatingPort(route);
    const dominatingLink = dominating ? linkByPort.get(dominating) : null;
    if (dominatingLink) { const edge = edgeOfLink(dominatingLink.index); if (edge) edge.classList.add('dominating'); }
    document.getElementById('highlight-info').textContent =
      route.korvanId + ' ' + route.name + ': ' + hops.cards.size + ' cards, ' + route.paths.length + ' paths' +
      timingSummary(route);
  }

  // --- Card view ---------------------------------------------------------------------------
  function bar(used, limit) {
    const box = el('span', null, 'bar');
    const fill = el('span');
    const ratio = limit > 0 ? Math.min(1, used / limit) : 0;
    fill.style.width = (ratio * 100).toFixed(1) + '%';
    if (used >= limit) box.classList.add('full');
    box.appendChild(fill);
    return box;
  }

  function keyValue(table, key, value) {
    const row = el('tr');
    row.appendChild(el('td', key));
    const cell = el('td');
    if (value instanceof Node) cell.appendChild(value); else cell.textContent = value;
    row.appendChild(cell);
    table.appendChild(row);
  }

  function ktbPagesOf(name) {
    const pages = [];
    for (const section of map.ktb.sections)
      for (const card of section.cards)
        if (card.card === name)
          for (const page of card.pages) pages.push({ section: section.name, page });
    return pages;
  }

  function showCard(name) {
    const card = cardsByName.get(name);
    if (!card) return;
    for (const node of document.querySelectorAll('#picture g.node.selected')) node.classList.remove('selected');
    const node = nodeOfCard(name);
    if (node) node.classList.add('selected');
    const view = document.getElementById('card-view');
    view.replaceChildren(el('h2', 'Card ' + card.name));
    const facts = el('table', null, 'kv');
    keyValue(facts, 'type', card.type);
    keyValue(facts, 'korvanId', card.korvanId);
    keyValue(facts, 'document line', card.line === null ? '' : card.line);
    const storage = el('span');
    if (card.baseStation.used === null) storage.textContent = 'no configuration file';
    else {
      storage.appendChild(bar(card.baseStation.used, card.baseStation.limit));
      storage.appendChild(document.createTextNode(' ' + card.baseStation.used + ' / ' + card.baseStation.limit));
    }
    keyValue(facts, 'base-station storage', storage);
    view.appendChild(facts);
    const ports = el('table', null, 'ports');
    const head = el('tr');
    for (const title of ['port', 'type', 'speed', 'linked to', 'routes / table limit']) head.appendChild(el('th', title));
    ports.appendChild(head);
    for (const port of card.ports) {
      const row = el('tr');
      row.dataset.port = port.name;
      row.appendChild(el('td', port.name.slice(card.name.length + 1)));
      row.appendChild(el('td', port.type));
      row.appendChild(el('td', port.speed));
      row.appendChild(el('td', port.linkedTo || ''));
      const usage = el('td');
      usage.appendChild(bar(port.routes, port.tableLimit));
      usage.appendChild(document.createTextNode(' ' + port.routes + ' / ' + port.tableLimit));
      row.appendChild(usage);
      ports.appendChild(row);
    }
    view.appendChild(ports);
    const pages = ktbPagesOf(name);
    if (pages.length > 0) {
      view.appendChild(el('h2', 'Configuration file lines'));
      const list = el('table', null, 'ktb');
      for (const entry of pages) {
        const row = el('tr');
        row.appendChild(el('td', entry.section));
        row.appendChild(el('td', entry.page.what === 'base station' ? 'base station' : 'comset ' + entry.page.comset + ' ' + (entry.page.port || '')));
        row.appendChild(el('td', entry.page.first + '-' + entry.page.last));
        list.appendChild(row);
      }
      view.appendChild(list);
    }
  }

  // --- Picture -----------------------------------------------------------------------------
  function setZoom(zoom) {
    if (!svg) return;
    state.zoom = Math.max(0.05, Math.min(8, zoom));
    const box = svg.viewBox.baseVal;
    svg.setAttribute('width', Math.round(box.width * state.zoom) + 'pt');
    svg.setAttribute('height', Math.round(box.height * state.zoom) + 'pt');
  }

  function fitZoom() {
    if (!svg) return;
    const box = svg.viewBox.baseVal;
    const panel = document.getElementById('picture');
    const pointToPixel = 4 / 3;
    setZoom(Math.min(panel.clientWidth / (box.width * pointToPixel), panel.clientHeight / (box.height * pointToPixel)));
  }

  function bindPicture() {
    if (!svg) return;
    for (const node of svg.querySelectorAll('g.node')) {
      const name = node.id.startsWith('card:') ? node.id.slice(5) : null;
      if (name) node.addEventListener('click', () => showCard(name));
    }
    document.getElementById('zoom-in').addEventListener('click', () => setZoom(state.zoom * 1.25));
    document.getElementById('zoom-out').addEventListener('click', () => setZoom(state.zoom / 1.25));
    document.getElementById('zoom-fit').addEventListener('click', fitZoom);
    benchPicture.init(document.getElementById('picture'), { get: () => state.zoom, set: setZoom });
    fitZoom();
  }

  function focusFilterCard() {
    const node = nodeOfCard(document.getElementById('filter-card').value);
    if (node) benchPicture.focus([node]);
  }

  function init() {
    const kinds = new Set();
    for (const route of map.routes) { kinds.add(route.kind); kinds.add(route.type); }
    fillSelect('filter-type', Array.from(kinds).sort());
    fillSelect('filter-card', map.cards.map((card) => card.name));
    for (const id of ['filter-name', 'filter-port']) document.getElementById(id).addEventListener('input', applyFilter);
    for (const id of ['filter-type', 'filter-card']) document.getElementById(id).addEventListener('change', applyFilter);
    document.getElementById('filter-card').addEventListener('change', focusFilterCard);
    document.getElementById('page-prev').addEventListener('click', () => { state.page = Math.max(0, state.page - 1); renderPage(); });
    document.getElementById('page-next').addEventListener('click', () => { state.page += 1; renderPage(); });
    document.getElementById('clear-highlight').addEventListener('click', clearHighlight);
    const warnings = document.getElementById('warnings');
    if (map.warnings.length === 0) warnings.appendChild(el('li', 'none', 'hint'));
    for (const warning of map.warnings) warnings.appendChild(el('li', warning));
    bindPicture();
    colourLinks();
    applyFilter();
    const first = map.cards.find((card) => card.name === map.entryPoint) || map.cards[0];
    if (first) showCard(first.name);
  }

  init();
})();
