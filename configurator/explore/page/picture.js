'use strict';
// The picture's own behaviour, used by bench.js: the folds of a large bench's hosts (a fold
// node "fold:SWITCHING_CARD" with the classes "fold fold-N"; its hosts and their links carry
// "folded fold-N" and stay hidden until the fold opens), the fading of what a route does not
// reach, and the centring of the picture on what the tables choose.
const benchPicture = (function () {
  const FOCUS_MARGIN = 40;  // pixels kept around what the picture centres on
  const FOCUS_MAX_ZOOM = 1;
  const PANEL_GAP = 8;      // points between a fold and its opened hosts
  let picture = null;
  let svg = null;
  let zoom = null;          // { get(), set(value) } of the page's zoom

  function foldToken(element) {
    for (const name of element.classList) if (/^fold-\d+$/.test(name)) return name;
    return null;
  }

  function foldOf(element) {
    const token = foldToken(element);
    return token ? svg.querySelector('g.node.fold.' + token) : null;
  }

  // The element standing for a card on the picture: the card itself, or its closed fold.
  function standIn(element) {
    if (!element.classList.contains('folded') || element.classList.contains('shown')) return element;
    return foldOf(element);
  }

  // --- Folds -------------------------------------------------------------------------------
  function unionBox(boxes) {
    const left = Math.min(...boxes.map((b) => b.x));
    const top = Math.min(...boxes.map((b) => b.y));
    const right = Math.max(...boxes.map((b) => b.x + b.width));
    const bottom = Math.max(...boxes.map((b) => b.y + b.height));
    return { x: left, y: top, width: right - left, height: bottom - top };
  }

  function within(value, low, high) { return Math.max(low, Math.min(value, high)); }

  function centre(box) { return { x: box.x + box.width / 2, y: box.y + box.height / 2 }; }

  // Where a grid of the given size goes: on the far side of the fold from its switching card,
  // kept inside the picture, whose size is fixed.
  function gridPlace(fold, width, height) {
    const foldBox = fold.getBBox();
    const at = centre(foldBox);
    const card = document.getElementById('card:' + fold.id.slice('fold:'.length));
    const from = card ? centre(card.getBBox()) : { x: at.x, y: at.y - 1 };
    const dx = at.x - from.x;
    const dy = at.y - from.y;
    let left = at.x - width / 2;
    let top = at.y - height / 2;
    if (Math.abs(dx) >= Math.abs(dy))
      left = dx >= 0 ? foldBox.x + foldBox.width + PANEL_GAP : foldBox.x - PANEL_GAP - width;
    else
      top = dy >= 0 ? foldBox.y + foldBox.height + PANEL_GAP : foldBox.y - PANEL_GAP - height;
    const whole = fold.parentNode.getBBox();
    return { left: within(left, whole.x, whole.x + whole.width - width),
             top: within(top, whole.y, whole.y + whole.height - height) };
  }

  // The fold's hosts in a grid beside it, drawn over everything else on a panel of their own.
  function openFold(fold) {
    const token = foldToken(fold);
    const members = Array.from(svg.querySelectorAll('g.node.folded.' + token));
    const layer = fold.parentNode;
    for (const member of members) { member.removeAttribute('transform'); member.classList.add('shown'); }
    const boxes = members.map((member) => member.getBBox());
    const cellWidth = Math.max(...boxes.map((b) => b.width)) + PANEL_GAP;
    const cellHeight = Math.max(...boxes.map((b) => b.height)) + PANEL_GAP;
    const columns = Math.ceil(Math.sqrt(members.length));
    const rows = Math.ceil(members.length / columns);
    const { left, top } = gridPlace(fold, columns * cellWidth, rows * cellHeight);
    const panel = document.createElementNS('http://www.w3.org/2000/svg', 'rect');
    panel.setAttribute('class', 'fold-panel ' + token);
    panel.setAttribute('x', left - PANEL_GAP / 2);
    panel.setAttribute('y', top - PANEL_GAP / 2);
    panel.setAttribute('width', columns * cellWidth + PANEL_GAP);
    panel.setAttribute('height', rows * cellHeight + PANEL_GAP);
    layer.appendChild(panel);
    members.forEach((member, i) => {
      const x = left + (i % columns) * cellWidth + (cellWidth - boxes[i].width) / 2;
      const y = top + Math.floor(i / columns) * cellHeight + (cellHeight - boxes[i].height) / 2;
      member.setAttribute('transform', 'translate(' + (x - boxes[i].x) + ' ' + (y - boxes[i].y) + ')');
      layer.appendChild(member);
    });
    fold.classList.add('open');
  }

  function closeFold(fold) {
    const token = foldToken(fold);
    for (const member of svg.querySelectorAll('g.node.folded.' + token)) member.classList.remove('shown');
    for (const panel of svg.querySelectorAll('rect.fold-panel.' + token)) panel.remove();
    fold.classList.remove('open');
  }

  function toggleFold(fold) {
    if (fold.classList.contains('open')) closeFold(fold); else openFold(fold);
  }

  // --- Route -------------------------------------------------------------------------------
  // Fades what the route does not reach; a closed fold holding a card of the route is marked.
  function showRoute(elements) {
    if (!svg) return;
    picture.classList.add('route-on');
    for (const element of elements) {
      const fold = element.classList.contains('folded') ? foldOf(element) : null;
      if (!fold) continue;
      fold.classList.add('reached');
      for (const edge of svg.querySelectorAll('g.fold-edge.' + foldToken(fold))) edge.classList.add('reached');
    }
  }

  function clearRoute() {
    if (!svg) return;
    picture.classList.remove('route-on');
    for (const element of svg.querySelectorAll('.reached')) element.classList.remove('reached');
  }

  // --- Focus -------------------------------------------------------------------------------
  // Zooms so that the elements fill the picture's panel (up to a readable size) and scrolls
  // their middle to the panel's middle.
  function focus(elements) {
    if (!svg) return;
    const shown = elements.map(standIn).filter((element) => element !== null);
    if (shown.length === 0) return;
    const origin = svg.getBoundingClientRect();
    const before = zoom.get();
    const rects = shown.map((element) => element.getBoundingClientRect());
    const box = unionBox(rects.map((r) => ({ x: (r.left - origin.left) / before, y: (r.top - origin.top) / before,
                                             width: r.width / before, height: r.height / before })));
    const fit = Math.min((picture.clientWidth - 2 * FOCUS_MARGIN) / Math.max(box.width, 1),
                         (picture.clientHeight - 2 * FOCUS_MARGIN) / Math.max(box.height, 1));
    zoom.set(Math.min(FOCUS_MAX_ZOOM, fit));
    const after = zoom.get();
    picture.scrollLeft = (box.x + box.width / 2) * after - picture.clientWidth / 2;
    picture.scrollTop = (box.y + box.height / 2) * after - picture.clientHeight / 2;
  }

  function init(pictureElement, zoomControl) {
    picture = pictureElement;
    svg = picture.querySelector('svg');
    zoom = zoomControl;
    if (!svg) return;
    for (const fold of svg.querySelectorAll('g.node.fold')) fold.addEventListener('click', () => toggleFold(fold));
  }

  return { init, showRoute, clearRoute, focus };
})();
