// Writes the page's example files as a classic script:
//   node write-examples.js <examples.js> <file>...
// The script sets self.exampleFiles, each file's name mapped to its bytes in
// base64, so that the page's "load the examples" works when it is opened
// from file://, where it cannot fetch the files themselves.
'use strict';

const fs = require('fs');
const path = require('path');

const [to, ...files] = process.argv.slice(2);
const lines = files.map(
  (file) =>
    `  ${JSON.stringify(path.basename(file))}: ${JSON.stringify(fs.readFileSync(file).toString('base64'))},`,
);
fs.writeFileSync(
  to,
  '// The example files of the page (examples/ of the source tree), in base64.\n' +
    `self.exampleFiles = {\n${lines.join('\n')}\n};\n`,
);
