#!/usr/bin/env node
// Runs one of the programs compiled to WebAssembly as if it ran in the
// current folder, through the driver that the page uses
// (web/run-program.js):
//   node tools/web-run.js <program.js> [arguments...]
// Every plain file and folder of the current folder goes into the run's
// folder in memory, and all of standard input (read to its end) becomes the
// run's. The bytes the run wrote to standard output and standard error are
// written to this process's own, the current folder is left holding exactly
// the files and folders that the run's folder held at its end (changed and
// new ones written, those that went removed), and the exit status is the
// run's. Anything else in the folder (a link, a FIFO, a socket, a device)
// is neither seen by the run nor touched.
'use strict';

const fs = require('fs');
const path = require('path');
const { runProgram } = require(path.join(__dirname, '..', 'web', 'run-program.js'));

// The plain files (path -> bytes) and folders (path ending in "/" -> no
// bytes) under the folder, as runProgram takes them.
function readTree(at, prefix, into) {
  for (const entry of fs.readdirSync(at, { withFileTypes: true })) {
    const name = prefix + entry.name;
    if (entry.isDirectory()) {
      into[name + '/'] = new Uint8Array(0);
      readTree(path.join(at, entry.name), name + '/', into);
    } else if (entry.isFile()) {
      into[name] = new Uint8Array(fs.readFileSync(path.join(at, entry.name)));
    }
  }
  return into;
}

function sameBytes(a, b) {
  return a.length === b.length && a.every((v, i) => v === b[i]);
}

// Makes the current folder hold what the run left, from what it held before:
// first what went, the deepest first, so that a folder is empty when it goes
// (and a file may take the place of a folder, or a folder of a file); then
// what is new or changed, each folder before what it holds.
function writeBack(before, after) {
  const depth = (name) => name.replace(/\/$/, '').split('/').length;
  const gone = Object.keys(before)
    .filter((name) => !(name in after))
    .sort((a, b) => depth(b) - depth(a));
  for (const name of gone) {
    if (name.endsWith('/')) fs.rmdirSync(name);
    else fs.unlinkSync(name);
  }
  for (const [name, bytes] of Object.entries(after)) {
    if (name.endsWith('/')) {
      if (!(name in before)) fs.mkdirSync(name);
    } else if (!(name in before) || !sameBytes(before[name], bytes)) {
      fs.writeFileSync(name, bytes);
    }
  }
}

// All of standard input; none when it is closed.
function readInput() {
  try {
    return new Uint8Array(fs.readFileSync(0));
  } catch (e) {
    if (e.code === 'EBADF') return new Uint8Array(0);
    throw e;
  }
}

// Writes all the bytes to the descriptor; a reader that has gone takes no
// more of them.
function writeAll(fd, bytes) {
  for (let done = 0; done < bytes.length; ) {
    try {
      done += fs.writeSync(fd, bytes, done);
    } catch (e) {
      if (e.code === 'EAGAIN') continue;
      if (e.code === 'EPIPE' || e.code === 'EBADF') return;
      throw e;
    }
  }
}

async function main() {
  const [programFile, ...args] = process.argv.slice(2);
  if (programFile === undefined) {
    process.stderr.write('usage: node tools/web-run.js <program.js> [arguments...]\n');
    return 2;
  }
  const factory = require(path.resolve(programFile));
  const before = readTree('.', '', {});
  const result = await runProgram(factory, {
    name: path.basename(programFile, '.js'),
    args,
    files: before,
    stdin: readInput(),
  });
  writeAll(1, result.stdout);
  writeAll(2, result.stderr);
  writeBack(before, result.files);
  return result.status;
}

main().then(
  (status) => {
    process.exitCode = status;
  },
  (e) => {
    process.stderr.write(`web-run: ${e && e.stack ? e.stack : e}\n`);
    process.exitCode = 125;
  },
);
