// The page in a real browser: serves the built page from a local server that
// this test starts and ends, drives Chromium headless through it, and checks
// what a user sees and saves against the Linux build of the programs run on
// the same file:
//   - the examples, and the input of every whole-program fixture that reads
//     one file: the downloaded listing, document, graph and scratch file are
//     byte for byte the Linux build's, and a run that fails shows the
//     program's report and exit status and nothing else;
//   - the tables show the values of the document; the map has a node for
//     every location and an edge for every travel row; a click on a location
//     shows it;
//   - a cut file and a file that is not the program's show the report;
//   - nothing is requested from outside the page's folder, served or opened
//     from the folder itself (file://).
// A screenshot of each view goes to the shots folder; the times from the
// click to the first listing and to the map are printed (not judged).
//
//   node page-test.js --page <page folder> --linux <linux build>
//                     [--fixtures <folder>] [--shots <folder>]
'use strict';

const { chromium } = require('playwright-core');
const assert = require('node:assert/strict');
const { spawnSync, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');

function options() {
  const o = {};
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || argv[i + 1] === undefined) usage();
    o[argv[i].slice(2)] = argv[i + 1];
  }
  if (!o.page || !o.linux) usage();
  return o;
}

function usage() {
  process.stderr.write('usage: node page-test.js --page <page folder> --linux <linux build> ' +
    '[--fixtures <folder>] [--shots <folder>]\n');
  process.exit(2);
}

const o = options();
const pageFolder = path.resolve(o.page);
const linux = path.resolve(o.linux);
const shots = o.shots ? path.resolve(o.shots) : null;
const inputs = { maplist: 'morvdat.asc', savedump: 'morvaine.sv', dbdump: 'mv.dat' };
const examples = path.resolve(__dirname, '../../examples');

// ---- The Linux build, on the same file -----------------------------------

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'page-test-'));
let folders = 0;

// The arguments the page gives: none for the file's fixed name, else -f.
function pageArguments(program, name) {
  if (name === inputs[program]) return [];
  return ['-f', name.startsWith('-') ? './' + name : name];
}

// Runs the Linux program in a fresh folder that holds only the file.
function linuxRun(program, name, bytes, extra) {
  const dir = path.join(scratch, String(++folders));
  fs.mkdirSync(dir);
  fs.writeFileSync(path.join(dir, name), bytes);
  const r = spawnSync(path.join(linux, program, program), [...pageArguments(program, name), ...extra], {
    cwd: dir,
    input: Buffer.alloc(0),
    maxBuffer: 1 << 28,
  });
  const files = {};
  for (const f of fs.readdirSync(dir)) if (f !== name) files[f] = fs.readFileSync(path.join(dir, f));
  fs.rmSync(dir, { recursive: true, force: true });
  return { status: r.status, stdout: r.stdout, stderr: r.stderr, files };
}

// ---- The server ------------------------------------------------------------------

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
const served = [];
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  const file = path.join(pageFolder, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
  served.push(url.pathname);
  if (!file.startsWith(pageFolder + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'content-type': types[path.extname(file)] || 'application/octet-stream' });
  res.end(fs.readFileSync(file));
});

// ---- The browser --------------------------------------------------------------------

function chromiumPath() {
  if (process.env.MORV_CHROMIUM) return process.env.MORV_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not on PATH: try the next name
    }
  }
  throw new Error('no chromium on PATH (set MORV_CHROMIUM to its path)');
}

let origin;
let page;
const outside = [];
const pageErrors = [];

let context;

// A fresh page in a fresh context (a browser holds only so many downloads
// of one page: the fixtures take a new one now and then).
async function openPage(browser) {
  if (context) await context.close();
  context = await browser.newContext({ acceptDownloads: true, viewport: { width: 1280, height: 900 } });
  page = await context.newPage();
  page.on('request', (r) => {
    const u = r.url();
    if (!u.startsWith(origin + '/') && !u.startsWith('data:') && !u.startsWith('blob:' + origin)) outside.push(u);
  });
  page.on('pageerror', (e) => pageErrors.push(e.stack || e.message));
  await page.goto(origin + '/index.html');
}

function card(name) {
  return page.locator(`#files .file[data-file="${cssString(name)}"]`);
}

function cssString(s) {
  return s.replace(/["\\]/g, '\\$&').replace(/\n/g, '\\a ');
}

// Waits until the card's runs have ended, for the program given.
async function settled(name, program) {
  await page.waitForFunction(
    ([n, p]) => {
      const c = [...document.querySelectorAll('#files .file')].find((e) => e.dataset.file === n);
      return c && c.dataset.program === p && (c.dataset.state === 'done' || c.dataset.state === 'failed');
    },
    [name, program],
    { timeout: 60000 },
  );
  return card(name);
}

let secondClicks = 0;

// Saves what the button of that name offers, from the view that holds it.
async function downloaded(c, what) {
  const button = c.locator(`[data-download="${cssString(what)}"]`);
  await view(c, await button.evaluate((e) => e.closest('.panel').dataset.view));
  let d;
  for (let tries = 1; !d; tries++) {
    try {
      [d] = await Promise.all([page.waitForEvent('download', { timeout: 3000 }), button.click()]);
    } catch (e) {
      // Now and then the browser lets a click on a download pass without
      // one; the second click is counted and said at the end.
      if (tries === 2) throw e;
      secondClicks++;
    }
  }
  const file = await d.path();
  const bytes = fs.readFileSync(file);
  await d.delete();
  return bytes;
}

async function view(c, name) {
  await c.locator(`.views [data-view="${name}"]`).click();
}

async function shoot(c, name) {
  if (shots) await c.screenshot({ path: path.join(shots, `${name}.png`) });
}

// Gives the page the file, read by the program, and waits for its views.
async function load(name, bytes, program) {
  await page.setInputFiles('#pick', { name, mimeType: 'application/octet-stream', buffer: bytes });
  const c = card(name);
  await c.waitFor();
  const chosen = await c.locator('select.program').inputValue();
  if (chosen !== program) await c.locator('select.program').selectOption(program);
  return settled(name, program);
}

async function close(c) {
  await c.locator('button.close').click();
}

// Checks the views of the file against the Linux build's runs on it: every
// download byte for byte, or the report and status of a failing run and no
// other view. Says which it was ('same' or 'failed'), with the Linux
// listing's status and, when there is one, its document.
async function checkAgainstLinux(c, program, name, bytes) {
  const listing = linuxRun(program, name, bytes, []);
  const failed = { outcome: 'failed', listingStatus: listing.status };
  if (listing.status !== 0) {
    await expectReport(c, listing);
    return failed;
  }
  assert.deepEqual(await downloaded(c, 'listing'), listing.stdout, `${name}: the listing`);
  for (const [f, b] of Object.entries(listing.files)) {
    assert.deepEqual(await downloaded(c, 'file:' + f), b, `${name}: the file ${f} left by the run`);
  }
  const json = linuxRun(program, name, bytes, ['--json']);
  if (json.status !== 0) {
    await expectReport(c, json);
    return failed;
  }
  assert.deepEqual(await downloaded(c, 'document'), json.stdout, `${name}: the document`);
  if (program === 'maplist') {
    const dot = linuxRun(program, name, bytes, ['--dot']);
    assert.equal(dot.status, 0);
    await view(c, 'map');
    await c.locator('.map svg').waitFor();
    assert.deepEqual(await downloaded(c, 'dot'), dot.stdout, `${name}: the graph`);
  }
  return { outcome: 'same', listingStatus: 0, document: JSON.parse(json.stdout) };
}

async function expectReport(c, linuxResult) {
  assert.deepEqual(await c.locator('.views [data-view]').evaluateAll((b) => b.map((e) => e.dataset.view)), ['report']);
  assert.equal(await c.locator('[data-status]').textContent(), String(linuxResult.status));
  assert.equal(
    await c.locator('[data-report]').textContent(),
    linuxResult.stderr.toString('utf8').replace(/\r\n/g, '\n'),
  );
  assert.deepEqual(await downloaded(c, 'report'), linuxResult.stderr);
  assert.equal(await c.locator('table').count(), 0, 'a failing file shows no tables');
}

// ---- The checks ------------------------------------------------------------------------

async function checkExamples(browser) {
  await page.click('#examples');
  const times = {};
  const documents = {};
  for (const [program, name] of Object.entries(inputs)) {
    const c = await settled(name, program);
    const bytes = fs.readFileSync(path.join(examples, name));
    const checked = await checkAgainstLinux(c, program, name, bytes);
    assert.equal(checked.outcome, 'same');
    const doc = (documents[program] = checked.document);
    await view(c, 'listing');
    await shoot(c, `${program}-listing`);
    await view(c, 'document');
    await tables[program](c, doc);
    times[program] = await c.evaluate((e) => ({ listing: e.dataset.listingMs, map: e.dataset.mapMs }));
  }
  console.log(`examples: first listing after ${times.maplist.listing} ms, the map after ${times.maplist.map} ms ` +
    `(savedump ${times.savedump.listing} ms, dbdump ${times.dbdump.listing} ms)`);
  await checkMap(card('morvdat.asc'), documents.maplist);
}

function cells(row) {
  return row.locator('td').allTextContents();
}

const tables = {
  async savedump(c, doc) {
    const names = Object.keys(doc.fields);
    assert.equal(await c.locator('table.fields tbody tr').count(), names.length);
    for (const [i, name] of names.entries()) {
      const f = doc.fields[name];
      const v = Array.isArray(f.value) ? f.value : [f.value];
      assert.deepEqual(await cells(c.locator(`tr[data-field="${name}"]`)),
        [String(i + 1), name, String(f.field), String(f.offset), f.type, String(v.length), v.join(' ')], name);
    }
    await shoot(c, 'savedump-document');
  },
  async dbdump(c, doc) {
    const names = Object.keys(doc.variables);
    assert.equal(await c.locator('table.variables tbody tr').count(), names.length);
    for (const name of ['abbnum', 'atab', 'place', 'tabsiz']) {
      const v = doc.variables[name];
      const want = Array.isArray(v) ? v.join(' ') : String(v);
      assert.equal(await c.locator(`tr[data-variable="${name}"] td`).nth(2).textContent(), want, name);
    }
    await c.locator('input[type="search"]').fill('tab');
    assert.equal(await c.locator('table.variables tbody tr:visible').count(),
      names.filter((n) => n.includes('tab')).length);
    await shoot(c, 'dbdump-variables');
    await c.locator('.subviews [data-part="travel"]').click();
    assert.equal(await c.locator('table.travel tbody tr').count(), doc.travel.length);
    assert.deepEqual((await cells(c.locator('tr[data-travel="1"]'))).slice(1, 1 + doc.travel[0].length),
      doc.travel[0].map(String));
    await shoot(c, 'dbdump-travel');
    await c.locator('.subviews [data-part="text store"]').click();
    assert.equal(await c.locator('table.text-store tbody tr').count(), doc.lines.length);
    const marked = await c.locator('.text-store .link').evaluateAll((e) => e.map((x) => Number(x.dataset.linkpos)));
    assert.deepEqual(marked, doc.chain.map((l) => l.linkpos).sort((a, b) => a - b));
    // Following the first link goes to the word its value names.
    await c.locator(`.text-store .link[data-linkpos="1"]`).click();
    const next = Math.abs(doc.chain[0].linkval);
    assert.equal(await c.locator(`#word-${next}`).evaluate((e) => e.classList.contains('here')), true);
    await shoot(c, 'dbdump-text-store');
  },
  async maplist(c, doc) {
    const described = doc.desc.filter((d) => d.text !== null).map((d) => d.location);
    const withExits = doc.trvtab.map((t) => t.location);
    const places = [...new Set([...described, ...withExits])].sort((a, b) => a - b);
    const shown = await c.locator('table.locations tbody tr').evaluateAll((r) => r.map((e) => Number(e.dataset.location)));
    assert.deepEqual(shown, places);
    const first = doc.trvtab[0];
    const exits = await c.locator(`tr[data-location="${first.location}"] ul.exits li`).allTextContents();
    assert.equal(exits.length, doc.trvtab.filter((t) => t.location === first.location).length);
    assert.equal(exits[0], `\u2192 ${first.number} ${first.words.map((w) => w.word.trimEnd()).join(' ')}`);
    await shoot(c, 'maplist-document');
  },
};

async function checkMap(c, doc) {
  await view(c, 'map');
  const svg = c.locator('.map svg');
  await svg.waitFor();
  const nodes = await svg.locator('g.node title').allTextContents();
  const locations = nodes.filter((t) => /^L\d+$/.test(t)).map((t) => Number(t.slice(1))).sort((a, b) => a - b);
  const described = doc.desc.filter((d) => d.text !== null).map((d) => d.location);
  const reached = doc.trvtab.flatMap((t) => [t.location, ...(t.number >= 1 && t.number <= 140 ? [t.number] : [])]);
  assert.deepEqual(locations, [...new Set([...described, ...reached])].sort((a, b) => a - b), 'a node per location');
  assert.equal(await svg.locator('g.edge').count(), doc.trvtab.length, 'an edge per travel row');
  const svgBytes = await downloaded(c, 'svg');
  assert.match(svgBytes.toString(), /^<\?xml[^]*<svg[^]*<\/svg>\s*$/);
  // A click on a location shows its row and exits.
  const t = doc.trvtab[0];
  await svg.locator(`g.node[data-location="${t.location}"]`).click();
  const detail = c.locator('[data-detail]');
  assert.equal(await detail.getAttribute('data-location'), String(t.location));
  assert.equal(await detail.locator('ul.exits li').count(), doc.trvtab.filter((x) => x.location === t.location).length);
  await svg.hover();
  await page.mouse.wheel(0, -300);
  await shoot(c, 'maplist-map');
}

// The page opened from its folder (file://), as a user who unpacked the
// .zip does: the examples load and their map is drawn, with nothing
// requested from outside the folder.
async function checkFromFolder(browser) {
  const local = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const p = await local.newPage();
  const folderUrl = 'file://' + pageFolder.split(path.sep).map(encodeURIComponent).join('/') + '/';
  const strays = [];
  const errors = [];
  p.on('request', (r) => {
    const u = r.url();
    if (!u.startsWith(folderUrl) && !u.startsWith('data:') && !u.startsWith('blob:')) strays.push(u);
  });
  p.on('pageerror', (e) => errors.push(e.stack || e.message));
  await p.goto(folderUrl + 'index.html');
  await p.click('#examples');
  await p.waitForFunction(
    () => [...document.querySelectorAll('#files .file')].filter((c) => c.dataset.state === 'done').length === 3,
    null,
    { timeout: 60000 },
  );
  await p.locator('.file[data-file="morvdat.asc"] .views [data-view="map"]').click();
  await p.locator('.file[data-file="morvdat.asc"] .map svg').waitFor();
  await local.close();
  assert.deepEqual(strays, [], 'nothing is requested from outside the folder');
  assert.deepEqual(errors, [], 'the page opened from its folder raises no error');
}

// A file cut short, and a file given to a program that does not read it.
async function checkFailures() {
  for (const [program, name] of Object.entries(inputs)) {
    const whole = fs.readFileSync(path.join(examples, name));
    const cut = whole.subarray(0, Math.floor(whole.length / 3) + 5);
    const cases = [[`cut-${name}`, cut, program]];
    if (program !== 'maplist') cases.push([`text-as-${name}`, fs.readFileSync(path.join(examples, 'morvdat.asc')), program]);
    for (const [file, bytes, p] of cases) {
      const c = await load(file, bytes, p);
      const got = await checkAgainstLinux(c, p, file, bytes);
      if (got.listingStatus !== 0) {
        assert.equal(got.outcome, 'failed');
        await shoot(c, `report-${file}`);
      }
      await close(c);
    }
  }
}

// The input of every fixture that reads one file of its folder: the file
// that -f names, or the program's own; the others (no such file, a folder
// in its place, options the page does not give) are counted and left.
async function checkFixtures(browser, folder) {
  const counts = { same: 0, failed: 0, left: 0 };
  for (const f of fs.readdirSync(folder).sort()) {
    if ((counts.same + counts.failed + 1) % 100 === 0) await openPage(browser);
    const program = fs.readFileSync(path.join(folder, f, 'program'), 'utf8').trim();
    if (!inputs[program]) continue;
    const args = fs.readFileSync(path.join(folder, f, 'args'), 'utf8').split('\n').slice(0, -1);
    let name = inputs[program];
    const rest = [...args];
    if (rest[0] === '-f' && rest.length >= 2) name = rest.splice(0, 2)[1];
    else if (rest[0] && rest[0].startsWith('--file=')) name = rest.shift().slice(7);
    const file = path.join(folder, f, 'folder', name);
    if (rest.filter((a) => a !== '--json' && a !== '--dot').length > 0 || name.includes('/') || name === '-' ||
        !fs.existsSync(file) || !fs.lstatSync(file).isFile()) {
      counts.left++;
      continue;
    }
    const bytes = fs.readFileSync(file);
    try {
      const c = await load(name, bytes, program);
      counts[(await checkAgainstLinux(c, program, name, bytes)).outcome]++;
      await close(c);
    } catch (e) {
      throw new Error(`fixture ${f} (${program} ${args.join(' ')}, the file ${JSON.stringify(name)}): ${e.message}`);
    }
  }
  console.log(`fixtures: ${counts.same} files the same as on Linux, ${counts.failed} failing with the same ` +
    `report and status, ${counts.left} not one file the page can be given`);
}

(async () => {
  if (shots) fs.mkdirSync(shots, { recursive: true });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    args: ['--disable-background-networking', '--disable-component-update', '--no-first-run', '--disable-sync'],
  });
  let failure = null;
  try {
    await openPage(browser);
    await checkExamples(browser);
    await checkFailures();
    await checkFromFolder(browser);
    if (o.fixtures) await checkFixtures(browser, path.resolve(o.fixtures));
    assert.deepEqual(outside, [], 'nothing is requested from outside the page');
    const files = new Set(fs.readdirSync(pageFolder).map((n) => '/' + n));
    assert.deepEqual(served.filter((p) => !files.has(p)), [], 'every request is a file of the page');
    assert.deepEqual(pageErrors, [], 'the page raises no error');
  } catch (e) {
    failure = e;
    if (shots && page) await page.screenshot({ path: path.join(shots, 'failure.png'), fullPage: true }).catch(() => {});
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  if (failure) {
    console.error(failure.stack || failure);
    process.exit(1);
  }
  if (secondClicks) console.log(`${secondClicks} downloads took a second click`);
  console.log('page-test: every check passed');
})();
