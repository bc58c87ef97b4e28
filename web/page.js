// The page: runs the program that reads each file the user gives it, and
// shows what the program says: its listing, its document as tables and, for
// the text database, its map. Every value shown comes from the programs'
// own output (the listing, the --json document, the --dot graph), so the
// page cannot disagree with them.
'use strict';

// The three programs: the file each reads by its fixed name, its module,
// the tables its document is shown as, and whether it draws a map (--dot).
const programs = {
  maplist: { input: 'morvdat.asc', factory: () => self.maplistProgram, tables: maplistView, draws: true },
  savedump: { input: 'morvaine.sv', factory: () => self.savedumpProgram, tables: savedumpView, draws: false },
  dbdump: { input: 'mv.dat', factory: () => self.dbdumpProgram, tables: dbdumpView, draws: false },
};

// The program that reads a file of that name: its fixed name, else the
// ending of the name, else the text database (the user may choose another).
function programFor(name) {
  for (const [program, { input }] of Object.entries(programs)) {
    if (name === input) return program;
  }
  if (/\.sv$/i.test(name)) return 'savedump';
  if (/\.dat$/i.test(name)) return 'dbdump';
  return 'maplist';
}

// The arguments that make the program read the file: none for its fixed
// name, else -f with the name (./ before a name that reads as an option or
// as standard input).
function argumentsFor(program, name) {
  if (name === programs[program].input) return [];
  return ['-f', name.startsWith('-') ? './' + name : name];
}

// ---- Elements -------------------------------------------------------------

function element(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) {
    if (k === 'class') e.className = v;
    else if (k === 'text') e.textContent = v;
    else if (k.startsWith('on')) e.addEventListener(k.slice(2), v);
    else e.setAttribute(k, v);
  }
  for (const c of children) e.append(c);
  return e;
}

function table(head, rows, attributes = {}) {
  const t = element('table', attributes);
  t.append(element('thead', {}, element('tr', {}, ...head.map((h) => element('th', { text: h })))));
  const body = element('tbody');
  for (const row of rows) body.append(row);
  t.append(body);
  return t;
}

function row(cells, attributes = {}) {
  return element(
    'tr',
    attributes,
    ...cells.map((c) => (c instanceof Node ? element('td', {}, c) : element('td', { text: String(c) }))),
  );
}

// Bytes as text where every byte stays visible: printable ASCII as it is,
// any other byte as \xHH, so that nothing the file holds is hidden.
function visible(text) {
  return text.replace(/[^\x20-\x7e]/g, (c) => '\\x' + c.charCodeAt(0).toString(16).padStart(2, '0'));
}

function latin1(bytes) {
  let s = '';
  for (let i = 0; i < bytes.length; i += 8192) {
    s += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  }
  return s;
}

// Offers the bytes as a file to save.
function download(name, bytes, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const a = element('a', { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function downloadButton(what, label, name, bytes, type) {
  return element('button', {
    type: 'button',
    class: 'download',
    'data-download': what,
    text: label,
    onclick: () => download(name, bytes, type),
  });
}

// ---- The listing ------------------------------------------------------------

// The listing as its lines: CR LF ends a line; a page starts with FF BS and
// a blank overprinted by CR, drawn as a break; any other control byte shows
// as \xHH. The download gives the exact bytes.
function listingView(program, run) {
  const pre = element('pre', { class: 'listing' });
  const text = latin1(run.stdout);
  let page = 0;
  const lines = text.split('\r\n');
  if (lines[lines.length - 1] === '') lines.pop();
  let chunk = [];
  const flush = () => {
    if (chunk.length) pre.append(chunk.join('\n') + '\n');
    chunk = [];
  };
  for (let line of lines) {
    while (line.startsWith('\f\b \r')) {
      flush();
      pre.append(element('span', { class: 'page-break', text: `page ${++page}` }));
      line = line.slice(4);
    }
    chunk.push(visible(line));
  }
  flush();
  const bar = element(
    'div',
    { class: 'bar' },
    downloadButton('listing', 'download the listing', `${program}.out`, run.stdout, 'text/plain'),
    element('span', { class: 'note', text: `${run.stdout.length} bytes, ${lines.length} lines, ${page} pages` }),
  );
  return [bar, ...notes(run), pre];
}

// What the program said on standard error in a run that succeeded (a link
// chain that stops, say).
function notes(run) {
  if (run.stderr.length === 0) return [];
  return [element('pre', { class: 'notes', 'data-notes': '', text: latin1(run.stderr) })];
}

// ---- The documents ------------------------------------------------------------

function values(v) {
  return Array.isArray(v) ? v.join(' ') : String(v);
}

function savedumpView(doc) {
  const rows = Object.entries(doc.fields).map(([name, f], i) =>
    row([i + 1, name, f.field, f.offset, f.type, Array.isArray(f.value) ? f.value.length : 1, values(f.value)], {
      'data-field': name,
    }),
  );
  return [
    table(
      ['line', 'field', 'place in the record', 'offset', 'type', 'count', 'values'],
      rows,
      { class: 'fields' },
    ),
  ];
}

function subViews(parts) {
  const nav = element('nav', { class: 'subviews' });
  const box = element('div');
  const show = (name) => {
    for (const b of nav.children) b.classList.toggle('chosen', b.dataset.part === name);
    for (const p of box.children) p.hidden = p.dataset.part !== name;
  };
  for (const [name, build] of parts) {
    nav.append(element('button', { type: 'button', 'data-part': name, text: name, onclick: () => show(name) }));
    const p = element('div', { 'data-part': name });
    p.append(...build());
    box.append(p);
  }
  show(parts[0][0]);
  return [nav, box];
}

function dbdumpView(doc) {
  return subViews([
    ['variables', () => dbdumpVariables(doc)],
    ['travel', () => dbdumpTravel(doc)],
    ['text store', () => dbdumpText(doc)],
  ]);
}

function dbdumpVariables(doc) {
  const filter = element('input', { type: 'search', placeholder: 'name', 'aria-label': 'find a variable by name' });
  const rows = Object.entries(doc.variables).map(([name, v]) =>
    row([name, Array.isArray(v) ? v.length : 1, values(v)], { 'data-variable': name }),
  );
  filter.addEventListener('input', () => {
    const want = filter.value.trim().toLowerCase();
    for (const r of rows) r.hidden = want !== '' && !r.dataset.variable.includes(want);
  });
  return [filter, table(['name', 'count', 'values'], rows, { class: 'variables' })];
}

function dbdumpTravel(doc) {
  let position = 0;
  const rows = doc.travel.map((entries, i) => {
    position += entries.length;
    const cells = [...entries, ...Array(5 - entries.length).fill('')];
    return row([i + 1, ...cells, position], { 'data-travel': i + 1 });
  });
  return [table(['row', '1', '2', '3', '4', '5', 'last position'], rows, { class: 'travel' })];
}

// The text store, 25 words to a row, its link words marked: a click on one
// goes to the word its value names.
function dbdumpText(doc) {
  const links = new Map(doc.chain.map((c, i) => [c.linkpos, { ...c, step: i + 1 }]));
  const bar = element('p', {
    class: 'note',
    text:
      `The chain visits ${doc.chain.length} words from position 1 and ends: ${doc.chainEnd}. ` +
      'A marked word is a link: its value\u2019s absolute value is the position of the next one.',
  });
  const rows = [];
  let position = 0;
  doc.lines.forEach((line, i) => {
    const words = element('td', { class: 'words' });
    for (const w of line.words) {
      position++;
      const cell = element('span', { id: `word-${position}`, text: String(w), title: `position ${position}` });
      const link = links.get(position);
      if (link) {
        cell.classList.add('link');
        cell.dataset.linkpos = position;
        cell.title = `link ${link.step} at position ${position}: value ${link.linkval}`;
        cell.addEventListener('click', () => {
          const next = document.getElementById(`word-${Math.abs(link.linkval)}`);
          if (next) {
            next.scrollIntoView({ block: 'center' });
            next.classList.add('here');
            setTimeout(() => next.classList.remove('here'), 1500);
          }
        });
      }
      words.append(cell, ' ');
    }
    rows.push(
      element(
        'tr',
        { 'data-row': i + 1 },
        element('td', { text: String(i + 1) }),
        element('td', { text: String(line.rowend) }),
        element('td', { class: 'text', text: visible(line.text) }),
        words,
      ),
    );
  });
  return [bar, table(['row', 'row end', 'text', 'words'], rows, { class: 'text-store' })];
}

// The exits of each location, as links from location to location.
function exitsOf(doc) {
  const exits = new Map();
  for (const t of doc.trvtab) {
    if (!exits.has(t.location)) exits.set(t.location, []);
    exits.get(t.location).push(t);
  }
  return exits;
}

function isLocation(n) {
  return n >= 1 && n <= 140;
}

function exitList(exits, go) {
  const list = element('ul', { class: 'exits' });
  for (const t of exits) {
    const words = t.words.map((w) => (w.word === null ? `(${w.number})` : visible(w.word).trimEnd())).join(' ');
    const to = isLocation(t.number)
      ? element('a', { href: `#`, 'data-to': t.number, text: String(t.number), onclick: (e) => {
          e.preventDefault();
          go(t.number);
        } })
      : element('span', { class: 'not-location', text: String(t.number), title: 'not a location number' });
    list.append(element('li', {}, '\u2192 ', to, ' ', element('span', { class: 'words', text: words })));
  }
  return list;
}

function maplistView(doc, card) {
  const exits = exitsOf(doc);
  // The locations that a record describes or that have exits, as the map
  // draws them.
  const places = new Map(doc.desc.filter((d) => d.text !== null).map((d) => [d.location, d]));
  for (const l of exits.keys()) if (!places.has(l)) places.set(l, { location: l, text: '' });
  const go = (n) => {
    const target = card.querySelector(`[data-location="${n}"]`);
    if (target) {
      target.scrollIntoView({ block: 'center' });
      target.classList.add('here');
      setTimeout(() => target.classList.remove('here'), 1500);
    }
  };
  const rows = [...places.values()]
    .sort((a, b) => a.location - b.location)
    .map((d) =>
      element(
        'tr',
        { 'data-location': d.location },
        element('td', { text: String(d.location) }),
        element('td', { class: 'text', text: visible(d.text).trimEnd() }),
        element('td', {}, exitList(exits.get(d.location) || [], go)),
      ),
    );
  const vocab = doc.vocab.filter((v) => v.word !== null).map((v) => row([v.number, visible(v.word)]));
  return subViews([
    ['locations', () => [table(['location', 'description', 'exits'], rows, { class: 'locations' })]],
    ['words', () => [table(['number', 'word'], vocab, { class: 'vocab' })]],
  ]);
}

// ---- The map --------------------------------------------------------------------

let layout = null;

// The layout program is large, so it is loaded when a map is first drawn.
function layoutProgram() {
  if (!layout) {
    layout = new Promise((resolve, reject) => {
      const s = element('script', { src: 'viz-global.js' });
      s.onload = () => self.Viz.instance().then(resolve, reject);
      s.onerror = () => reject(new Error('the layout program (viz-global.js) could not be loaded'));
      document.head.append(s);
    });
  }
  return layout;
}

// The map drawn from maplist --dot, to pan (drag), zoom (wheel or the
// buttons) and click: a location shows its row and exits.
async function mapView(run, doc, panel) {
  const dot = new TextDecoder().decode(run.stdout);
  const viz = await layoutProgram();
  const svgText = viz.renderString(dot, { format: 'svg' });
  const holder = element('div', { class: 'map' });
  holder.innerHTML = svgText.slice(svgText.indexOf('<svg'));
  const svg = holder.querySelector('svg');
  svg.removeAttribute('width');
  svg.removeAttribute('height');
  const box = svg.viewBox.baseVal;
  const whole = { x: box.x, y: box.y, width: box.width, height: box.height };
  const zoom = (f, cx = box.x + box.width / 2, cy = box.y + box.height / 2) => {
    box.x = cx - (cx - box.x) * f;
    box.y = cy - (cy - box.y) * f;
    box.width *= f;
    box.height *= f;
  };
  holder.addEventListener(
    'wheel',
    (e) => {
      e.preventDefault();
      const r = svg.getBoundingClientRect();
      zoom(
        e.deltaY > 0 ? 1.2 : 1 / 1.2,
        box.x + ((e.clientX - r.left) / r.width) * box.width,
        box.y + ((e.clientY - r.top) / r.height) * box.height,
      );
    },
    { passive: false },
  );
  let drag = null;
  holder.addEventListener('pointerdown', (e) => {
    drag = { x: e.clientX, y: e.clientY, moved: false };
  });
  holder.addEventListener('pointermove', (e) => {
    if (!drag) return;
    const r = svg.getBoundingClientRect();
    const dx = e.clientX - drag.x;
    const dy = e.clientY - drag.y;
    if (Math.abs(dx) + Math.abs(dy) > 2) drag.moved = true;
    box.x -= (dx / r.width) * box.width;
    box.y -= (dy / r.height) * box.height;
    drag.x = e.clientX;
    drag.y = e.clientY;
  });
  holder.addEventListener('pointerup', () => {
    setTimeout(() => (drag = null));
  });

  const exits = exitsOf(doc);
  const texts = new Map(doc.desc.filter((d) => d.text !== null).map((d) => [d.location, d.text]));
  const detail = element(
    'div',
    { class: 'detail', 'data-detail': '' },
    element('p', { class: 'note', text: 'Click a location to see its row and its exits.' }),
  );
  const showLocation = (n) => {
    for (const g of svg.querySelectorAll('g.node.chosen')) g.classList.remove('chosen');
    const node = nodeOf(svg, n);
    if (node) node.classList.add('chosen');
    detail.replaceChildren(
      element('h3', { text: `location ${n}` }),
      element('p', { class: 'text', text: visible(texts.get(n) || '').trimEnd() || '(no description)' }),
      exitList(exits.get(n) || [], showLocation),
    );
    detail.dataset.location = n;
  };
  for (const g of svg.querySelectorAll('g.node')) {
    const m = /^L(\d+)$/.exec(g.querySelector('title')?.textContent || '');
    if (!m) continue;
    g.dataset.location = m[1];
    g.addEventListener('click', () => {
      if (!drag || !drag.moved) showLocation(Number(m[1]));
    });
  }
  const bar = element(
    'div',
    { class: 'bar' },
    element('button', { type: 'button', text: 'zoom in', onclick: () => zoom(1 / 1.5) }),
    element('button', { type: 'button', text: 'zoom out', onclick: () => zoom(1.5) }),
    element('button', { type: 'button', text: 'whole map', onclick: () => Object.assign(box, whole) }),
    downloadButton('svg', 'save as SVG', 'map.svg', new TextEncoder().encode(svgText), 'image/svg+xml'),
    downloadButton('dot', 'download the graph', 'map.dot', run.stdout, 'text/vnd.graphviz'),
  );
  panel.replaceChildren(bar, element('div', { class: 'map-and-detail' }, holder, detail));
}

function nodeOf(svg, n) {
  return svg.querySelector(`g.node[data-location="${n}"]`);
}

// ---- A file -----------------------------------------------------------------------

function chooseView(card, name) {
  for (const b of card.querySelector('.views').children) b.classList.toggle('chosen', b.dataset.view === name);
  for (const p of card.querySelector('.panels').children) p.hidden = p.dataset.view !== name;
}

function run(program, name, bytes, extra) {
  return runProgram(programs[program].factory(), {
    name: program,
    args: [...argumentsFor(program, name), ...extra],
    files: { [name]: bytes },
  });
}

// Runs the file's program for each view and shows them; a run that fails
// shows the program's report and status in their place, and nothing else.
async function show(card, file, clicked = performance.now()) {
  const started = clicked;
  // A run started later (another program chosen) takes the card over; this
  // one then shows nothing more.
  const turn = (card.turn = (card.turn || 0) + 1);
  const current = () => card.turn === turn;
  const program = card.querySelector('.program').value;
  card.dataset.program = program;
  card.dataset.state = 'running';
  card.querySelector('.command').textContent = [program, ...argumentsFor(program, file.name)].join(' ');
  const nav = card.querySelector('.views');
  const panels = card.querySelector('.panels');
  nav.replaceChildren();
  panels.replaceChildren();
  const addView = (name, ...content) => {
    nav.append(element('button', { type: 'button', 'data-view': name, text: name, onclick: () => chooseView(card, name) }));
    const p = element('section', { class: 'panel', 'data-view': name });
    p.append(...content);
    panels.append(p);
    return p;
  };

  const listing = await run(program, file.name, file.bytes, []);
  if (!current()) return;
  if (listing.status !== 0) {
    failed(card, addView, listing, 'report');
    return;
  }
  addView('listing', ...listingView(program, listing));
  const left = Object.entries(listing.files).filter(([n]) => n !== file.name && !n.endsWith('/'));
  if (left.length) {
    addView(
      'files left',
      element('p', { text: 'The run left these files in its folder:' }),
      ...left.map(([n, b]) =>
        element('p', {}, downloadButton('file:' + n, `download ${n}`, n, b), ` ${b.length} bytes`),
      ),
    );
  }
  chooseView(card, 'listing');
  card.dataset.listingMs = Math.round(performance.now() - started);

  const json = await run(program, file.name, file.bytes, ['--json']);
  if (!current()) return;
  if (json.status !== 0) {
    failed(card, addView, json, 'document');
    return;
  }
  const doc = JSON.parse(new TextDecoder().decode(json.stdout));
  const documentPanel = addView(
    'document',
    element(
      'div',
      { class: 'bar' },
      downloadButton('document', 'download the document', `${program}.json`, json.stdout, 'application/json'),
      element('span', { class: 'note', text: `${json.stdout.length} bytes, schema ${doc.schema}` }),
    ),
  );
  documentPanel.append(...programs[program].tables(doc, card));
  // The views are chosen in the order they are made; the listing stays shown.
  chooseView(card, card.querySelector('.views .chosen')?.dataset.view || 'listing');

  if (programs[program].draws) {
    const dot = await run(program, file.name, file.bytes, ['--dot']);
    if (!current()) return;
    if (dot.status !== 0) {
      failed(card, addView, dot, 'map');
      return;
    }
    const mapPanel = addView('map', element('p', { class: 'note', text: 'Laying out the map\u2026' }));
    chooseView(card, card.querySelector('.views .chosen').dataset.view);
    try {
      await mapView(dot, doc, mapPanel);
      if (!current()) return;
      card.dataset.mapMs = Math.round(performance.now() - started);
    } catch (e) {
      mapPanel.replaceChildren(element('p', { class: 'report', text: `The map could not be drawn: ${e.message}` }));
    }
  }
  card.dataset.state = 'done';
}

function failed(card, addView, result, what) {
  const nav = card.querySelector('.views');
  const panels = card.querySelector('.panels');
  nav.replaceChildren();
  panels.replaceChildren();
  addView(
    'report',
    element('p', { text: `The ${what === 'report' ? 'program' : what + ' run'} ended with exit status ` },
      element('strong', { 'data-status': '', text: String(result.status) })),
    // The report names files as the program shows them: printable text, any
    // other byte already written as an escape.
    element('pre', {
      class: 'report',
      'data-report': '',
      text: new TextDecoder().decode(result.stderr).replace(/\r\n/g, '\n'),
    }),
    downloadButton('report', 'download the report', 'report.txt', result.stderr, 'text/plain'),
  );
  chooseView(card, 'report');
  card.dataset.state = 'failed';
}

function open(file, clicked) {
  const card = document.getElementById('file-template').content.firstElementChild.cloneNode(true);
  card.dataset.file = file.name;
  card.querySelector('.name').textContent = file.name;
  card.querySelector('.size').textContent = `${file.bytes.length} bytes`;
  const select = card.querySelector('.program');
  select.value = programFor(file.name);
  select.addEventListener('change', () => show(card, file));
  card.querySelector('.close').addEventListener('click', () => card.remove());
  const old = [...document.querySelectorAll('#files .file')].find((c) => c.dataset.file === file.name);
  if (old) old.replaceWith(card);
  else document.getElementById('files').append(card);
  return show(card, file, clicked);
}

async function openFiles(list) {
  const clicked = performance.now();
  const files = await Promise.all(
    [...list].map(async (f) => ({ name: f.name, bytes: new Uint8Array(await f.arrayBuffer()) })),
  );
  for (const f of files) await open(f, clicked);
}

function base64Bytes(text) {
  const s = atob(text);
  const b = new Uint8Array(s.length);
  for (let i = 0; i < s.length; i++) b[i] = s.charCodeAt(i);
  return b;
}

async function openExamples() {
  const clicked = performance.now();
  for (const name of ['morvdat.asc', 'morvaine.sv', 'mv.dat']) {
    await open({ name, bytes: base64Bytes(self.exampleFiles[name]) }, clicked);
  }
}

document.getElementById('pick').addEventListener('change', (e) => {
  openFiles(e.target.files);
  e.target.value = '';
});
document.getElementById('examples').addEventListener('click', openExamples);
const drop = document.getElementById('drop');
drop.addEventListener('dragover', (e) => {
  e.preventDefault();
  drop.classList.add('over');
});
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (e) => {
  e.preventDefault();
  drop.classList.remove('over');
  openFiles(e.dataTransfer.files);
});
