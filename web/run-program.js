// Runs one of the programs, compiled to WebAssembly, over a folder held in
// memory: the page calls it for every view, and tools/compare-web under node
// for every fixture, so both see exactly what the program does.
//
//   runProgram(factory, { name, args, files, stdin }) ->
//     { status, stdout, stderr, files }
//
// factory is the program's module factory (maplistProgram, savedumpProgram,
// dbdumpProgram); files maps a path inside the run's folder ("mv.dat",
// "data/morvdat.asc") to its bytes (a Uint8Array; a path ending in "/" is a
// folder); stdin is the bytes of standard input (none: an empty one). The
// result holds the bytes the run wrote to standard output and standard
// error, its exit status, and every file of the folder when it ended. Each
// run is a fresh instance of the module: a program that has ended cannot be
// entered again.
(function (root) {
  'use strict';

  const folder = '/run';

  // A byte sink that grows as the program writes.
  function sink() {
    let bytes = new Uint8Array(4096);
    let size = 0;
    return {
      put(b) {
        if (size === bytes.length) {
          const bigger = new Uint8Array(bytes.length * 2);
          bigger.set(bytes);
          bytes = bigger;
        }
        bytes[size++] = b;
      },
      bytes: () => bytes.slice(0, size),
    };
  }

  function writeFolder(FS, files) {
    FS.mkdir(folder);
    for (const [path, bytes] of Object.entries(files)) {
      const parts = path.split('/');
      for (let i = 1; i < parts.length; i++) {
        const sub = folder + '/' + parts.slice(0, i).join('/');
        if (!FS.analyzePath(sub).exists) FS.mkdir(sub);
      }
      if (!path.endsWith('/')) FS.writeFile(folder + '/' + path, bytes);
    }
    FS.chdir(folder);
  }

  function readFolder(FS, at, prefix, into) {
    for (const name of FS.readdir(at).sort()) {
      if (name === '.' || name === '..') continue;
      const path = at + '/' + name;
      const mode = FS.lstat(path).mode;
      if (FS.isDir(mode)) {
        into[prefix + name + '/'] = new Uint8Array(0);
        readFolder(FS, path, prefix + name + '/', into);
      } else if (FS.isFile(mode)) {
        into[prefix + name] = FS.readFile(path);
      }
    }
    return into;
  }

  async function runProgram(factory, { name, args = [], files = {}, stdin = new Uint8Array(0) }) {
    const out = sink();
    const err = sink();
    let read = 0;
    let status = null;
    const module = await factory({
      thisProgram: name,
      noInitialRun: true,
      preRun: [
        (m) => {
          m.FS.init(
            () => (read < stdin.length ? stdin[read++] : null),
            (b) => b !== null && out.put(b & 0xff),
            (b) => b !== null && err.put(b & 0xff),
          );
          writeFolder(m.FS, files);
        },
      ],
      // Nothing goes to the console of the page or of node: the program's
      // bytes go through the streams above.
      print: () => {},
      printErr: () => {},
      onExit: (code) => {
        status = code;
      },
      // The end of the program ends its instance, never the host.
      quit: (code, toThrow) => {
        throw toThrow;
      },
    });
    const returned = module.callMain(args);
    if (status === null) status = returned;
    // A byte still held by the stream devices reaches the sinks when the
    // streams are flushed at the end of the run.
    return {
      status,
      stdout: out.bytes(),
      stderr: err.bytes(),
      files: readFolder(module.FS, folder, '', {}),
    };
  }

  if (typeof module === 'object' && module.exports) module.exports = { runProgram };
  else root.runProgram = runProgram;
})(typeof self !== 'undefined' ? self : this);
